// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace kelmora::ui {

// The faces, in order, that a pasted picture asks for: each draws a full-width character exactly
// as wide as two half-width ones, so the picture's columns survive in the destination. The
// output box's own face first, then those the common desktops ship, then the generic family.
[[nodiscard]] const QStringList& pictureHtmlFamilies();

// A piece of the output box's text as HTML that keeps it a picture where rich text is pasted:
// one preformatted block in the faces above, every run of spaces kept, no wrapping and no
// margins, lines left to right. Each right-to-left cell the box holds between isolate marks
// stands in an isolate of its own, and it and any other text those faces may draw off the grid
// (Hebrew, Arabic, Hangul, emoji, accented letters) sits in a box exactly as many columns wide
// as a terminal gives it, so the cells after it keep their columns. `selection` is the text as
// a text cursor selects it: paragraphs end in U+2029, and a selection may start or end inside
// an isolated cell.
[[nodiscard]] QString pictureHtml(const QString& selection);

} // namespace kelmora::ui
