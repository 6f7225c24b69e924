// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/conversion.h"
#include "core/layout.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Lives for one conversion and writes its picture into the output box. Appends are collected
// and go into the document in pieces of 64 Ki characters, laid out once when the picture is
// finished: 765 appends of a short unit cost about one write, and a long unit's picture is never
// held twice in full.
class BoxPictureSink final : public PictureSink {
public:
    explicit BoxPictureSink(MultiLineBox& box) : box_(box) {}

    void clear() override;
    void append(std::string_view text) override;
    // Ends the write: the picture in the box, or the line that says it was refused.
    void finish();

    // Whether the picture was refused for its size.
    [[nodiscard]] bool refused() const { return overflowed_; }

    // The most characters (UTF-16 code units) a picture may have. Past it the picture is refused
    // and the box holds one line that says so instead of a picture cut short: a picture of a
    // very long unit would take gigabytes and minutes to hold and lay out, and then crash the
    // tool.
    static constexpr qsizetype kCapacity = qsizetype{1} << 24;
    // That line.
    [[nodiscard]] static std::string pictureTooLargeNotice();

private:
    MultiLineBox::PictureWrite& write();
    [[nodiscard]] const QString& convertedOnce(std::string_view appended);

    MultiLineBox& box_;
    std::optional<MultiLineBox::PictureWrite> write_;
    // Appends not yet in the document, and how many characters are.
    QString pending_;
    qsizetype written_ = 0;
    // A conversion appends the same few texts (blank cell, unit, line end) hundreds of times.
    struct ConvertedText {
        std::string appended;
        QString converted;
    };
    std::vector<ConvertedText> converted_;
    bool holdsCellMarks_ = false; // a cell was put in isolate marks (see isolatedCell)
    bool overflowed_ = false;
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

// The outer size of the window, frame and caption included, measured once for one layout:
// asking the window manager for the frame is a round trip to the X server.
class MeasuredOuterSize final : public WindowSizeSource {
public:
    explicit MeasuredOuterSize(QSize outerSize) : outerSize_(outerSize) {}
    std::int32_t readWidth() override { return outerSize_.width(); }
    std::int32_t readHeight() override { return outerSize_.height(); }

private:
    QSize outerSize_;
};

} // namespace kelmora::ui
