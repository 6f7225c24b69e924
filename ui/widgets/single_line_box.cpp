// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/single_line_box.h"

#include "ui/adapters/qt_text.h"
#include "ui/widgets/box_edits.h"
#include "ui/widgets/box_style.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextLayout>
#include <QTextLine>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace kelmora::ui {

SingleLineBox::SingleLineBox(QWidget* parent) : QLineEdit(parent) {
    // Qt cuts a line edit at 32,767 characters; a box of the tool holds whatever is put in it.
    setMaxLength(std::numeric_limits<int>::max());
    setTabStop(false);
    connect(this, &QLineEdit::textChanged, this, &SingleLineBox::contentChanged);
}

void SingleLineBox::setColours(Colour text, Colour background) {
    background_ = background;
    applyBoxColours(*this, text, background_);
}

void SingleLineBox::setTabStop(bool tabStop) {
    // Mouse focus is given by mousePressEvent, and only inside the text band.
    setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
}

Text SingleLineBox::readText() {
    return toText(text());
}

void SingleLineBox::writeText(std::string_view newText) {
    {
        const QSignalBlocker blocker(this);
        setText(toQString(newText));
    }
    emit contentChanged();
}

void SingleLineBox::writeTextColour(Colour colour) {
    applyBoxColours(*this, colour, background_);
    update();
}

template <class Edit> void SingleLineBox::editThroughFocus(Edit&& edit) {
    if (hasFocus() || visiting_) {
        std::forward<Edit>(edit)();
        return;
    }
    visiting_ = true;
    emit focusGained();
    std::forward<Edit>(edit)();
    emit focusLost();
    visiting_ = false;
}

QRect SingleLineBox::textBand() const {
    const int frame =
        hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    const QRect inner = rect().adjusted(frame, frame, -frame, -frame);
    const int bandHeight = fontMetrics().height();
    const int bandTop = inner.top() + (inner.height() - bandHeight) / 2;
    return {inner.left(), bandTop, inner.width(), bandHeight};
}

namespace {

// Qt's line edit reports its caret as a rectangle that starts this many pixels left of the
// caret's x, to leave room for the input method's marks.
constexpr int kCaretRectLead = 5;

} // namespace

struct SingleLineBox::ShownLine {
    std::unique_ptr<QTextLayout> layout;
    QTextLine line;
    qreal originX = 0; // where the line's x = 0 lies in the box
};

SingleLineBox::ShownLine SingleLineBox::shownLine() const {
    ShownLine shown;
    // The line edit lays out its shown text (control characters as spaces) in its own font,
    // with trailing spaces counted, in one line.
    shown.layout = std::make_unique<QTextLayout>(displayText(), font());
    QTextOption option;
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    shown.layout->setTextOption(option);
    shown.layout->beginLayout();
    shown.line = shown.layout->createLine();
    shown.layout->endLayout();
    // The caret is the one place Qt tells where the line lies after centring and scrolling.
    const int caretX = cursorRect().x() + kCaretRectLead;
    shown.originX = caretX - std::round(shown.line.cursorToX(cursorPosition()));
    return shown;
}

QRect SingleLineBox::characterRect(int offset) const {
    if (offset < 0 || offset >= displayText().size()) {
        return {};
    }
    const ShownLine shown = shownLine();
    const qreal from = shown.line.cursorToX(offset);
    const qreal to = shown.line.cursorToX(offset + 1);
    const QRect band = textBand();
    const int left = int(std::lround(shown.originX + std::min(from, to)));
    const int right = int(std::lround(shown.originX + std::max(from, to)));
    return {left, band.top(), std::max(right - left, 1), band.height()};
}

int SingleLineBox::characterAt(QPoint point) const {
    if (!textBand().contains(point) || displayText().isEmpty()) {
        return -1;
    }
    const ShownLine shown = shownLine();
    const qreal x = point.x() - shown.originX;
    if (x < 0 || x >= shown.line.naturalTextWidth()) {
        return -1;
    }
    const int offset = shown.line.xToCursor(x, QTextLine::CursorOnCharacter);
    return std::clamp(offset, 0, int(displayText().size()) - 1);
}

void SingleLineBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const QString before = text();
    if (event->reason() != Qt::PopupFocusReason) {
        emit focusGained();
    }
    if (text() != before) {
        retellCaretAfterFocus();
    }
}

