// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds the conversion random canvases and unit texts and checks, on every input, the order of
// what it reads and writes and that the picture shows the canvas's ink: each canvas is made from
// an ink pattern chosen first, and the picture is read back into a pattern compared with it.
#include "core/conversion.h"
#include "core/text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace kelmora;

struct PixelRead {
    std::int32_t x;
    std::int32_t y;
};
struct UnitRead {};
struct Clear {};
struct Append {
    std::string text;
};
using Call = std::variant<PixelRead, UnitRead, Clear, Append>;

[[noreturn]] void fail(const char* what, std::size_t call) {
    std::fprintf(stderr, "conversion invariant broken at call %zu: %s\n", call, what);
    std::abort();
}

class Canvas final : public PixelSource {
public:
    Canvas(std::vector<Call>& calls, FuzzedDataProvider& data) : calls_(calls) {
        // The ink pattern comes first, then a colour that shows it: white for a blank pixel, and
        // for ink mostly black, now and then a near-white one, the unreadable value or any value
        // but white.
        for (std::size_t y = 0; y < kRows; ++y) {
            for (std::size_t x = 0; x < kColumns; ++x) {
                const bool ink = data.ConsumeIntegralInRange(0, 7) >= 3;
                ink_[y][x] = ink;
                colours_[y][x] = ink ? inkColour(data) : 0x00FFFFFF;
            }
        }
    }

