// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/accessibility/line_box_accessible.h"

#include "ui/widgets/single_line_box.h"

namespace kelmora::ui {

// The role is EditableText, and the box is handed to QAccessibleWidget, which keeps it as
// widget(). Every later call reaches the box through box().
LineBoxAccessible::LineBoxAccessible(SingleLineBox& box)
    : QAccessibleWidget(&box, QAccessible::EditableText) {}

// The static_cast holds because the constructor accepts only a SingleLineBox, so widget() is
// always one.
SingleLineBox& LineBoxAccessible::box() const {
    return *static_cast<SingleLineBox*>(widget());
}

// Both flags are read fresh from the box on each call, so a box made read-only later is reported
// so at once. editable and readOnly are always opposite, and selectableText is set either way.
QAccessible::State LineBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !box().isReadOnly();
    state.readOnly = box().isReadOnly();
    state.selectableText = true;
    return state;
}

// Value is the box's whole line. Name, description and the other kinds come from
// QAccessibleWidget.
QString LineBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return box().text();
    }
    return QAccessibleWidget::text(t);
}

// A new Value replaces the whole line through the box's replaceRange, from 0 with -1 as the end,
// so it takes the same path as the other edits below. Every other text kind is left to
// QAccessibleWidget.
void LineBoxAccessible::setText(QAccessible::Text t, const QString& value) {
    if (t == QAccessible::Value) {
        box().replaceRange(0, -1, value);
        return;
    }
    QAccessibleWidget::setText(t, value);
}

// The text and editable-text interfaces are this object itself. Each is cast to its own base so
// that Qt gets the right sub-object address under multiple inheritance.
void* LineBoxAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (t == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

// The box has at most one selection, index 0. Any other index, or no selected text, reports the
// empty range 0..0.
void LineBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && box().hasSelectedText()) {
        *startOffset = box().selectionStart();
        *endOffset = box().selectionEnd();
    }
}

int LineBoxAccessible::selectionCount() const {
    return box().hasSelectedText() ? 1 : 0;
}

// With a single selection, adding one replaces whatever was selected.
void LineBoxAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineBoxAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        box().deselect();
    }
}

// The box takes a start and a length. For example, offsets 2..5 become setSelection(2, 3).
void LineBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        box().setSelection(startOffset, endOffset - startOffset);
    }
}

int LineBoxAccessible::cursorPosition() const {
    return box().cursorPosition();
}

void LineBoxAccessible::setCursorPosition(int position) {
    box().setCursorPosition(position);
}

// A reversed range yields nothing; otherwise the slice is cut from the line, e.g. "kelvin" with
// 1..4 gives "elv". Offsets count UTF-16 units, as QString does.
QString LineBoxAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset) {
        return {};
    }
    return box().text().mid(startOffset, endOffset - startOffset);
}

// Counted in UTF-16 units, so an emoji's surrogate pair counts as 2.
int LineBoxAccessible::characterCount() const {
    return static_cast<int>(box().text().size());
}

// In screen coordinates, where the glyph is drawn: after centring, and as the line is scrolled.
QRect LineBoxAccessible::characterRect(int offset) const {
    // A null rect from the box means no glyph to report. It stays null instead of being mapped to
    // the box's screen origin.
    const QRect local = box().characterRect(offset);
    return local.isNull() ? QRect() : QRect(box().mapToGlobal(local.topLeft()), local.size());
}

// The screen point is mapped into the box's own coordinates before the box looks up the character
// there.
int LineBoxAccessible::offsetAtPoint(const QPoint& point) const {
    return box().characterAt(box().mapFromGlobal(point));
}

// The caret goes to the end first and then to the start, so it is left at startIndex.
void LineBoxAccessible::scrollToSubstring(int startIndex, int endIndex) {
    box().setCursorPosition(endIndex);
    box().setCursorPosition(startIndex);
}

// The line has no attributes, so the whole text, 0 to characterCount(), is reported as one run. A
// caller then needs only one call.
QString LineBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// Deleting is replacing the range with nothing.
void LineBoxAccessible::deleteText(int startOffset, int endOffset) {
    box().replaceRange(startOffset, endOffset, QString());
}

// Inserting is replacing the empty range at offset.
void LineBoxAccessible::insertText(int offset, const QString& inserted) {
    box().replaceRange(offset, offset, inserted);
}

void LineBoxAccessible::replaceText(int startOffset, int endOffset, const QString& replacement) {
    box().replaceRange(startOffset, endOffset, replacement);
}

} // namespace kelmora::ui
