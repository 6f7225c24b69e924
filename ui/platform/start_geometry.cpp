// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/start_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace kelmora::ui {

namespace {

// Centred by the form's rule: each half truncated toward zero, even when negative.
QPoint centredPosition(QSize outerSize) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : outerSize;
    return {(screenSize.width() - outerSize.width()) / 2,
            (screenSize.height() - outerSize.height()) / 2};
}

} // namespace

StartGeometry::StartGeometry(QWidget& window, QSize outerSize)
    : window_(window), outerSize_(outerSize), startPlace_(centredPosition(outerSize)) {}

void StartGeometry::place() {
    window_.move(startPlace_);
    window_.resize(outerSize_);
}

void StartGeometry::fitOnce() {
    if (!armed_ || !window_.isVisible() || !window_.windowHandle()) {
        return;
    }
    if (window_.size() != outerSize_) {
        armed_ = false;
        return;
    }
    const QMargins frame = window_.windowHandle()->frameMargins();
    if (frame.isNull()) {
        return; // a place is judged once the frame is known: framing may move the client
    }
    armed_ = false;
    const QPoint client = window_.geometry().topLeft();
    // On Wayland the compositor places windows and tells no client where: only the size counts.
    const bool placedByCompositor = QGuiApplication::platformName().startsWith(u"wayland");
    // At a fractional scale Qt rounds device positions and frame widths to logical pixels each
    // on its own, so a place one logical pixel off is still the place asked for.
    const auto near = [](QPoint a, QPoint b) {
        return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
    };
    const bool atStartPlace = placedByCompositor || near(client, startPlace_) ||
                              near(client, startPlace_ + QPoint(frame.left(), frame.top()));
    if (!atStartPlace || window_.windowState() != Qt::WindowNoState) {
        return;
    }
    window_.resize(outerSize_.shrunkBy(frame));
    window_.move(startPlace_);
}

} // namespace kelmora::ui
