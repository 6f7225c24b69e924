// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/form/form.h"
#include "ui/widgets/text_box.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmora::ui {

class PictureHighlighter;

// The output box. Its text uses CR LF between lines, as the text picture does; the widget keeps
// paragraphs, so the line ends are translated at this boundary. Qt draws it and handles the
// mouse, the keys and the input method; the box adds the picture's face, the focus rules for
// every way in, and what a copy offers. A cell that would reorder is held in an isolate, so that
// Qt's own layout keeps every cell in its column of a left-to-right line.
class MultiLineBox final : public QPlainTextEdit, public TextBox {
    Q_OBJECT

public:
    MultiLineBox(const FormEntry& entry, QWidget* parent);
    ~MultiLineBox() override;

    Text readText() override;
    void writeText(std::string_view text) override;
    void writeTextColour(Colour colour) override;
    // Adds the text at the end: caret to the end, selection dropped, end scrolled into view,
    // inserted as if typed, not recorded for undo.
    void append(std::string_view text);

    // Where the character at a document position is drawn, in the box's own coordinates, on
    // whichever line and row it is; empty for a position outside the text.
    [[nodiscard]] QRect characterRect(int position) const;
    // The document position of the character drawn at point (box coordinates), or -1.
    [[nodiscard]] int characterAt(QPoint point) const;
    // Replaces the document positions from start up to end (clamped) with the given text, as a
    // screen reader edits the box: through the box's focus rules when it lacks the focus.
    void replaceRange(int start, int end, const QString& replacement);

    // Whether the last conversion was refused for the box's capacity, the box holding the
    // notice that says so.
    [[nodiscard]] bool refusedLastPicture() const { return refusedLastPicture_; }

    // The most characters (UTF-16 code units) that appends fill the box with. Past it the
    // appends of a conversion are refused, and when the conversion ends the box holds one line
    // that says so instead of a picture cut short: a picture of a very long unit would take
    // gigabytes and minutes to hold and lay out, and then crash the tool.
    static constexpr qsizetype kCapacity = qsizetype{1} << 24;
    // That line.
    [[nodiscard]] static std::string pictureTooLargeNotice();

    // Wraps a whole conversion. While one lives, appends are kept apart and go into the document
    // in one insertion, so 765 appends cost about one write; the box lays out and scrolls once.
    // Nothing can tell the difference: every read, write, colour write and every event that
    // reaches the box or its viewport (paint, resize, focus, input method, accessibility
    // queries) first puts the kept text into the document.
    class AppendBatch {
    public:
        explicit AppendBatch(MultiLineBox& box);
        ~AppendBatch();
        AppendBatch(const AppendBatch&) = delete;
        AppendBatch& operator=(const AppendBatch&) = delete;

    private:
        MultiLineBox& box_;
        QSignalBlocker signalBlocker_;
    };

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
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
    void revealEnd();
    void insertPending();
    void flushPending(); // inserts and releases the buffer
    [[nodiscard]] int endPosition() const;
    [[nodiscard]] const QString& convertedOnce(std::string_view appended);

    Colour background_;
    PictureHighlighter* highlighter_ = nullptr; // owned by the document
    std::optional<QTextCursor> batchCursor_;
    // The batch's appends not yet in the document.
    QString pending_;
    // A conversion appends the same few texts (blank cell, unit, line end) hundreds of times.
    struct ConvertedText {
        std::string appended;
        QString converted;
    };
    std::vector<ConvertedText> converted_;
    // Whether a conversion put isolate marks around right-to-left cells since the last write;
    // reads and copies leave them out.
    bool holdsCellMarks_ = false;
    // Whether an append of this batch was refused for the box's capacity.
    bool overflowed_ = false;
    bool refusedLastPicture_ = false;
};

// The box's own text form: CR LF is a paragraph break, a lone LF a line break within it.
[[nodiscard]] QString toBoxText(std::string_view text);
[[nodiscard]] Text fromBoxText(const QString& rawText);

} // namespace kelmora::ui
