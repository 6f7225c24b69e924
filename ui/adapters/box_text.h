// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/text.h"

#include <QString>
#include <string_view>

namespace kelmora::ui {

// The output box's own text form. Its texts use CR LF between lines, as the text picture does;
// Qt's text document keeps paragraphs: CR LF is a paragraph break, a lone LF a line break within
// one.
// What the document would take for a line break (a lone CR, U+2028, U+2029, U+FDD0, U+FDD1) is
// held apart, so that every text reads back whole.
[[nodiscard]] QString toBoxText(std::string_view text);
[[nodiscard]] Text fromBoxText(const QString& rawText);
// Gives back the characters held apart, leaving paragraph and line breaks as they are: for
// text Qt takes out of the document itself, as a copy does.
[[nodiscard]] QString withHeldApartGivenBack(QString text);

} // namespace kelmora::ui
