// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace kelmora::app {

// While the application object is being made, Qt's messages are held back; if Qt gives up the
// user gets one line on stderr naming what failed (no display, a platform plugin that is
// missing or cannot be loaded) with Qt's own explanation on the same line, and exit status 255
// instead of an abort and a core file. Once released, held messages go to the previous handler.
class StartupMessages {
public:
    StartupMessages();
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    void release();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler previous_;
    bool released_ = false;
};

// Writes the one stderr line of a start that failed: "kelmora: cannot open the main window: "
// and the cause, with any line breaks in it folded into spaces.
void reportStartFailure(const QString& cause);

} // namespace kelmora::app
