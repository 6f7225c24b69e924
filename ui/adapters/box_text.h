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
[[nodiscard]] QString toBoxText(std::string_view text);
[[nodiscard]] Text fromBoxText(const QString& rawText);

} // namespace kelmora::ui
