// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/colour.h"
#include "core/text.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <string_view>

namespace kelmora::ui {

class PictureHighlighter;

// The output box. It reads and writes CR LF between lines, as the text picture does. Qt draws it
// and handles the mouse, the keys and the input method; the box adds the picture's face, the focus
// rules for every way in, and what a copy offers.
class MultiLineBox final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MultiLineBox(QWidget* parent = nullptr);
    ~MultiLineBox() override;

    void setColours(Colour text, Colour background);
    // Tab and a press reach the box; Tab in the box moves the focus on.
    void setTabStop(bool tabStop);

    [[nodiscard]] Text readText();
    void writeText(std::string_view text);
    // Replaces the text with a picture given in pieces, in the box's own text form (see
    // toBoxText). Each piece goes into the document as it comes, and the document is laid out
    // once, when the write ends: nothing can look at the box in between. Not recorded for undo,
    // and what could be undone before is dropped; at the end the caret goes to the end and the
    // end is scrolled into view. A picture whose right-to-left cells are held in isolate marks,
    // so that Qt's own layout keeps every cell in its column of a left-to-right line, says so:
    // reads and copies leave those marks out.
    class PictureWrite {
    public:
        explicit PictureWrite(MultiLineBox& box);
        ~PictureWrite();
        PictureWrite(const PictureWrite&) = delete;
        PictureWrite& operator=(const PictureWrite&) = delete;

        void add(const QString& piece);
        // What was added so far goes; the picture starts again with this text.
        void restartWith(const QString& text);
        void markCells() { withCellMarks_ = true; }

    private:
        MultiLineBox& box_;
        QSignalBlocker signalBlocker_;
        QTextCursor cursor_;
        bool withCellMarks_ = false;
    };

    // Where the character at a document position is drawn, in the box's own coordinates, on
    // whichever line and row it is; empty for a position outside the text.
    [[nodiscard]] QRect characterRect(int position) const;
    // The document position of the character drawn at point (box coordinates), or -1.
    [[nodiscard]] int characterAt(QPoint point) const;
    // Replaces the document positions from start up to end (clamped) with the given text, as a
    // screen reader edits the box.
    void replaceRange(int start, int end, const QString& replacement);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;

private:
    void paintFocusFrame();
    [[nodiscard]] int endPosition() const;
    void widenHangulIfNarrow();
    void followShapingNeed(int position, int removed, int added);
    void setShaped(bool shaped);
    [[nodiscard]] QFont documentFont() const;

    // Only while the font draws Hangul narrow; owned by the document.
    PictureHighlighter* highlighter_ = nullptr;
    // Whether the picture written last put isolate marks around its cells.
    bool holdsCellMarks_ = false;
    // Whether the document is laid out with shaping: only while some text in it needs shaping.
    bool shaped_ = false;
};

} // namespace kelmora::ui
