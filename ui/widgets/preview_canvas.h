// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/colour.h"

#include <QFont>
#include <QFrame>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelmora::ui {

// The small drawing surface the typed text is previewed on and the conversion scans. It keeps
// what it shows in an image at its logical pixel size, so repaints, minimising and HiDPI scaling
// never change what a pixel read answers.
class PreviewCanvas final : public QFrame {
    Q_OBJECT

public:
    // The drawing area follows from the size, which stays; paper is the blank canvas's colour,
    // ink the text's.
    PreviewCanvas(QSize size, Colour paper, Colour ink, QWidget* parent = nullptr);

    void clear();
    // The top-left corner of the first character's cell lands on (x, y); only glyph pixels
    // change, one line, cut at the edges of the drawing area.
    void drawTextAt(std::int32_t x, std::int32_t y, std::string_view text);
    // 0x00BBGGRR, or kUnreadablePixel for a point outside the drawing area.
    [[nodiscard]] Colour readPixel(std::int32_t x, std::int32_t y) const;

    [[nodiscard]] QSize drawingAreaSize() const { return shown_.size(); }
    // Where the drawing area lies in the canvas's own coordinates.
    [[nodiscard]] QRect drawingArea() const;
    // Loaded at the first use: the canvas is blank until something is typed.
    [[nodiscard]] const QFont& canvasFont() const;
    // What the canvas shows, as text: what was drawn since it was last cleared, as far as it
    // fits the drawing area; empty while it is blank.
    [[nodiscard]] QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setDrawnText(const QString& text);

    Colour background_;
    Colour textColour_;
    mutable std::optional<QFont> font_;
    QImage shown_;
    // The beginning of what was drawn since the last clear; cut to the drawing area only when
    // asked, so that typing pays for no measuring that nothing reads.
    QString drawnText_;
};

// The preview's own face at a fixed pixel size, hinted and unsmoothed: the picture depends on the
// typed text alone, not on the desktop's font, scale or font settings.
[[nodiscard]] QFont previewFont();

} // namespace kelmora::ui
