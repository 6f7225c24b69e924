// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/start_geometry.h"

#include "ui/platform/frame_extents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace kelmora::ui {

namespace {

// Centred by the form's rule on the whole screen, each half truncated toward zero, where the
// window fits the area the desktop leaves to windows. Where it does not (a small screen at a high
// scale), it is made as large as fits and centred in that area, so that its title bar and every
// control can be reached.
struct StartPlace {
    QSize outerSize;
    QPoint topLeft;
};

StartPlace startPlace(QSize formSize) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return {formSize, {}};
    }
    const QRect available = screen->availableGeometry();
    if (available.width() >= formSize.width() && available.height() >= formSize.height()) {
        const QSize screenSize = screen->geometry().size();
        return {formSize,
                {(screenSize.width() - formSize.width()) / 2,
                 (screenSize.height() - formSize.height()) / 2}};
    }
    const QSize fitted = formSize.boundedTo(available.size());
    return {fitted, available.topLeft() + QPoint((available.width() - fitted.width()) / 2,
                                                 (available.height() - fitted.height()) / 2)};
}

// Every shown pixel of the window is backed by four bytes and painted at every resize: a window
// of 32,767 pixels square, which a script may ask for, would take 4 GB and seconds to paint. The
// window may be as large as an 8K screen, or as the whole desktop where that is larger, which is
// as large as it can be seen.
QSize largestSize() {
    constexpr QSize kLargestScreen(7680, 4320);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return kLargestScreen;
    }
    const qreal scale = screen->devicePixelRatio();
    const QSize desktop = screen->virtualSize();
    const QSize screenInLogical(int(kLargestScreen.width() / scale),
                                int(kLargestScreen.height() / scale));
    return screenInLogical.expandedTo(desktop);
}

// The logical length nearest to a device length: Qt rounds where a logical length gives no whole
// device length, which leaves the window within a device pixel of the length asked for.
int nearestLogicalLength(int device, qreal scale) {
    return qRound(device / scale);
}

} // namespace

StartGeometry::StartGeometry(QWidget& window, const FrameExtents& frame, QSize outerSize)
    : window_(window), frame_(frame) {
    const StartPlace place = startPlace(outerSize);
    outerSize_ = place.outerSize;
    startPlace_ = place.topLeft;
}

void StartGeometry::place() {
    window_.setMaximumSize(largestSize());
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
    const std::optional<QMargins> deviceFrame = frame_.read();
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
