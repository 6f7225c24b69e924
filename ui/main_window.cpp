// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window.h"

#include "core/layout.h"
#include "core/unit_hint.h"
#include "ui/accessibility/accessible_interfaces.h"
#include "ui/accessibility/spoken_notice.h"
#include "ui/adapters/qt_text.h"
#include "ui/bindings.h"
#include "ui/form/form.h"
#include "ui/form_controls.h"
#include "ui/picture_actions.h"
#include "ui/platform/application_icon.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"
#include "ui/window_keys.h"

#include <QAccessible>
#include <QPushButton>
#include <QWindow>
#include <stdexcept>
#include <string>

namespace kelmora::ui {

MainWindow::MainWindow()
    : startGeometry_(*this, frameExtents_,
                     QSize(mainWindowEntry().width, mainWindowEntry().height)) {
    // Before the controls, so that a screen reader never meets them without it.
    installAccessibleInterfaces();
    const FormEntry& window = mainWindowEntry();
    setWindowTitle(toQString(window.text));
    // A window gets its title bar, system menu and all three buttons from Qt by default, as the
    // form has them.
    Q_ASSERT(window.minimiseButton && window.maximiseButton);
    setWindowIcon(applicationIcon());
    startGeometry_.place();
    buildControls();
    addWindowKeys(*this, window.escapeCloses);
    // Whatever moved or sized the window while it was built is not reported later.
    setAttribute(Qt::WA_PendingMoveEvent, false);
    setAttribute(Qt::WA_PendingResizeEvent, false);
}

MainWindow::~MainWindow() {
    // ~QWidget hides a shown window only after this part of it is gone; the focus leaving a box
    // then would run its handlers on a half-destroyed window. Hide it while it is still whole.
    hide();
}

void MainWindow::buildControls() {
    for (const FormEntry& entry : formControls()) {
        (void)makeControl(entry, *this);
    }
    inputBox_ = &control<SingleLineBox>(kInputBoxName);
    unitBox_ = &control<SingleLineBox>(kUnitBoxName);
    outputBox_ = &control<MultiLineBox>(kOutputBoxName);
    canvas_ = &control<PreviewCanvas>(kCanvasName);
    convertButton_ = &control<QPushButton>(kConvertButtonName);
    auto* conversionNotice = new SpokenNotice(*this);
    pictureActions_ = std::make_unique<PictureActions>(*inputBox_, *unitBox_, *canvas_, *outputBox_,
                                                       *conversionNotice);

    // A screen reader lists the controls in the order of the window's children: make it the
    // order in which they are read and tabbed through. The controls never overlap, so the
    // stacking this also sets shows nowhere.
    for (QWidget* control : {static_cast<QWidget*>(inputBox_),
                             static_cast<QWidget*>(convertButton_), static_cast<QWidget*>(unitBox_),
                             static_cast<QWidget*>(canvas_), static_cast<QWidget*>(outputBox_)}) {
        control->raise();
    }

    // Tab and Shift+Tab walk Qt's focus chain, in the form's order, wrapping around.
    const auto order = focusOrder();
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(&control<QWidget>(order[i - 1]), &control<QWidget>(order[i]));
    }
}

template <class Control> Control& MainWindow::control(std::string_view formName) const {
    auto* found = findChild<Control*>(toQString(formName), Qt::FindDirectChildrenOnly);
    if (!found) {
        throw std::runtime_error("the window has no control named " + std::string(formName));
    }
    return *found;
}

void MainWindow::bindHandlers() {
    connect(inputBox_, &SingleLineBox::contentChanged, this,
            [this] { pictureActions_->preview(); });
    connect(unitBox_, &SingleLineBox::focusGained, this,
            [this] { onUnitBoxFocusGained(*unitBox_); });
    connect(unitBox_, &SingleLineBox::focusLost, this, [this] { onUnitBoxFocusLost(*unitBox_); });
    // With the output box as the connection's context, the button's accessible relations say
    // that it controls the output box.
    connect(convertButton_, &QPushButton::clicked, outputBox_,
            [this] { pictureActions_->convert(); });
}

void MainWindow::start() {
    bindHandlers();
    started_ = true;
    // Created and position-changed have no handler; size-changed lays out the output box.
    layOutOutputBox();
    inputBox_->setFocus(Qt::OtherFocusReason);
    // Under a scale factor Qt hands the window manager the native window's unset base size,
    // -1 x -1, scaled to -2 x -2; fluxbox then makes the window 65534 pixels square.
    create();
    windowHandle()->setBaseSize(QSize(0, 0));
    showNormal();
    activateWindow();
}

void MainWindow::layOutIfStarted() {
    if (started_) {
        layOutOutputBox();
    }
}

void MainWindow::layOutOutputBox() {
    MeasuredOuterSize outerSize(frameExtents_.outerSize());
    WidgetPlacer outputPlacer(*outputBox_);
    layoutOutputBox(outerSize, outputPlacer);
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == FrameExtents::frameChangedEvent()) {
        // The frame is part of the outer size: a new frame is a size change of its own.
        startGeometry_.fitOnce();
        layOutIfStarted();
        return true;
    }
    return QWidget::event(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    startGeometry_.fitOnce();
    layOutIfStarted();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    startGeometry_.fitOnce();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startGeometry_.fitOnce();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        retellFocusOnActivation();
    }
    // Minimising and restoring change no size on every desktop; the layout runs all the same.
    if (event->type() == QEvent::WindowStateChange) {
        layOutIfStarted();
    }
}

// Qt hands the focus back to the window's control without telling the screen reader, which then
// names the window and not where the typing goes. Told once the window's activation is out.
void MainWindow::retellFocusOnActivation() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (QWidget* focused = focusWidget(); focused && isActiveWindow()) {
                QAccessibleEvent focus(focused, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        },
        Qt::QueuedConnection);
}

} // namespace kelmora::ui
