// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The canvas's ink and a picture's ink as patterns of '#' (ink) and '.' (white), one line per
// row of the scan area, so that a picture is checked by reading it back rather than by
// converting the canvas a second time. Shared by the widget tests and the benchmarks, so it
// includes nothing of Qt Test.
#include "core/colour.h"
#include "core/conversion.h"
#include "ui/widgets/preview_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace kelmora::testing {

// How many pixels of a rectangle of the canvas are not white.
inline int inkPixels(const ui::PreviewCanvas& canvas, int columns, int rows, int left = 0,
                     int top = 0) {
    int ink = 0;
    for (int y = top; y < top + rows; ++y) {
        for (int x = left; x < left + columns; ++x) {
            ink += canvas.readPixel(x, y) != kWhite ? 1 : 0;
        }
    }
    return ink;
}

inline int scanAreaInk(const ui::PreviewCanvas& canvas) {
    return inkPixels(canvas, kScanColumns, kScanRows, 1, 1);
}

// The canvas's drawing area as its pixel reads answer them.
inline QImage canvasImage(const ui::PreviewCanvas& canvas) {
    const QSize size = canvas.drawingAreaSize();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const Colour c = canvas.readPixel(x, y);
            image.setPixel(x, y, qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        }
    }
    return image;
}

// What the preview of a text must look like, drawn by a plain painter on white: the face the
// tool ships with at 13 pixels, hinted and without smoothing, the text's cell at (1, 1).
inline QImage plainPreview(const QString& text, QSize area) {
    QFont face;
    face.setFamilies({QStringLiteral("WenQuanYi Micro Hei")});
    face.setPixelSize(13);
    face.setStyleStrategy(QFont::NoAntialias);
    face.setHintingPreference(QFont::PreferFullHinting);
    QImage image(area, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(face);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(1, 1 + QFontMetrics(face).ascent()), text);
    return image;
}

// The first pixel at which two images differ, or an empty string when they are the same.
inline QString firstDifference(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size()) {
        return QStringLiteral("the images differ in size");
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                return QStringLiteral("pixel (%1, %2)").arg(x).arg(y);
            }
        }
    }
    return {};
}

// The picture of a canvas without ink: 15 rows of 100 spaces, each ended by CR LF.
inline std::string blankPicture() {
    std::string picture;
    for (int row = 0; row < 15; ++row) {
        picture += std::string(100, ' ') + "\r\n";
    }
    return picture;
}

// Bytes as text, each one outside printable ASCII as \xNN, so that line breaks show.
inline QString escaped(std::string_view bytes) {
    QString shown;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        shown += value >= 0x20 && value < 0x7f
                     ? QString(QLatin1Char(byte))
                     : QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0'));
    }
    return shown;
}

// Columns 1 to 50 of rows 1 to 15 of the canvas: '#' where a pixel is not white.
inline QString canvasInk(const ui::PreviewCanvas& canvas) {
    QStringList rows;
    for (int y = 1; y <= kScanRows; ++y) {
        QString row;
        for (int x = 1; x <= kScanColumns; ++x) {
            row += canvas.readPixel(x, y) != kWhite ? u'#' : u'.';
        }
        rows += row;
    }
    return rows.join(u'\n');
}

// Reads a picture back into its pattern: each cell is either two spaces or the ink cell, 50 of
// them and CR LF make a row, 15 rows make the picture. Anything else comes back as a sentence
// that says where the picture stops being one. The ink cell must not be mistaken for two
// spaces: neither may begin the other.
inline QString pictureInk(std::string_view picture, std::string_view inkCell) {
    constexpr std::string_view blank = "  ";
    if (inkCell.empty() || inkCell.starts_with(blank) || blank.starts_with(inkCell)) {
        return QStringLiteral("an ink cell that cannot be told from two spaces");
    }
    const std::size_t size = picture.size();
    const auto where = [&](int row, int cell) {
        return QStringLiteral("row %1, cell %2 (byte %3): \"%4\"")
            .arg(row)
            .arg(cell)
            .arg(size - picture.size())
            .arg(escaped(picture.substr(0, 12)));
    };
    QStringList rows;
    for (int y = 1; y <= kScanRows; ++y) {
        QString row;
        for (int x = 1; x <= kScanColumns; ++x) {
            if (picture.starts_with(inkCell)) {
                row += u'#';
                picture.remove_prefix(inkCell.size());
            } else if (picture.starts_with(blank)) {
                row += u'.';
                picture.remove_prefix(blank.size());
            } else {
                return where(y, x) + QStringLiteral(" is neither two spaces nor the ink cell");
            }
        }
        if (!picture.starts_with("\r\n")) {
            return where(y, kScanColumns + 1) + QStringLiteral(" where CR LF ends the row");
        }
        picture.remove_prefix(2);
        rows += row;
    }
    if (!picture.empty()) {
        return where(kScanRows + 1, 1) + QStringLiteral(" after the last row");
    }
    return rows.join(u'\n');
}

} // namespace kelmora::testing
