// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace kelmora::ui {

// The frame an X11 window manager has put around the window, in device pixels, as it states it
// in _NET_FRAME_EXTENTS. Qt's own frame margins are logical pixels, each side rounded on its own,
// so at a fractional scale they cannot give the outer size to the device pixel. Nothing while no
// window manager has said (not yet, or not on X11).
[[nodiscard]] std::optional<QMargins> nativeFrameExtents(const QWidget& window);

} // namespace kelmora::ui
