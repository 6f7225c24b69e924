// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/unit_hint.h"
#include "ui/form/event.h"

#include <QFocusEvent>
#include <QMimeData>
#include <QWidget>

namespace kelmora::ui {

// What the tool needs of any of its text boxes, single- or multi-line.
class TextBox : public HintedTextBox {
public:
    // Raised after every user change and once after every writeText().
    Event textChangedEvent;
    Event gotFocusEvent;
    Event lostFocusEvent;

protected:
    // Called by the widget's focus handlers. A context menu opening and closing is no move of
    // the focus, so it raises nothing.
    void raiseFocusGained(const QFocusEvent& event) const {
        if (event.reason() != Qt::PopupFocusReason) {
            gotFocusEvent.raise();
        }
    }
    void raiseFocusLost(const QFocusEvent& event) const {
        if (event.reason() != Qt::PopupFocusReason) {
            lostFocusEvent.raise();
        }
    }

    // Every way into a box's text goes through its focus, so its focus rules have run before
    // anything changes: a context menu and a middle-button paste take it first. False where the
    // box cannot have it now, its window not being the active one: the edit is then refused.
    static bool takeFocusToEdit(QWidget& box) {
        if (!box.hasFocus() && box.focusPolicy() != Qt::NoFocus && box.isActiveWindow()) {
            box.setFocus(Qt::MouseFocusReason);
        }
        return box.hasFocus();
    }

    // A paste or a drop that brings no text is refused: it would only take away the selection,
    // and Qt's rich text insertion does not expect data with no format at all (the clipboard of a
    // fresh session, or one whose owner has quit).
    static bool bringsText(const QMimeData* data) {
        return data && ((data->hasText() && !data->text().isEmpty()) || data->hasHtml());
    }

    // A drop takes the focus first too. Text dragged in from another program arrives while that
    // program's window is active, and the focus cannot be had then: the box's focus rules run
    // around the drop as if the focus had come and gone, so the drop still lands in a box in one
    // of its states (the unit box holds the dropped text, not the hint with it).
    template <class Drop> void dropThroughFocus(QWidget& box, Drop&& drop) const {
        if (takeFocusToEdit(box)) {
            drop();
            return;
        }
        gotFocusEvent.raise();
        drop();
        lostFocusEvent.raise();
    }
};

} // namespace kelmora::ui
