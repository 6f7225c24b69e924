// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What every benchmark program needs around the real window: an exposed window, paints that
// really happen and are counted, and the process's own memory figures.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <fstream>
#include <string>

namespace kelmora::bench {

// Shows the window and turns the event loop until the platform has exposed it: a widget of a
// window that is not exposed takes no paint, and a repaint() of it does nothing.
inline bool showExposed(QWidget& window) {
    window.show();
    for (int turn = 0; turn < 1000; ++turn) {
        QCoreApplication::processEvents();
        if (window.windowHandle() && window.windowHandle()->isExposed()) {
            QCoreApplication::processEvents();
            return true;
        }
    }
    return false;
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~PaintCounter() override { widget_.removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    [[nodiscard]] long count() const { return count_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::Paint) {
            ++count_;
        }
        return false;
    }

private:
    QWidget& widget_;
    long count_ = 0;
};

// Delivers the posted events (Qt schedules a repaint there), then paints the widget at once:
// where a deferred layout is paid.
inline void paintNow(QWidget& widget) {
    QCoreApplication::sendPostedEvents();
    widget.repaint();
}

// A figure of /proc/self/status in KiB (VmRSS, VmHWM), or -1.
inline long statusKibibytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

} // namespace kelmora::bench
