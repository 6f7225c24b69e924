// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QStringView>

class QTextDocument;

namespace kelmora::ui {

// Whether any character of the text needs a shaper to be drawn right: joining or reordered
// letters, combining marks, joiners and selectors, characters outside the Basic Multilingual
// Plane. The rest (ASCII and Latin-1, CJK ideographs and punctuation, kana, Hangul syllables,
// full-width forms, box drawing and block elements) is drawn glyph for character at the glyph's
// own advance, which is what a picture's grid needs anyway.
[[nodiscard]] bool needsShaping(QStringView text);
// The same for the document positions from `from` up to `to`.
[[nodiscard]] bool needsShaping(const QTextDocument& document, int from, int to);

// The font as Qt draws it without shaping or kerning for the text above; Qt still shapes the
// scripts it cannot draw without. Qt opens a face once for each of the two: a font that is
// measured as well as drawn should be made without shaping from the start.
[[nodiscard]] QFont withoutShaping(QFont font);
[[nodiscard]] QFont withShaping(QFont font);

} // namespace kelmora::ui
