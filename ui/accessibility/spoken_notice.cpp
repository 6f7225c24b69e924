// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/accessibility/spoken_notice.h"

#include <QAccessible>

namespace kelmora::ui {

// The window becomes the Qt parent, so it owns and deletes the notice, and the window's accessible
// finds it among its direct children.
SpokenNotice::SpokenNotice(QObject& window) : QObject(&window) {}

void SpokenNotice::tell(const QString& message) {
    if (showing_) {
        // Shown again, so that the same news twice is heard twice.
        showing_ = false;
        QAccessibleEvent hidden(this, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hidden);
    }
    // The message is stored before the show event is sent, so a reader that asks for the name on
    // that event gets the new text.
    message_ = message;
    showing_ = true;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

SpokenNoticeAccessible::SpokenNoticeAccessible(SpokenNotice& notice) : QAccessibleObject(&notice) {}

SpokenNotice& SpokenNoticeAccessible::notice() const {
    // The cast holds because the only constructor takes a SpokenNotice.
    return *static_cast<SpokenNotice*>(object());
}

QAccessibleInterface* SpokenNoticeAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(notice().parent());
}

QAccessibleInterface* SpokenNoticeAccessible::child(int) const {
    return nullptr;
}

int SpokenNoticeAccessible::childCount() const {
    return 0;
}

int SpokenNoticeAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QRect SpokenNoticeAccessible::rect() const {
    const QAccessibleInterface* window = parent();
    return window ? window->rect() : QRect();
}

QString SpokenNoticeAccessible::text(QAccessible::Text t) const {
    // Only the name carries the message; every other text is empty.
    return t == QAccessible::Name ? notice().message() : QString();
}

QAccessible::Role SpokenNoticeAccessible::role() const {
    return QAccessible::Notification;
}

QAccessible::State SpokenNoticeAccessible::state() const {
    QAccessible::State state;
    // Invisible whenever showing_ is false, so between the two events of tell the state agrees
    // with the hide event.
    state.invisible = !notice().isShowing();
    return state;
}

} // namespace kelmora::ui
