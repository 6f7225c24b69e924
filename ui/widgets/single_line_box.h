// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/form/form.h"
#include "ui/widgets/text_box.h"

#include <QLineEdit>

namespace kelmora::ui {

// The input box and the unit box: one line in a vertically centred text band. The strips above
// and below the band count as border: a press of any button there does nothing, and nothing can
// be dropped there.
class SingleLineBox final : public QLineEdit, public TextBox {
    Q_OBJECT

public:
    SingleLineBox(const FormEntry& entry, QWidget* parent);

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
    [[nodiscard]] bool mayTakeDropAt(QPoint position) const;
    void retellCaretAfterFocus();
    // The shown line laid out as the line edit lays it out, and the x at which it starts.
    struct ShownLine;
    [[nodiscard]] ShownLine shownLine() const;

    Colour background_;
    bool pressInBand_ = false;
};

} // namespace kelmora::ui
