// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/native_frame_extents.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace kelmora::ui {

namespace {

// Frees the malloc'd xcb replies on every return path.
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// only_if_exists is 1, so this returns XCB_ATOM_NONE rather than creating the atom, as does a
// failed request; it is interned on every call, one round trip before the property read.
xcb_atom_t frameExtentsAtom(xcb_connection_t* connection) {
    constexpr char kName[] = "_NET_FRAME_EXTENTS";
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

std::optional<QMargins> nativeFrameExtents(const QWidget& window) {
    // Off X11, or before the window has a native id, there is nothing to ask.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || window.internalWinId() == 0) {
        return std::nullopt;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return std::nullopt;
    }
    const xcb_atom_t atom = frameExtentsAtom(connection);
    if (atom == xcb_atom_t{XCB_ATOM_NONE}) {
        return std::nullopt; // no client has named it, so no window manager has set it
    }
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, id, atom, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    // Only a reply of four 32-bit values, 16 bytes in all, is read; a missing property or one of
    // another type gives an empty value and ends here.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    std::uint32_t sides[4]; // left, right, top, bottom
    std::memcpy(sides, xcb_get_property_value(reply.get()), sizeof sides);
    // Reorders the property's left, right, top, bottom into QMargins' left, top, right, bottom:
    // {2, 2, 28, 2} becomes (2, 28, 2, 2).
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                    static_cast<int>(sides[1]), static_cast<int>(sides[3]));
}

} // namespace kelmora::ui
