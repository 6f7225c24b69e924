// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>

namespace kelmora::ui {

// The face and size in which the output box draws text pictures: every full-width character
// advances exactly two half-width columns, and both advances are whole pixels, so a line of 50
// cells in any two-column unit is as wide as 50 blank cells.
// At the size nearest the desktop's fixed-pitch font that keeps that grid and fits 100 columns
// in the box's start width.
[[nodiscard]] QFont pictureFont();
// The same for a desktop fixed-pitch font of the given pixel size.
[[nodiscard]] QFont pictureFontFor(int desktopPixels);

// Whether the face Qt loaded for the font is the one the family names, in any locale.
[[nodiscard]] bool isFaceNamed(const QFont& font, const QString& family);

} // namespace kelmora::ui
