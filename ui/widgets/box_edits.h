// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMimeData>
#include <QWidget>

namespace kelmora::ui {

// Every way into a box's text goes through its focus, so its focus rules have run before anything
// changes: a context menu and a middle-button paste take it first. False where the box cannot
// have it now, its window not being the active one: the edit is then refused.
inline bool takeFocusToEdit(QWidget& box) {
    if (!box.hasFocus() && box.focusPolicy() != Qt::NoFocus && box.isActiveWindow()) {
        box.setFocus(Qt::MouseFocusReason);
    }
    return box.hasFocus();
}

// A paste or a drop that brings no text is refused: it would only take away the selection, and
// Qt's rich text insertion does not expect data with no format at all (the clipboard of a fresh
// session, or one whose owner has quit).
inline bool bringsText(const QMimeData* data) {
    return data && ((data->hasText() && !data->text().isEmpty()) || data->hasHtml());
}

} // namespace kelmora::ui
