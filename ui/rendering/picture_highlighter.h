// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QSyntaxHighlighter>

class QTextDocument;

namespace kelmora::ui {

// Widens wide Hangul to the two columns the picture face gives every other full-width character;
// the face itself draws Hangul a little narrower. The widening is a display format of the block
// layout, so the text stays as it is, and an input method's composition keeps its own formats.
class PictureHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit PictureHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    [[nodiscard]] qreal hangulSpacing();

    QFont spacingFont_;
    qreal hangulSpacing_ = 0;
};

// The letter spacing that widens a Hangul syllable to two columns of the font: none where the
// font draws it two columns wide, as the picture face does, or is not meant to be dual-width.
[[nodiscard]] qreal hangulWidening(const QFont& font);

// Lines laid out left to right from the left edge, whichever character a line begins with.
void layOutLeftToRight(QTextDocument& document);

} // namespace kelmora::ui
