// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/multi_line_box.h"

#include "ui/adapters/box_text.h"
#include "ui/rendering/picture_font.h"
#include "ui/rendering/picture_highlighter.h"
#include "ui/rendering/picture_html.h"
#include "ui/rendering/text_direction.h"
#include "ui/rendering/text_shaping.h"
#include "ui/widgets/box_edits.h"
#include "ui/widgets/box_style.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace kelmora::ui {

namespace {

// The document without the isolate marks the box put around its cells.
QString withoutCellMarks(QString text) {
    return text.remove(kFirstStrongIsolate).remove(kPopDirectionalIsolate);
}

} // namespace

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent) {
    setFont(pictureFont());
    layOutLeftToRight(*document());
    widenHangulIfNarrow();
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setTabStop(false);
    connect(document(), &QTextDocument::contentsChange, this, &MultiLineBox::followShapingNeed);
    // A scroll moves the viewport's pixels, the focus ring's edge on them too: drawn again.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int scrolledBy) {
        if (scrolledBy != 0 && hasFocus()) {
            viewport()->update();
        }
    });
}

void MultiLineBox::setColours(Colour text, Colour background) {
    applyBoxColours(*this, text, background);
}

void MultiLineBox::setTabStop(bool tabStop) {
    setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

MultiLineBox::~MultiLineBox() = default;

Text MultiLineBox::readText() {
    const QString raw = document()->toRawText();
    return fromBoxText(holdsCellMarks_ ? withoutCellMarks(raw) : raw);
}

void MultiLineBox::writeText(std::string_view newText) {
    const QSignalBlocker blocker(this);
    setPlainText(toBoxText(newText));
    holdsCellMarks_ = false;
}

MultiLineBox::PictureWrite::PictureWrite(MultiLineBox& box)
    : box_(box), signalBlocker_(&box), cursor_(box.document()) {
    // Qt drops the undo history when undo is switched off: a conversion is not undone.
    box_.document()->setUndoRedoEnabled(false);
    cursor_.beginEditBlock();
    restartWith(QString());
}

MultiLineBox::PictureWrite::~PictureWrite() {
    cursor_.endEditBlock();
    box_.document()->setUndoRedoEnabled(true);
    box_.holdsCellMarks_ = withCellMarks_;
    QTextCursor caret = box_.textCursor();
    caret.movePosition(QTextCursor::End);
    box_.setTextCursor(caret);
    box_.ensureCursorVisible();
}

void MultiLineBox::PictureWrite::add(const QString& piece) {
    cursor_.insertText(piece); // the cursor stays at the end: it is the only writer
}

void MultiLineBox::PictureWrite::restartWith(const QString& text) {
    // Positions, not moves: a cursor move lays out the blocks it passes.
    cursor_.setPosition(0);
    cursor_.setPosition(box_.endPosition(), QTextCursor::KeepAnchor);
    cursor_.insertText(text);
    withCellMarks_ = false;
}

int MultiLineBox::endPosition() const {
    return document()->characterCount() - 1;
}

bool MultiLineBox::event(QEvent* event) {
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) {
        paintFocusFrame();
    }
    return handled;
}

// The style draws the box's sunken frame alike with and without the focus, and a caret alone is
// hard to find in a page of text. The focus shows as a ring two pixels wide, in the desktop's
// highlight colour, which stands out on the white box in light, dark and high-contrast themes
// alike: the frame itself, and the viewport's outermost pixel, which lies in the document's
// margin, so every cell of the picture stays where it is and uncovered.
void MultiLineBox::paintFocusFrame() {
    if (frameWidth() <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Active, QPalette::Highlight));
    for (int inset = 0; inset < frameWidth(); ++inset) {
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}

void MultiLineBox::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Active, QPalette::Highlight));
        painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

QRect MultiLineBox::characterRect(int position) const {
    if (position < 0 || position >= endPosition()) {
        return {};
    }
    QTextCursor at(document());
    at.setPosition(position);
    // The caret's rectangle is the one that Qt works out from the blocks above the view too;
    // the block's own layout gives the character's width on its row.
    const QRect caret = cursorRect(at);
    const QTextBlock block = at.block();
    const QTextLine line = block.layout()->lineForTextPosition(at.positionInBlock());
    if (!line.isValid()) {
        return {};
    }
    const qreal from = line.cursorToX(at.positionInBlock());
    const qreal to = line.cursorToX(at.positionInBlock() + 1);
    const qreal originX = caret.x() - from;
    const int left = int(std::lround(originX + std::min(from, to)));
    const int right = int(std::lround(originX + std::max(from, to)));
    const QRect inViewport(left, caret.top(), std::max(right - left, 1),
                           int(std::ceil(line.height())));
    return inViewport.translated(viewport()->pos());
}

