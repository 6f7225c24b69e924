// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QMargins>
#include <QSize>
#include <cstdint>
#include <optional>

class QWidget;

namespace kelmora::ui {

// The frame an X11 window manager puts around the window, as it states it in the
// _NET_FRAME_EXTENTS property, sometimes only after the size change it belongs to (a maximised
// window losing its borders). The outer size changes then without a resize: a frame-changed
// event is posted to the window when it does.
class FrameExtents final : public QAbstractNativeEventFilter {
public:
    explicit FrameExtents(QWidget& window);
    ~FrameExtents() override;
    FrameExtents(const FrameExtents&) = delete;
    FrameExtents& operator=(const FrameExtents&) = delete;

    // The frame in device pixels: Qt's own frame margins are logical pixels, each side rounded
    // on its own, so at a fractional scale they cannot give the outer size to the device pixel.
    // Nothing while no window manager has said (not yet, or not on X11). One round trip.
    [[nodiscard]] std::optional<QMargins> read() const;

    // The outer size of the window, frame and caption included, in logical pixels.
    [[nodiscard]] QSize outerSize() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The event type posted to the window; handled after Qt has taken the new extents in.
    static QEvent::Type frameChangedEvent();

private:
    QWidget& window_;
    // Interned once: none on other platforms, or where the X server could not name it.
    std::uint32_t atom_ = 0;
};

} // namespace kelmora::ui
