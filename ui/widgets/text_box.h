// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/unit_hint.h"
#include "ui/form/event.h"

#include <QFocusEvent>
#include <QMimeData>
#include <QWidget>
#include <utility>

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

    // An edit that reaches the box while it does not have the focus: a drop from another
    // program, a composition the input method commits after the focus has gone, a screen
    // reader's text edit. The box's focus rules run around it as if the focus had come and gone,
    // so it lands in a box in one of its states: the unit box holds exactly the user's text in
    // black, or the hint in grey when that text is empty, never the hint with text.
    template <class Edit> void editThroughFocus(const QWidget& box, Edit&& edit) const {
        if (box.hasFocus() || visiting_) {
            edit();
            return;
        }
        const FocusVisit visit(*this);
        edit();
    }

    // A drop takes the focus first where it can; text dragged in from another program arrives
    // while that program's window is active, and the focus cannot be had then.
    template <class Drop> void dropThroughFocus(QWidget& box, Drop&& drop) const {
        takeFocusToEdit(box);
        editThroughFocus(box, std::forward<Drop>(drop));
    }

private:
    // The focus rules of one visit: gained on construction, lost on destruction.
    class FocusVisit {
    public:
        explicit FocusVisit(const TextBox& box) : box_(box) {
            box_.visiting_ = true;
            box_.gotFocusEvent.raise();
        }
        ~FocusVisit() {
            box_.lostFocusEvent.raise();
            box_.visiting_ = false;
        }
        FocusVisit(const FocusVisit&) = delete;
        FocusVisit& operator=(const FocusVisit&) = delete;

    private:
        const TextBox& box_;
    };

    // An edit inside a visit that reaches the box again (a nested notice) is part of the visit.
    mutable bool visiting_ = false;
};

} // namespace kelmora::ui
