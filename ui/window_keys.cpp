// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window_keys.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QWidget>

namespace kelmora::ui {

namespace {

void openContextMenuOfFocusedBox(const QWidget& window) {
    QWidget* focused = window.focusWidget();
    if (!qobject_cast<QLineEdit*>(focused) && !qobject_cast<QPlainTextEdit*>(focused)) {
        return;
    }
    const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
    QCoreApplication::sendEvent(focused, &menu);
}

} // namespace

void addWindowKeys(QWidget& window, bool escapeCloses) {
    // A window shortcut goes before the focused control, which gets these keys no more; with
    // Ctrl, Shift or Alt held Esc is another key, and goes on to the control.
    if (escapeCloses) {
        new QShortcut(QKeySequence(Qt::Key_Escape), &window, &window, &QWidget::close);
    }
    new QShortcut(QKeySequence(Qt::Key_F1), &window);
    new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &window,
                  [&window] { openContextMenuOfFocusedBox(window); });
}

} // namespace kelmora::ui
