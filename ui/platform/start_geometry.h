// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <optional>

class QWidget;
class QWindow;

namespace kelmora::ui {

class FrameExtents;

// Puts the window at its start size, centred on the primary screen, and fits that size to the
// outer size once the window manager's frame is known.
class StartGeometry {
public:
    // The outer size the window should have at start, where the screen has room for it.
    StartGeometry(QWidget& window, const FrameExtents& frame, QSize outerSize);

    // Before the window is shown: the outer size as the client size, at the centred place, and
    // the largest size the window may take.
    void place();

    // Call after every show, move, resize and frame change. The form's outer size includes the
    // frame, which a window manager reports only once the window is mapped: then the client area
    // is shrunk by the frame, once. A window manager that frames the window keeps its client size
    // and puts the frame where the window was asked to be, or the client there; any other size
    // or place means someone (the user, a script, a window manager started late) changed the
    // window, and the fit is dropped for good.
    void fitOnce();

private:
    // The client size that gives the outer size, and the frame in logical pixels.
    struct ClientFit {
        QSize clientSize;
        QMargins frame;
    };
    [[nodiscard]] std::optional<ClientFit> clientFit(QWindow& native) const;

    QWidget& window_;
    const FrameExtents& frame_;
    QSize outerSize_;
    QPoint startPlace_;
    bool armed_ = true;
};

} // namespace kelmora::ui