int MultiLineBox::characterAt(QPoint point) const {
    const QPoint inViewport = point - viewport()->pos();
    if (!viewport()->rect().contains(inViewport)) {
        return -1;
    }
    const QTextCursor nearest = cursorForPosition(inViewport);
    const QTextBlock block = nearest.block();
    const QTextLayout* layout = block.layout();
    const QTextLine nearestLine = layout->lineForTextPosition(nearest.positionInBlock());
    if (!nearestLine.isValid()) {
        return -1;
    }
    // The block's own coordinates, from the row the nearest caret stands on.
    const QRect caret = cursorRect(nearest);
    const QPointF blockOrigin(caret.x() - nearestLine.cursorToX(nearest.positionInBlock()),
                              caret.top() - nearestLine.y());
    const QPointF inBlock = QPointF(inViewport) - blockOrigin;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (inBlock.y() < line.y() || inBlock.y() >= line.y() + line.height()) {
            continue;
        }
        if (line.textLength() == 0 || inBlock.x() < line.x() ||
            inBlock.x() >= line.x() + line.naturalTextWidth()) {
            return -1;
        }
        const int inLine = std::clamp(line.xToCursor(inBlock.x(), QTextLine::CursorOnCharacter),
                                      line.textStart(), line.textStart() + line.textLength() - 1);
        return block.position() + inLine;
    }
    return -1;
}

// The highlighter goes over every block the text changes, a pass that cost a conversion of a long
// unit a third of its time; the picture face draws Hangul two columns wide and needs none. It is
// there only while the box's font draws Hangul narrow.
void MultiLineBox::widenHangulIfNarrow() {
    if (hangulWidening(font()) == 0) {
        delete highlighter_; // takes its formats off the document
        highlighter_ = nullptr;
    } else if (highlighter_ == nullptr) {
        highlighter_ = new PictureHighlighter(document());
        highlighter_->rehighlight(); // now, not at the next turn of the event loop
    } else {
        highlighter_->rehighlight(); // the widening is measured in the box's font
    }
}

// A text picture, the sample one included, is mostly asterisks, spaces and CJK: characters that a
// shaper gives back glyph for character. Without HarfBuzz the sample's rows are laid out in 40 %
// less time and drawn in a third less, and look the same. Any text that needs shaping turns it on
// before a row of it is drawn, and it stays on until the whole text is replaced.
void MultiLineBox::followShapingNeed(int position, int /*removed*/, int added) {
    const int end = endPosition();
    const bool wholeText = position == 0 && added >= end;
    if (wholeText) {
        setShaped(needsShaping(*document(), 0, end));
    } else if (!shaped_ && added > 0 && needsShaping(*document(), position, position + added)) {
        setShaped(true);
    }
}

void MultiLineBox::setShaped(bool shaped) {
    if (shaped == shaped_) {
        return;
    }
    shaped_ = shaped;
    document()->setDefaultFont(documentFont());
}

QFont MultiLineBox::documentFont() const {
    return shaped_ ? withShaping(font()) : withoutShaping(font());
}

// The text being composed is drawn in the box, in its font, before any of it is in the document.
void MultiLineBox::inputMethodEvent(QInputMethodEvent* event) {
    if (!shaped_ && needsShaping(event->preeditString())) {
        setShaped(true);
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void MultiLineBox::replaceRange(int start, int end, const QString& replacement) {
    const int length = endPosition();
    const int from = std::clamp(start, 0, length);
    const int to = end < 0 ? length : std::clamp(end, from, length);
    QTextCursor edit(document());
    edit.setPosition(from);
    edit.setPosition(to, QTextCursor::KeepAnchor);
    edit.insertText(replacement);
}

void MultiLineBox::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        if (document()->defaultFont() != documentFont()) { // Qt gave it the font as it stands
            document()->setDefaultFont(documentFont());
        }
        widenHangulIfNarrow();
    }
}

void MultiLineBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    update(); // the focus ring, on the frame and the viewport's edge
    viewport()->update();
}

void MultiLineBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    update();
    viewport()->update();
}

// A press takes the focus by the box's focus policy; the edits below go through it as well.
void MultiLineBox::contextMenuEvent(QContextMenuEvent* event) {
    if (takeFocusToEdit(*this)) {
        QPlainTextEdit::contextMenuEvent(event);
    } else {
        event->accept();
    }
}

// Qt's autoscroll timer feeds the box moves of its own, with the left button held, which extend
// the selection while the pointer stands past the edge. It keeps doing so after a drag took the
// button's release: a drag started from one of those never ends, and the window answers nothing
// until a click in the box. So a move of the timer counts only while the button is really down.
void MultiLineBox::mouseMoveEvent(QMouseEvent* event) {
    if (!event->spontaneous() && !QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)) {
        event->accept();
        return;
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

void MultiLineBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !hasFocus()) {
        event->accept(); // no paste of the selection into a box without the focus
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

void MultiLineBox::dropEvent(QDropEvent* event) {
    if (!bringsText(event->mimeData())) {
        event->ignore();
        return;
    }
    takeFocusToEdit(*this);
    QPlainTextEdit::dropEvent(event);
}

bool MultiLineBox::canInsertFromMimeData(const QMimeData* source) const {
    return bringsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

// Every paste and drop ends here: keys, the menu, the middle button.
void MultiLineBox::insertFromMimeData(const QMimeData* source) {
    if (bringsText(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

// Plain text and HTML only: the HTML keeps the picture's columns where rich text is pasted, and
// any other form Qt offers (Markdown) rewraps the picture's long lines.
QMimeData* MultiLineBox::createMimeDataFromSelection() const {
    const std::unique_ptr<QMimeData> offered(QPlainTextEdit::createMimeDataFromSelection());
    auto* kept = new QMimeData;
    kept->setText(withHeldApartGivenBack(holdsCellMarks_ ? withoutCellMarks(offered->text())
                                                         : offered->text()));
    if (offered->hasHtml()) {
        kept->setHtml(pictureHtml(withHeldApartGivenBack(textCursor().selectedText())));
    }
    return kept;
}

} // namespace kelmora::ui
