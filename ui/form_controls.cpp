// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/form_controls.h"

#include "ui/adapters/qt_text.h"
#include "ui/widgets/form_text_fit.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <QPushButton>

namespace kelmora::ui {

namespace {

QWidget* makeLineBox(const FormEntry& entry, QWidget& parent) {
    auto* box = new SingleLineBox(&parent);
    box->setGeometry(entry.left, entry.top, entry.width, entry.height);
    // The form's own text (the hint) shows whole in the form's size at any desktop font.
    capFontToHold(*box, toQString(entry.text), lineEditTextRoom(*box));
    box->setAlignment((entry.alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
                      Qt::AlignVCenter);
    box->setText(toQString(entry.text));
    box->setCursorPosition(0);
    box->setColours(entry.textColour, entry.backgroundColour);
    box->setTabStop(entry.tabStop);
    return box;
}

QWidget* makeOutputBox(const FormEntry& entry, QWidget& parent) {
    auto* box = new MultiLineBox(&parent);
    box->setGeometry(entry.left, entry.top, entry.width, entry.height);
    box->setColours(entry.textColour, entry.backgroundColour);
    box->setTabStop(entry.tabStop);
    box->writeText(entry.text);
    box->moveCursor(QTextCursor::Start);
    return box;
}

QWidget* makeCanvas(const FormEntry& entry, QWidget& parent) {
    auto* canvas = new PreviewCanvas(QSize(entry.width, entry.height), entry.backgroundColour,
                                     entry.textColour, &parent);
    canvas->move(entry.left, entry.top);
    return canvas;
}

QWidget* makeButton(const FormEntry& entry, QWidget& parent) {
    auto* button = new QPushButton(toQString(entry.text), &parent);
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

QWidget* makeWidget(const FormEntry& entry, QWidget& parent) {
    if (entry.kind == ControlKind::EditBox) {
        return entry.lineMode == LineMode::MultiLine ? makeOutputBox(entry, parent)
                                                     : makeLineBox(entry, parent);
    }
    return entry.kind == ControlKind::DrawPanel ? makeCanvas(entry, parent)
                                                : makeButton(entry, parent);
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

QWidget* makeControl(const FormEntry& entry, QWidget& parent) {
    QWidget* widget = makeWidget(entry, parent);
    widget->setObjectName(toQString(entry.formName));
    widget->setEnabled(entry.enabled);
    widget->setVisible(entry.visible);
    applyPointer(*widget, entry.pointer);
    widget->setAccessibleName(toQString(entry.accessibleName));
    widget->setAccessibleDescription(toQString(entry.accessibleDescription));
    return widget;
}

} // namespace kelmora::ui
