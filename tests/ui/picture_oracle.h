// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a conversion must give, worked out from the canvas's pixels alone. Shared by the widget
// tests and the benchmarks, so it includes nothing of Qt Test.
#include "core/colour.h"
#include "core/conversion.h"
#include "ui/widgets/preview_canvas.h"

#include <string>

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

// The picture the scan area of the canvas should give, cell for cell, with the given ink cell.
inline std::string expectedPicture(const ui::PreviewCanvas& canvas, const std::string& inkCell) {
    std::string picture;
    for (int y = 1; y <= kScanRows; ++y) {
        for (int x = 1; x <= kScanColumns; ++x) {
            picture += canvas.readPixel(x, y) == kWhite ? std::string(kBlankCell) : inkCell;
        }
        picture += kLineBreak;
    }
    return picture;
}

} // namespace kelmora::testing
