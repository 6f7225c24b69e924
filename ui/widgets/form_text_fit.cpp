// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/form_text_fit.h"

#include "ui/rendering/font_fit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace kelmora::ui {

namespace {

// QLineEdit's fixed margins around its text, inside the frame.
constexpr int kLineEditHorizontalMargin = 2;
constexpr int kLineEditVerticalMargin = 1;
// The smallest pixel size passed to fitPixelSize when a control's text is shrunk.
constexpr int kSmallestFormPixels = 6;

} // namespace

// Leaves the font alone when the text already fits. Otherwise it scales the current pixel size by
// the tighter of the two ratios of room to text, and fitPixelSize settles the size from that guess
// with the same fits test.
void capFontToHold(QWidget& widget, const QString& text, QSize room) {
    const auto fits = [&text, room](const QFont& font) {
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
    };
    QFont font = widget.font();
    if (fits(font)) {
        return;
    }
    const int pixels = QFontInfo(font).pixelSize();
    // At least one pixel, so empty text or a zero height cannot divide by zero below.
    const int wide = std::max(QFontMetrics(font).horizontalAdvance(text), 1);
    const int tall = std::max(QFontMetrics(font).height(), 1);
    // Example: a 20 px font whose text is 200 wide and 24 tall, in a room 150 by 30, gives
    // min(20*150/200, 20*30/24) = min(15, 25) = 15; integer division rounds down.
    const int guess = std::min(pixels * room.width() / wide, pixels * room.height() / tall);
    fitPixelSize(font, guess, kSmallestFormPixels, fits);
    widget.setFont(font);
}

QSize lineEditTextRoom(const QLineEdit& box) {
    // A box without a frame gives up no width to it.
    const int frame =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) : 0;
    const QMargins margins = box.textMargins();
    return {
        box.width() - 2 * (frame + kLineEditHorizontalMargin) - margins.left() - margins.right(),
        box.height() - 2 * (frame + kLineEditVerticalMargin) - margins.top() - margins.bottom()};
}

QSize pushButtonTextRoom(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    // Only the width loses the margins; the height stays that of the contents rectangle.
    return contents.size() - QSize(2 * margin, 0);
}

} // namespace kelmora::ui
