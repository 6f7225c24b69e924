// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/application_icon.h"

#include "ui/platform/window_icon_pixels.h"

#include <QImage>
#include <QPixmap>

namespace kelmora::ui {

QIcon applicationIcon() {
    QIcon icon;
    for (const IconPixels& rendering : windowIconPixels()) {
        // Wraps the built-in pixels as they are; the pixmap makes its own copy.
        const QImage image(reinterpret_cast<const uchar*>(rendering.argb), rendering.size,
                           rendering.size, rendering.size * 4, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace kelmora::ui
