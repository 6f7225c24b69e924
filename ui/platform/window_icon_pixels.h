// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <span>

namespace kelmora::ui {

// One square rendering of the application icon: premultiplied ARGB, 0xAARRGGBB, row by row.
struct IconPixels {
    int size;
    const std::uint32_t* argb;
};

// The window icon's renderings, turned into pixels when the tool is built.
[[nodiscard]] std::span<const IconPixels> windowIconPixels();

} // namespace kelmora::ui
