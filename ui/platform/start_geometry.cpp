// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/start_geometry.h"

#include "ui/platform/native_frame_extents.h"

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

// The logical length nearest to a device length: Qt rounds where a logical length gives no whole
// device length, which leaves the window within a device pixel of the length asked for.
int nearestLogicalLength(int device, qreal scale) {
    return qRound(device / scale);
}

} // namespace

StartGeometry::StartGeometry(QWidget& window, QSize outerSize)
    : window_(window), outerSize_(outerSize), startPlace_(centredPosition(outerSize)) {}

void StartGeometry::place() {
    window_.move(startPlace_);
    window_.resize(outerSize_);
}

void StartGeometry::fitOnce() {
    QWindow* native = window_.windowHandle();
    if (!armed_ || !window_.isVisible() || !native) {
        return;
    }
    if (window_.size() != outerSize_) {
        armed_ = false;
        return;
    }
    const std::optional<ClientFit> fit = clientFit(*native);
    if (!fit) {
        return; // a place is judged once the frame is known: framing may move the client
    }
    armed_ = false;
    const QPoint client = window_.geometry().topLeft();
    // On Wayland the compositor places windows and tells no client where: only the size counts.
    const bool placedByCompositor = QGuiApplication::platformName().startsWith(u"wayland");
    // At a fractional scale positions and frame widths are rounded to logical pixels each on its
    // own, so a place one logical pixel off is still the place asked for.
    const auto near = [](QPoint a, QPoint b) {
        return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
    };
    const bool atStartPlace =
        placedByCompositor || near(client, startPlace_) ||
        near(client, startPlace_ + QPoint(fit->frame.left(), fit->frame.top()));
    if (!atStartPlace || window_.windowState() != Qt::WindowNoState) {
        return;
    }
    window_.resize(fit->clientSize);
    // The frame's own place, not the client's: QWidget::move works the client's place out from
    // the frame it last heard of, which lags behind the frame the window manager has just
    // reported, and puts the frame a title bar too high. Qt asks for the frame's place as is.
    native->setFramePosition(startPlace_);
}

std::optional<StartGeometry::ClientFit> StartGeometry::clientFit(QWindow& native) const {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        // A compositor that decorates the window itself tells the client nothing: the client
        // stays at the outer size. Where the client draws its own frame, Qt knows it.
        const QMargins frame = native.frameMargins();
        if (frame.isNull()) {
            return std::nullopt;
        }
        return ClientFit{outerSize_.shrunkBy(frame), frame};
    }
    const std::optional<QMargins> deviceFrame = nativeFrameExtents(window_);
    if (!deviceFrame || deviceFrame->isNull()) {
        return std::nullopt; // the window manager has not said yet
    }
    // Worked out in device pixels and turned into logical ones once, at the end: Qt's logical
    // frame margins round a one-pixel border up to a whole logical pixel on each side.
    const qreal scale = native.devicePixelRatio();
    const QSize deviceClient = (outerSize_ * scale).shrunkBy(*deviceFrame);
    const auto logical = [scale](int device) { return nearestLogicalLength(device, scale); };
    return ClientFit{QSize(logical(deviceClient.width()), logical(deviceClient.height())),
                     QMargins(logical(deviceFrame->left()), logical(deviceFrame->top()),
                              logical(deviceFrame->right()), logical(deviceFrame->bottom()))};
}

} // namespace kelmora::ui
