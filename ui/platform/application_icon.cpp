// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/application_icon.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

namespace kelmora::ui {

QIcon applicationIcon() {
    // The build renders one PNG a size into the resources, named by its size. The window
    // manager's title bar, task switcher and task bar draw at most 64 pixels, and the platform
    // decodes every size it is given for the window, so the larger renderings stay for the
    // installed desktop icons.
    constexpr int kLargestWindowIcon = 64;
    QIcon icon;
    // Read as PNG by name: a file given to QIcon unnamed is probed by every image plugin Qt has,
    // each loaded for it. No name filter either: a wildcard brings in the regular expressions.
    QDirIterator files(QStringLiteral(":/kelmora/icons"));
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        bool named = false;
        const int size = file.completeBaseName().toInt(&named);
        if (named && size <= kLargestWindowIcon && file.suffix() == QLatin1String("png")) {
            icon.addPixmap(QPixmap::fromImage(QImage(file.filePath(), "PNG")));
        }
    }
    return icon;
}

} // namespace kelmora::ui
