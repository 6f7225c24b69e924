// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/rendering/picture_font.h"

#include "core/conversion.h"
#include "ui/rendering/font_fit.h"
#include "ui/rendering/text_shaping.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace kelmora::ui {

namespace {

// A dual-width face: Latin at half an em; CJK ideographs, Hangul, punctuation, kana and
// full-width forms at a whole em. Its file also holds the face Debian's font configuration falls
// back to for Chinese, which the form's own texts already open.
const QString kPictureFamily = QStringLiteral("WenQuanYi Zen Hei Mono");

// A text picture line is 50 cells of two columns. At the start size the box is a little over
// 600 pixels wide inside; a line should fit there rather than wrap.
constexpr int kPictureColumns = 2 * kScanColumns;
constexpr int kPictureWidthBudget = 600;
constexpr int kSmallestPictureFontPixels = 6;

// Full-width characters of each script the face must keep at two columns, the hint's included.
const QString kFullWidthSamples = QStringLiteral("中输入基本单元，。「あアＷ０");

// The face's advances are design widths scaled to the size and rounded to 1/64 pixel, so a
// size can leave a cell a fraction off; only sizes measured whole and exact are taken.
bool isTrueGrid(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal column = metrics.horizontalAdvance(QLatin1Char(' '));
    // A line of spaces is as wide as its columns once a column is whole: nothing to shape.
    if (column <= 0 || column != std::floor(column) ||
        kPictureColumns * column > kPictureWidthBudget ||
        metrics.horizontalAdvance(QStringLiteral("* ")) != 2 * column) {
        return false;
    }
    return std::all_of(kFullWidthSamples.begin(), kFullWidthSamples.end(), [&](QChar character) {
        return metrics.horizontalAdvance(character) == 2 * column;
    });
}

// Without the dual-width face: the desktop's fixed-pitch face, CJK from a matching fallback.
QFont fixedPitchFallback() {
    QFont font = withoutShaping(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Name the face the alias resolves to: a family list would not resolve "monospace" itself.
    font.setFamilies(
        QStringList{QFontInfo(font).family(), QStringLiteral("WenQuanYi Micro Hei Mono")});
    const QString line(kPictureColumns, QLatin1Char(' '));
    const int pixelSize = QFontInfo(font).pixelSize();
    const int width = std::max(QFontMetrics(font).horizontalAdvance(line), 1);
    if (width <= kPictureWidthBudget) {
        return font;
    }
    fitPixelSize(font, pixelSize * kPictureWidthBudget / width, kSmallestPictureFontPixels,
                 [&line](const QFont& candidate) {
                     return QFontMetrics(candidate).horizontalAdvance(line) <= kPictureWidthBudget;
                 });
    return font;
}

} // namespace

QFont pictureFontFor(int desktopPixels) {
    // A picture's rows are mostly characters a shaper gives back as they are: the box shapes
    // only the texts that need it, with another copy of the font.
    QFont font = withoutShaping(QFont());
    // One family only: Qt opens every face a list names as soon as the font is used.
    font.setFamilies(QStringList{kPictureFamily});
    // Full hinting rounds every advance to whole pixels: at an even size a Latin column is half
    // of a CJK cell exactly. Unhinted advances keep 1/64-pixel errors at most sizes, which drift
    // over 50 cells.
    font.setHintingPreference(QFont::PreferFullHinting);
    const int largest = 2 * kPictureWidthBudget / kPictureColumns;
    const int wanted = std::clamp(desktopPixels, kSmallestPictureFontPixels, largest);
    font.setPixelSize(wanted);
    if (!isFaceNamed(font, kPictureFamily)) {
        return fixedPitchFallback(); // not installed: something else stood in for it
    }
    // The true grid nearest the desktop's size that lets 100 columns fit, the smaller on a tie.
    for (int distance = 0; distance <= largest; ++distance) {
        for (const int pixels : {wanted - distance, wanted + distance}) {
            if (pixels < kSmallestPictureFontPixels || pixels > largest) {
                continue;
            }
            font.setPixelSize(pixels);
            if (isTrueGrid(font)) {
                return font;
            }
        }
    }
    return fixedPitchFallback();
}

// QFontInfo gives a face's name in the desktop's language (文泉驿等宽正黑 in a Chinese locale);
// the raw font keeps the name that was asked for when that name found the face, and a
// stand-in's name otherwise.
bool isFaceNamed(const QFont& font, const QString& family) {
    return QRawFont::fromFont(font).familyName() == family;
}

QFont pictureFont() {
    // The desktop's monospace size from its point size and the screen's font resolution, as Qt
    // turns one into the other: resolving the face would load a font file to learn a number.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (fixed.pixelSize() > 0) {
        return pictureFontFor(fixed.pixelSize());
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
    return pictureFontFor(qRound(fixed.pointSizeF() * dpi / 72.0));
}

} // namespace kelmora::ui
