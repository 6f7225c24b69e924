// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/rendering/picture_highlighter.h"

#include <QFontMetricsF>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace kelmora::ui {

namespace {

// Hangul that a terminal gives two columns: syllables, leading jamo and compatibility jamo.
bool isWideHangul(char16_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x115F) ||
           (c >= 0x3131 && c <= 0x318E) || (c >= 0xA960 && c <= 0xA97C);
}

// Vowel and final jamo that join the syllable before them; they stay in its range.
bool isJoiningJamo(char16_t c) {
    return (c >= 0x1160 && c <= 0x11FF) || (c >= 0xD7B0 && c <= 0xD7FF);
}

} // namespace

PictureHighlighter::PictureHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void PictureHighlighter::highlightBlock(const QString& text) {
    // A line without Hangul does not ask the face for a syllable's width: most pictures have none.
    const qsizetype firstHangul =
        std::find_if(text.begin(), text.end(), [](QChar c) { return isWideHangul(c.unicode()); }) -
        text.begin();
    if (firstHangul == text.size()) {
        return;
    }
    const qreal spacing = hangulSpacing();
    if (spacing == 0) {
        return;
    }
    QTextCharFormat widened;
    widened.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    widened.setFontLetterSpacing(spacing);
    for (qsizetype i = firstHangul; i < text.size();) {
        if (!isWideHangul(text.at(i).unicode())) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() &&
               (isWideHangul(text.at(i).unicode()) || isJoiningJamo(text.at(i).unicode()))) {
            ++i;
        }
        setFormat(int(start), int(i - start), widened);
    }
}

qreal PictureHighlighter::hangulSpacing() {
    const QFont font = document()->defaultFont();
    if (font != spacingFont_) {
        hangulSpacing_ = hangulWidening(font);
        spacingFont_ = font;
    }
    return hangulSpacing_;
}

qreal hangulWidening(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal twoColumns = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    const qreal syllable = metrics.horizontalAdvance(QChar(0xAC00));
    // Only a face that is meant to be dual-width and falls a little short is corrected.
    return std::abs(twoColumns - syllable) < twoColumns / 4 ? twoColumns - syllable : 0;
}

void layOutLeftToRight(QTextDocument& document) {
    QTextOption option = document.defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    document.setDefaultTextOption(option);
}

} // namespace kelmora::ui
