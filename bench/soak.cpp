// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// 1,000 conversions in a row through the real window, with the event loop turning between them
// as it would for a user pressing the button; prints resident memory after the 10th and the last.
#include "bench/bench_support.h"
#include "ui/main_window.h"
#include "ui/picture_actions.h"
#include "ui/widgets/single_line_box.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

using kelmora::bench::statusKibibytes;

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    kelmora::ui::MainWindow window;
    window.start();
    window.inputBox().setText(QStringLiteral("Hi中国"));
    window.unitBox().writeText("xx");

    constexpr int kConversions = 1000;
    long afterTenth = 0;
    for (int i = 1; i <= kConversions; ++i) {
        window.pictureActions().convert();
        QCoreApplication::processEvents();
        if (i == 10) {
            afterTenth = statusKibibytes("VmRSS");
        }
    }
    const long afterLast = statusKibibytes("VmRSS");
    std::printf("soak rss after 10: %ld KiB, after %d: %ld KiB, growth %+ld KiB (goal <= 1024)\n",
                afterTenth, kConversions, afterLast, afterLast - afterTenth);
    return 0;
}