// Qt tells a screen reader of the focus only after this handler, and so after the caret move
// that the focus-gain rule's edit makes. A screen reader follows a caret that moves in a focused
// box silently, and then takes the focus for old news: the box would go unannounced. A caret
// notice sent once the focus notice is out supersedes the early one.
void SingleLineBox::retellCaretAfterFocus() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus()) {
                QAccessibleTextCursorEvent moved(this, cursorPosition());
                QAccessible::updateAccessibility(&moved);
            }
        },
        Qt::QueuedConnection);
}

void SingleLineBox::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::PopupFocusReason) {
        emit focusLost();
    }
    QLineEdit::focusOutEvent(event);
}

void SingleLineBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) &&
        !bringsText(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SingleLineBox::inputMethodEvent(QInputMethodEvent* event) {
    if (hasFocus() || (event->commitString().isEmpty() && event->replacementLength() == 0)) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Some input methods commit a composition cut short after the focus has gone, when the
    // focus-loss rule has already run. The commit goes through the rules; a box without the
    // focus shows no composition, so only the commit is taken.
    QInputMethodEvent commit;
    commit.setCommitString(event->commitString(), event->replacementStart(),
                           event->replacementLength());
    editThroughFocus([this, &commit] { QLineEdit::inputMethodEvent(&commit); });
    event->setAccepted(commit.isAccepted());
}

void SingleLineBox::replaceRange(qsizetype start, qsizetype end, const QString& replacement) {
    editThroughFocus([&] {
        const qsizetype length = text().size();
        const qsizetype from = std::clamp<qsizetype>(start, 0, length);
        const qsizetype to = end < 0 ? length : std::clamp<qsizetype>(end, from, length);
        QString changed = text();
        changed.replace(from, to - from, replacement);
        setText(changed);
        setCursorPosition(static_cast<int>(from + replacement.size()));
    });
}

void SingleLineBox::mousePressEvent(QMouseEvent* event) {
    pressInBand_ = textBand().contains(event->position().toPoint());
    if (!pressInBand_) {
        event->accept();
        return;
    }
    if (focusPolicy() != Qt::NoFocus && !hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    QLineEdit::mousePressEvent(event);
}

void SingleLineBox::mouseMoveEvent(QMouseEvent* event) {
    if (pressInBand_ || event->buttons() == Qt::NoButton) {
        QLineEdit::mouseMoveEvent(event);
    }
}

void SingleLineBox::mouseReleaseEvent(QMouseEvent* event) {
    // A middle release pastes the selection: only into the box that took the focus at the press.
    const bool pastes = event->button() == Qt::MiddleButton;
    if (pressInBand_ &&
        (!pastes || (hasFocus() &&
                     bringsText(QGuiApplication::clipboard()->mimeData(QClipboard::Selection))))) {
        QLineEdit::mouseReleaseEvent(event);
    }
    pressInBand_ = false;
}

void SingleLineBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (textBand().contains(event->position().toPoint())) {
        pressInBand_ = true;
        QLineEdit::mouseDoubleClickEvent(event);
    } else {
        event->accept();
    }
}

void SingleLineBox::contextMenuEvent(QContextMenuEvent* event) {
    // Qt asks for the menu after every right press, in the strips too, whatever the press did.
    const bool fromStrip =
        event->reason() == QContextMenuEvent::Mouse && !textBand().contains(event->pos());
    if (fromStrip || !takeFocusToEdit(*this)) {
        event->accept();
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

bool SingleLineBox::mayTakeDropAt(QPoint position) const {
    return textBand().contains(position);
}

// A drag may come in through a strip on its way to the band: the box takes it in anywhere, so
// that Qt goes on sending it the moves, but shows and takes a drop only in the band.
void SingleLineBox::dragEnterEvent(QDragEnterEvent* event) {
    if (mayTakeDropAt(event->position().toPoint())) {
        QLineEdit::dragEnterEvent(event);
    } else if (!isReadOnly() && bringsText(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void SingleLineBox::dragMoveEvent(QDragMoveEvent* event) {
    if (mayTakeDropAt(event->position().toPoint())) {
        QLineEdit::dragMoveEvent(event);
        return;
    }
    // Into a strip: take the drop caret away, as when the drag leaves the box.
    QDragLeaveEvent leave;
    QLineEdit::dragLeaveEvent(&leave);
    event->ignore();
}

void SingleLineBox::dropEvent(QDropEvent* event) {
    if (mayTakeDropAt(event->position().toPoint()) && bringsText(event->mimeData())) {
        // Text dragged in from another program arrives while that program's window is active,
        // and the focus cannot be had then: the drop goes through the focus rules all the same.
        takeFocusToEdit(*this);
        editThroughFocus([this, event] { QLineEdit::dropEvent(event); });
    } else {
        event->ignore();
    }
}

} // namespace kelmora::ui
