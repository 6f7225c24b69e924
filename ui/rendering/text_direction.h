// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace kelmora::ui {

// Whether Qt's bidi algorithm would move any character of a left-to-right line from where it
// stands: a right-to-left letter, an Arabic digit, or an explicit embedding, override or
// isolate. Text without any of these is drawn in its own order, and a part of it looks the
// same as the start of the whole.
[[nodiscard]] bool reordersAnything(const QString& text);

// A picture cell as the output box holds it so that it keeps its column in a left-to-right line:
// a cell that would reorder stands in a first-strong isolate, which its neighbours see as one
// neutral character, while its own letters keep their own direction. Other cells, and texts
// that hold isolate marks of their own, stay as they are.
[[nodiscard]] QString isolatedCell(const QString& cell);

// The marks isolatedCell() adds. Zero width and invisible; they are no part of the picture.
inline constexpr QChar kFirstStrongIsolate{0x2068};
inline constexpr QChar kPopDirectionalIsolate{0x2069};

} // namespace kelmora::ui
