// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/unit_hint.h"

#include <QLineEdit>

namespace kelmora::ui {

// The input box and the unit box: one line in a vertically centred text band. The strips above
// and below the band count as border: a press of any button there does nothing, and nothing can
// be dropped there.
class SingleLineBox final : public QLineEdit, public HintedTextBox {
    Q_OBJECT

public:
    explicit SingleLineBox(QWidget* parent = nullptr);

    // The text colour changes with the hint; the background stays.
    void setColours(Colour text, Colour background);
    // Tab reaches the box; a press reaches it only inside the text band.
    void setTabStop(bool tabStop);

    Text readText() override;
    void writeText(std::string_view text) override;
    void writeTextColour(Colour colour) override;

    // The rows of the box, in its own coordinates, in which a press reaches the text.
    [[nodiscard]] QRect textBand() const;

    // Where the character at offset is drawn, in the box's own coordinates, as the line is
    // aligned and scrolled now; empty for an offset outside the text.
    [[nodiscard]] QRect characterRect(int offset) const;
    // The character drawn at point (box coordinates), or -1 where no character is drawn.
    [[nodiscard]] int characterAt(QPoint point) const;

    // Replaces the characters from start up to end (clamped to the text) with the given text,
    // as a screen reader edits the box: through the box's focus rules when it lacks the focus.
    // The offsets count in the text as it is once the focus-gain rule has run.
    void replaceRange(qsizetype start, qsizetype end, const QString& replacement);

signals:
    // After every change by the user, and once after every writeText(), changed or not.
    void contentChanged();
    // The focus came or went, or an edit reached the box without it (see editThroughFocus). A
    // context menu opening and closing is no move of the focus and sends neither.
    void focusGained();
    void focusLost();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // An edit that reaches the box while it does not have the focus: a drop from another
    // program, a composition the input method commits after the focus has gone, a screen
    // reader's text edit. The focus rules run around it as if the focus had come and gone, so it
    // lands in a box in one of its states: the unit box holds exactly the user's text in black,
    // or the hint in grey when that text is empty, never the hint with text.
    template <class Edit> void editThroughFocus(Edit&& edit);
    [[nodiscard]] bool mayTakeDropAt(QPoint position) const;
    void retellCaretAfterFocus();
    // The shown line laid out as the line edit lays it out, and the x at which it starts.
    struct ShownLine;
    [[nodiscard]] ShownLine shownLine() const;

    Colour background_ = kWhite;
    bool pressInBand_ = false;
    // An edit inside a visit that reaches the box again (a nested notice) is part of the visit.
    bool visiting_ = false;
};

} // namespace kelmora::ui