    Colour read(std::int32_t x, std::int32_t y) override {
        calls_.push_back(PixelRead{x, y});
        if (x < 1 || y < 1 || x > kScanColumns || y > kScanRows) {
            return kUnreadablePixel;
        }
        return colours_[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
    }

    [[nodiscard]] bool ink(std::int32_t x, std::int32_t y) const {
        return ink_[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
    }

private:
    static constexpr auto kColumns = static_cast<std::size_t>(kScanColumns);
    static constexpr auto kRows = static_cast<std::size_t>(kScanRows);

    static Colour inkColour(FuzzedDataProvider& data) {
        switch (data.ConsumeIntegralInRange(0, 4)) {
        case 0:
            // One bit off white: one step below in a channel, or a top byte set.
            return 0x00FFFFFF ^ (1U << data.ConsumeIntegralInRange(0, 31));
        case 1:
            return 0xFFFFFFFF;
        case 2: {
            const auto colour = data.ConsumeIntegral<Colour>();
            return colour == 0x00FFFFFF ? 0 : colour;
        }
        default:
            return 0;
        }
    }

    std::vector<Call>& calls_;
    std::array<std::array<bool, kColumns>, kRows> ink_{};
    std::array<std::array<Colour, kColumns>, kRows> colours_{};
};

// Answers each read with the next of a few texts, so a cell that reused an earlier read shows.
class Units final : public UnitSource {
public:
    Units(std::vector<Call>& calls, FuzzedDataProvider& data) : calls_(calls) {
        const int count = data.ConsumeIntegralInRange(1, 3);
        for (int i = 0; i < count; ++i) {
            switch (data.ConsumeIntegralInRange(0, 4)) {
            case 0:
                answers_.emplace_back(std::nullopt);
                break;
            case 1:
                answers_.emplace_back(std::string());
                break;
            case 2:
                answers_.emplace_back(std::string(kHintText));
                break;
            default:
                answers_.emplace_back(data.ConsumeRandomLengthString(64));
                break;
            }
        }
    }

    const Text& read() override {
        calls_.push_back(UnitRead{});
        return answers_[reads_++ % answers_.size()];
    }

    [[nodiscard]] const Text& answer(std::size_t read) const {
        return answers_[read % answers_.size()];
    }
    // Whether every read gives the same ink cell, so that the picture can be read back.
    [[nodiscard]] bool oneInkCell() const { return answers_.size() == 1; }

private:
    std::vector<Call>& calls_;
    std::vector<Text> answers_;
    std::size_t reads_ = 0;
};

class Picture final : public PictureSink {
public:
    explicit Picture(std::vector<Call>& calls) : calls_(calls) {}
    void clear() override { calls_.push_back(Clear{}); }
    void append(std::string_view text) override { calls_.push_back(Append{std::string(text)}); }

private:
    std::vector<Call>& calls_;
};

// The cell an ink pixel must get for a unit read: "* " while the unit is the hint's six
// characters byte for byte, nothing for a missing unit, else the unit's bytes.
std::string inkCellFor(const Text& unit) {
    if (unit == std::string("输入基本单元")) {
        return "* ";
    }
    return unit.value_or(std::string());
}

// Walks the recorded calls in the one order the conversion may make them.
void checkOrder(const std::vector<Call>& calls, const Canvas& canvas, const Units& units) {
    std::size_t next = 0;
    const auto take = [&]() -> const Call& {
        if (next >= calls.size()) {
            fail("the conversion stopped early", next);
        }
        return calls[next++];
    };
    if (!std::holds_alternative<Clear>(take())) {
        fail("the first call is not the clear", 0);
    }
    std::size_t unitReads = 0;
    for (std::int32_t y = 1; y <= kScanRows; ++y) {
        for (std::int32_t x = 1; x <= kScanColumns; ++x) {
            const auto* read = std::get_if<PixelRead>(&take());
            if (!read || read->x != x || read->y != y) {
                fail("pixels are not read one by one, row by row", next - 1);
            }
            std::string cell = "  ";
            if (canvas.ink(x, y)) {
                if (!std::holds_alternative<UnitRead>(take())) {
                    fail("an ink cell did not read the unit right after its pixel", next - 1);
                }
                cell = inkCellFor(units.answer(unitReads++));
            }
            const auto* append = std::get_if<Append>(&take());
            if (!append) {
                fail("a cell was not appended right after its reads", next - 1);
            }
            if (append->text != cell) {
                fail(canvas.ink(x, y) ? "an ink cell is not the unit just read"
                                      : "a white pixel's cell is not two spaces",
                     next - 1);
            }
        }
        const auto* lineEnd = std::get_if<Append>(&take());
        if (!lineEnd || lineEnd->text != "\r\n") {
            fail("a row does not end with CR LF", next - 1);
        }
    }
    if (next != calls.size()) {
        fail("the conversion went on after the last row", next);
    }
}

// What the box holds once every append has taken effect.
std::string pictureText(const std::vector<Call>& calls) {
    std::string text;
    for (const Call& call : calls) {
        if (std::holds_alternative<Clear>(call)) {
            text.clear();
        } else if (const auto* append = std::get_if<Append>(&call)) {
            text += append->text;
        }
    }
    return text;
}

// Reads a picture drawn with one ink cell back into its ink pattern and compares it with the
// canvas's, which also holds the picture to 15 rows of 50 cells each ended by CR LF. Only for an
// ink cell that two spaces cannot be mistaken for: neither may begin the other.
void checkRoundTrip(std::string_view picture, std::string_view inkCell, const Canvas& canvas) {
    if (inkCell.empty() || inkCell.starts_with("  ") ||
        std::string_view("  ").starts_with(inkCell)) {
        return;
    }
    for (std::int32_t y = 1; y <= kScanRows; ++y) {
        for (std::int32_t x = 1; x <= kScanColumns; ++x) {
            bool ink = false;
            if (picture.starts_with(inkCell)) {
                ink = true;
                picture.remove_prefix(inkCell.size());
            } else if (picture.starts_with("  ")) {
                picture.remove_prefix(2);
            } else {
                fail("the picture read back holds a cell that is neither blank nor the unit", 0);
            }
            if (ink != canvas.ink(x, y)) {
                fail("the picture read back does not show the canvas's ink", 0);
            }
        }
        if (!picture.starts_with("\r\n")) {
            fail("the picture read back has a row without CR LF after 50 cells", 0);
        }
        picture.remove_prefix(2);
    }
    if (!picture.empty()) {
        fail("the picture read back goes on after 15 rows", 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    std::vector<Call> calls;
    Units units(calls, data);
    Canvas canvas(calls, data);
    Picture picture(calls);
    kelmora::convert(canvas, units, picture);
    checkOrder(calls, canvas, units);
    if (units.oneInkCell()) {
        checkRoundTrip(pictureText(calls), inkCellFor(units.answer(0)), canvas);
    }
    return 0;
}
