// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window.h"

#include "core/layout.h"
#include "core/unit_hint.h"
#include "ui/accessibility/spoken_notice.h"
#include "ui/adapters/qt_text.h"
#include "ui/form/form.h"
#include "ui/platform/application_icon.h"
#include "ui/widgets/form_text_fit.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>
#include <stdexcept>
#include <string>

namespace kelmora::ui {

namespace {

QPushButton* makeButton(const FormEntry& entry, QWidget* parent) {
    auto* button = new QPushButton(toQString(entry.text), parent);
    button->setObjectName(toQString(entry.formName));
    button->setGeometry(entry.left, entry.top, entry.width, entry.height);
    capFontToHold(*button, button->text(), pushButtonTextRoom(*button));
    // An ordinary push button: Enter never presses it, space does while it has the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(entry.tabStop ? Qt::StrongFocus : Qt::NoFocus);
    // The button takes the focus when it is pressed, whatever presses it: the mouse gives it
    // before the press, a screen reader's press action does not. So the focus rules of the box
    // that had it have run before the click, which comes after the press.
    QObject::connect(button, &QAbstractButton::pressed, button, [button] {
        if (!button->hasFocus() && (button->focusPolicy() & Qt::ClickFocus) != 0) {
            button->setFocus(Qt::OtherFocusReason);
        }
    });
    return button;
}

QWidget* makeControl(const FormEntry& entry, QWidget* parent) {
    switch (entry.kind) {
    case ControlKind::EditBox:
        if (entry.lineMode == LineMode::MultiLine) {
            return new MultiLineBox(entry, parent);
        }
        return new SingleLineBox(entry, parent);
    case ControlKind::DrawPanel:
        return new PreviewCanvas(entry, parent);
    case ControlKind::Button:
        return makeButton(entry, parent);
    case ControlKind::MainWindow:
        break;
    }
    throw std::logic_error("the form holds a second window");
}

void applyPointer(QWidget& widget, MousePointer pointer) {
    switch (pointer) {
    case MousePointer::PointingHand:
        widget.setCursor(Qt::PointingHandCursor);
        break;
    case MousePointer::Arrow:
        widget.setCursor(Qt::ArrowCursor);
        break;
    case MousePointer::KindDefault:
        break;
    }
}

} // namespace

MainWindow::MainWindow()
    : outerSize_(*this),
      startGeometry_(*this, QSize(mainWindowEntry().width, mainWindowEntry().height)) {
    const FormEntry& window = mainWindowEntry();
    setWindowTitle(toQString(window.text));
    Qt::WindowFlags flags =
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (window.minimiseButton) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (window.maximiseButton) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
    setWindowIcon(applicationIcon());
    startGeometry_.place();
    buildControls();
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
    for (const FormEntry& entry : form()) {
        if (entry.kind == ControlKind::MainWindow) {
            continue;
        }
        QWidget* widget = makeControl(entry, this);
        widget->setEnabled(entry.enabled);
        widget->setVisible(entry.visible);
        applyPointer(*widget, entry.pointer);
        widget->setAccessibleName(toQString(entry.accessibleName));
        widget->setAccessibleDescription(toQString(entry.accessibleDescription));
        widget->installEventFilter(this);
    }
    inputBox_ = &control<SingleLineBox>(kInputBoxName);
    unitBox_ = &control<SingleLineBox>(kUnitBoxName);
    outputBox_ = &control<MultiLineBox>(kOutputBoxName);
    canvas_ = &control<PreviewCanvas>(kCanvasName);
    convertButton_ = &control<QPushButton>(kConvertButtonName);
    outputPlacer_ = std::make_unique<WidgetPlacer>(*outputBox_);
    conversionNotice_ = new SpokenNotice(*this);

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
    inputBox_->textChangedEvent.bind([this] { preview(); });
    unitBox_->gotFocusEvent.bind([this] { onUnitBoxFocusGained(*unitBox_); });
    unitBox_->lostFocusEvent.bind([this] { onUnitBoxFocusLost(*unitBox_); });
    // With the output box as the connection's context, the button's accessible relations say
    // that it controls the output box.
    connect(convertButton_, &QPushButton::clicked, outputBox_, [this] { convert(); });
    sizeChanged.bind([this] { layOutOutputBox(); });
}

void MainWindow::start() {
    bindHandlers();
    // Created and position-changed have no handler; size-changed lays out the output box.
    sizeChanged.raise();
    inputBox_->setFocus(Qt::OtherFocusReason);
    // Under a scale factor Qt hands the window manager the native window's unset base size,
    // -1 x -1, scaled to -2 x -2; fluxbox then makes the window 65534 pixels square.
    create();
    windowHandle()->setBaseSize(QSize(0, 0));
    showNormal();
    activateWindow();
}

void MainWindow::preview() {
    canvas_->clear();
    const Text text = inputBox_->readText();
    canvas_->drawTextAt(1, 1, text ? *text : std::string());
}

void MainWindow::convert() {
    {
        const MultiLineBox::AppendBatch oneInsertion(*outputBox_);
        CanvasPixelSource pixels(*canvas_);
        BoxUnitSource unit(*unitBox_);
        BoxPictureSink picture(*outputBox_);
        kelmora::convert(pixels, unit, picture);
    }
    // A screen reader says nothing of a picture written into a box it is not presenting.
    conversionNotice_->tell(outputBox_->refusedLastPicture()
                                ? toQString(MultiLineBox::pictureTooLargeNotice())
                                : QStringLiteral("文字画已写入下方的输出框：15 行，每行 50 格"));
}

void MainWindow::layOutOutputBox() {
    layoutOutputBox(outerSize_, *outputPlacer_);
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == FrameExtentsWatch::frameChangedEvent()) {
        // The frame is part of the outer size: a new frame is a size change of its own.
        startGeometry_.fitOnce();
        sizeChanged.raise();
        return true;
    }
    return QWidget::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleWindowKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (!handleWindowKey(*event)) {
        QWidget::keyPressEvent(event);
    }
}

bool MainWindow::handleWindowKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held =
        key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    switch (key.key()) {
    case Qt::Key_Escape:
        if (held == Qt::NoModifier && mainWindowEntry().escapeCloses) {
            close();
            return true;
        }
        return false;
    case Qt::Key_F1:
        return true; // there is no help
    case Qt::Key_F10:
        // Shift+F10 opens the focused box's context menu, as the Menu key does, at the caret.
        if (held == Qt::ShiftModifier) {
            return openContextMenuOfFocus();
        }
        return false;
    default:
        return false;
    }
}

bool MainWindow::openContextMenuOfFocus() {
    QWidget* focused = focusWidget();
    if (!focused || (focused != inputBox_ && focused != unitBox_ && focused != outputBox_)) {
        return false;
    }
    const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
    QCoreApplication::sendEvent(focused, &menu);
    return true;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    startGeometry_.fitOnce();
    sizeChanged.raise();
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
        // Qt hands the focus back to the window's control without telling the screen reader,
        // which then names the window and not where the typing goes. Told once the window's
        // activation is out.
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
    // Minimising and restoring change no size on every desktop; the layout runs all the same.
    if (event->type() == QEvent::WindowStateChange) {
        sizeChanged.raise();
    }
}

} // namespace kelmora::ui
