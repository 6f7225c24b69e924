// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/accessibility/output_box_accessible.h"

#include "ui/widgets/multi_line_box.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace kelmora::ui {

namespace {

// The text between two document positions, line ends as a screen reader expects them.
QString plainRange(const QTextDocument& document, int from, int to) {
    // QTextCursor takes a non-const document, hence the const_cast; the cursor only selects and
    // reads.
    QTextCursor range(const_cast<QTextDocument*>(&document));
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    // selectedText marks block breaks as U+2029 and may hold U+2028 for line breaks. Both become
    // '\n' so that a screen reader sees ordinary line ends.
    QString text = range.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

// The role is EditableText, and the box is handed to QAccessibleWidget, which keeps it as
// widget(). box() casts it back.
OutputBoxAccessible::OutputBoxAccessible(MultiLineBox& box)
    : QAccessibleWidget(&box, QAccessible::EditableText) {}

MultiLineBox& OutputBoxAccessible::box() const {
    return *static_cast<MultiLineBox*>(widget());
}

// Both flags come from the box's read-only flag on each call. multiLine tells the reader that rows
// matter.
QAccessible::State OutputBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !box().isReadOnly();
    state.readOnly = box().isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

// Value is the whole document, 0 to characterCount(), with its line ends turned into '\n'.
QString OutputBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return plainRange(*box().document(), 0, characterCount());
    }
    return QAccessibleWidget::text(t);
}

// A new Value replaces everything through the box's replaceRange, from 0 with -1 as the end, as
// the other edits do.
void OutputBoxAccessible::setText(QAccessible::Text t, const QString& value) {
    if (t == QAccessible::Value) {
        box().replaceRange(0, -1, value);
        return;
    }
    QAccessibleWidget::setText(t, value);
}

void* OutputBoxAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (t == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

// The box's text cursor holds its only selection, index 0. Any other index, or no selection,
// reports 0..0.
void OutputBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const QTextCursor caret = box().textCursor();
    if (selectionIndex == 0 && caret.hasSelection()) {
        *startOffset = caret.selectionStart();
        *endOffset = caret.selectionEnd();
    }
}

int OutputBoxAccessible::selectionCount() const {
    return box().textCursor().hasSelection() ? 1 : 0;
}

void OutputBoxAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

// textCursor() hands back a copy. The cleared copy must be set back on the box, or the box keeps
// its selection.
void OutputBoxAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        QTextCursor caret = box().textCursor();
        caret.clearSelection();
        box().setTextCursor(caret);
    }
}

// Both ends are clamped to the text. With 10 characters, (-3, 40) selects 0..10, anchored at the
// start with the caret at the end.
void OutputBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) {
        return;
    }
    const int count = characterCount();
    QTextCursor caret(box().document());
    caret.setPosition(std::clamp(startOffset, 0, count));
    caret.setPosition(std::clamp(endOffset, 0, count), QTextCursor::KeepAnchor);
    box().setTextCursor(caret);
}

// The caret is the position end of the text cursor, not its anchor.
int OutputBoxAccessible::cursorPosition() const {
    return box().textCursor().position();
}

// The position is clamped to 0..characterCount(), so a position past the end puts the caret after
// the last character.
void OutputBoxAccessible::setCursorPosition(int position) {
    QTextCursor caret(box().document());
    caret.setPosition(std::clamp(position, 0, characterCount()));
    box().setTextCursor(caret);
}

// An end of -1 means the end of the text, and an end below the start is raised to the start. With
// 10 characters, (4, -1) gives 4..10 and (7, 3) gives the empty 7..7.
QString OutputBoxAccessible::text(int startOffset, int endOffset) const {
    const int count = characterCount();
    if (endOffset < 0) {
        endOffset = count;
    }
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset, startOffset, count);
    return plainRange(*box().document(), startOffset, endOffset);
}

// A movement of 0 rows never moves, so only a step up from the top row or down from the bottom row
// returns false.
bool OutputBoxAccessible::rowAround(int offset, int rows, int* startOffset, int* endOffset) const {
    const int count = characterCount();
    QTextCursor row(box().document());
    row.setPosition(std::clamp(offset, 0, count));
    // Rows are as the box draws them: Qt lays a block out when a cursor moves through it.
    if (rows < 0 && !row.movePosition(QTextCursor::Up, QTextCursor::MoveAnchor, -rows)) {
        return false;
    }
    if (rows > 0 && !row.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, rows)) {
        return false;
    }
    // StartOfLine and EndOfLine work on the laid-out line inside the block, so a wrapped paragraph
    // yields one row per drawn line.
    row.movePosition(QTextCursor::StartOfLine);
    *startOffset = row.position();
    row.movePosition(QTextCursor::EndOfLine);
    // The line end belongs to the row it ends.
    *endOffset = std::min(row.position() + (row.atBlockEnd() && !row.atEnd() ? 1 : 0), count);
    return true;
}

QString OutputBoxAccessible::textBeforeOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    // Other boundaries, such as words and characters, go to Qt's default, which works from
    // text(start, end) and characterCount().
    if (boundaryType != QAccessible::LineBoundary) {
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset,
                                                          endOffset);
    }
    // Above the top row there is nothing before, so both offsets are -1 and the text is empty.
    if (!rowAround(offset, -1, startOffset, endOffset)) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return text(*startOffset, *endOffset);
}

QString OutputBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary) {
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset,
                                                         endOffset);
    }
    // Below the bottom row there is nothing after, reported as -1 and -1 with empty text.
    if (!rowAround(offset, 1, startOffset, endOffset)) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return text(*startOffset, *endOffset);
}

QString OutputBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary) {
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    }
    // With 0 rows, rowAround always succeeds, so its result is not checked.
    rowAround(offset, 0, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

// QTextDocument counts a final paragraph separator that cannot be edited. It is left out, so an
// empty box reports 0.
int OutputBoxAccessible::characterCount() const {
    return box().document()->characterCount() - 1;
}

// A null rect from the box is kept null instead of being mapped to the box's screen origin.
QRect OutputBoxAccessible::characterRect(int offset) const {
    const QRect local = box().characterRect(offset);
    return local.isNull() ? QRect() : QRect(box().mapToGlobal(local.topLeft()), local.size());
}

int OutputBoxAccessible::offsetAtPoint(const QPoint& point) const {
    return box().characterAt(box().mapFromGlobal(point));
}

// Each caret move is followed by ensureCursorVisible, end first and then start. The view is
// scrolled to each end in turn, and the caret is left at startIndex.
void OutputBoxAccessible::scrollToSubstring(int startIndex, int endIndex) {
    setCursorPosition(endIndex);
    box().ensureCursorVisible();
    setCursorPosition(startIndex);
    box().ensureCursorVisible();
}

// No attributes; the whole text is reported as one run so that a caller needs only one call.
QString OutputBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// Deleting is replacing the range with nothing, through the box.
void OutputBoxAccessible::deleteText(int startOffset, int endOffset) {
    box().replaceRange(startOffset, endOffset, QString());
}

// Inserting is replacing the empty range at offset.
void OutputBoxAccessible::insertText(int offset, const QString& inserted) {
    box().replaceRange(offset, offset, inserted);
}

void OutputBoxAccessible::replaceText(int startOffset, int endOffset, const QString& replacement) {
    box().replaceRange(startOffset, endOffset, replacement);
}

} // namespace kelmora::ui
