// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/bindings.h"

#include "core/geometry.h"
#include "ui/platform/native_frame_extents.h"

#include <QWindow>
#include <cmath>

namespace kelmora::ui {

const Text& BoxUnitSource::read() {
    const QString current = box_.text();
    // The same buffer is the same text: the box cannot change a string that is shared with
    // lastRead_ without detaching it.
    if (current.isEmpty() || current.constData() != lastRead_.constData()) {
        lastReadUtf8_ = box_.readText();
        lastRead_ = current;
    }
    return lastReadUtf8_;
}

void WidgetPlacer::setTop(std::int32_t top) {
    widget_.move(widget_.x(), clampPosition(top));
}

void WidgetPlacer::setWidth(std::int32_t width) {
    widget_.resize(clampExtent(width), widget_.height());
}

void WidgetPlacer::setHeight(std::int32_t height) {
    widget_.resize(widget_.width(), clampExtent(height));
}

QSize WindowOuterSize::outerSize() const {
    // The frame as the window manager states it, in device pixels: Qt's own frame margins are
    // each rounded to logical pixels and can lag behind a frame that changed on its own.
    if (const std::optional<QMargins> frame = nativeFrameExtents(window_)) {
        const qreal scale = window_.devicePixelRatioF();
        const QSize client = window_.size();
        return {int(std::lround(client.width() + (frame->left() + frame->right()) / scale)),
                int(std::lround(client.height() + (frame->top() + frame->bottom()) / scale))};
    }
    const QWindow* native = window_.windowHandle();
    return native ? native->frameGeometry().size() : window_.frameGeometry().size();
}

} // namespace kelmora::ui
