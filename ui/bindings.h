// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/conversion.h"
#include "core/layout.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"
#include "ui/widgets/text_box.h"

#include <QString>
#include <QWidget>
#include <QWindow>

namespace kelmora::ui {

class CanvasPixelSource final : public PixelSource {
public:
    explicit CanvasPixelSource(const PreviewCanvas& canvas) : canvas_(canvas) {}
    Colour read(std::int32_t x, std::int32_t y) override { return canvas_.readPixel(x, y); }

private:
    const PreviewCanvas& canvas_;
};

// Lives for one conversion. The unit is read afresh for every ink cell, but while the box holds
// the very same text (Qt shares a string's data until it changes) its UTF-8 form is made once:
// a long unit would otherwise be converted and copied hundreds of times.
class BoxUnitSource final : public UnitSource {
public:
    explicit BoxUnitSource(SingleLineBox& box) : box_(box) {}
    const Text& read() override;

private:
    SingleLineBox& box_;
    QString lastRead_;
    Text lastReadUtf8_;
};

class BoxPictureSink final : public PictureSink {
public:
    explicit BoxPictureSink(MultiLineBox& box) : box_(box) {}
    void clear() override { box_.writeText(""); }
    void append(std::string_view text) override { box_.append(text); }

private:
    MultiLineBox& box_;
};

// Moves and sizes one control a single axis at a time, clamping each write.
class WidgetPlacer final : public BoxPlacer {
public:
    explicit WidgetPlacer(QWidget& widget) : widget_(widget) {}
    void setTop(std::int32_t top) override;
    void setWidth(std::int32_t width) override;
    void setHeight(std::int32_t height) override;

private:
    QWidget& widget_;
};

// The outer size of a top-level window, frame and caption included, read afresh each time.
class WindowOuterSize final : public WindowSizeSource {
public:
    explicit WindowOuterSize(const QWidget& window) : window_(window) {}
    std::int32_t readWidth() override { return outerSize().width(); }
    std::int32_t readHeight() override { return outerSize().height(); }

private:
    [[nodiscard]] QSize outerSize() const;

    const QWidget& window_;
};

} // namespace kelmora::ui
