// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/frame_extents.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace kelmora::ui {

namespace {

// xcb replies are allocated with malloc and belong to the caller; this frees them on every return
// path.
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Null off X11 and when Qt gives no connection; each xcb call in this file is guarded by this
// check first.
xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr; // no X11 window manager to ask
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t internFrameExtentsAtom() {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return 0;
    }
    constexpr char kName[] = "_NET_FRAME_EXTENTS";
    // With only_if_exists 0 the server creates the atom if no client has named it yet, so any
    // reply carries a nonzero atom; a failed request gives a null reply and 0.
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName),
                              nullptr),
        &std::free);
    return reply ? reply->atom : 0;
}

} // namespace

// When the atom is 0 no filter is installed and read() returns nothing, so the destructor removes
// the filter only under the same test.
FrameExtents::FrameExtents(QWidget& window) : window_(window), atom_(internFrameExtentsAtom()) {
    if (atom_ != 0) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

FrameExtents::~FrameExtents() {
    if (atom_ != 0) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

std::optional<QMargins> FrameExtents::read() const {
    xcb_connection_t* connection = atom_ != 0 ? x11Connection() : nullptr;
    if (!connection || window_.internalWinId() == 0) {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window_.internalWinId());
    // Asks for up to four 32-bit cardinals from offset 0, without deleting the property.
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, id, atom_, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    // Anything but exactly four 32-bit values, 16 bytes, counts as not stated.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    std::uint32_t sides[4]; // left, right, top, bottom
    std::memcpy(sides, xcb_get_property_value(reply.get()), sizeof sides);
    // The property lists left, right, top, bottom; QMargins takes left, top, right, bottom: sides
    // {4, 4, 30, 4} become QMargins(4, 30, 4, 4).
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                    static_cast<int>(sides[1]), static_cast<int>(sides[3]));
}

QSize FrameExtents::outerSize() const {
    // The frame as the window manager states it, in device pixels: Qt's own frame margins are
    // each rounded to logical pixels and can lag behind a frame that changed on its own.
    if (const std::optional<QMargins> frame = read()) {
        // Example: an 800 x 600 client at scale 1.25 with sides 3, 3, 30, 3 gives 800 + 6 / 1.25 =
        // 804.8, rounded to 805, and 600 + 33 / 1.25 = 626.4, rounded to 626.
        const qreal scale = window_.devicePixelRatioF();
        const QSize client = window_.size();
        return {int(std::lround(client.width() + (frame->left() + frame->right()) / scale)),
                int(std::lround(client.height() + (frame->top() + frame->bottom()) / scale))};
    }
    // Without a stated frame, Qt's frame geometry, from the native window when one exists.
    const QWindow* native = window_.windowHandle();
    return native ? native->frameGeometry().size() : window_.frameGeometry().size();
}

QEvent::Type FrameExtents::frameChangedEvent() {
    // Registered on the first call only, so the poster and the window's event() compare against
    // the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool FrameExtents::nativeEventFilter(const QByteArray& eventType, void* message,
                                     qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client; masking it lets a sent PropertyNotify
    // count too.
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->atom == atom_ && window_.internalWinId() != 0 &&
        notify->window == window_.internalWinId()) {
        // Qt reads the new extents when it handles this event; act after that.
        QCoreApplication::postEvent(&window_, new QEvent(frameChangedEvent()));
    }
    // Never consumes the event, so Qt still handles it.
    return false;
}

} // namespace kelmora::ui
