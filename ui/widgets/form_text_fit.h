// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSize>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace kelmora::ui {

// The form's boxes and button keep their sizes at any desktop font: where the desktop's font is
// too large for a control's own text (the hint, the caption), the control's font is made just
// small enough to show that text whole, and is left alone otherwise.
void capFontToHold(QWidget& widget, const QString& text, QSize room);

// The room for a line of text inside a single-line box: its frame and Qt's own margins off.
[[nodiscard]] QSize lineEditTextRoom(const QLineEdit& box);
// The room for the caption inside a push button, with the style's caption margin on each side.
[[nodiscard]] QSize pushButtonTextRoom(const QPushButton& button);

} // namespace kelmora::ui
