// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/conversion.h"
#include "tests/core/case_name.h"
#include "tests/core/recording_fakes.h"

#include <algorithm>
#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string_view>

namespace kelmora {
namespace {

using testing::CallLog;
using testing::GridPixelSource;
using testing::RecordingPictureSink;
using testing::ScriptedUnitSource;
using namespace std::string_literals;

// Any colour other than kWhite would count as ink, since convert blanks only an exact kWhite; kInk
// is simply the colour the shape is drawn in.
constexpr Colour kInk = kBlack;

// An asymmetric shape, so that swapping rows and columns or shifting the scan shows. Ink also
// lies just outside the scan area (row 0, column 0, column 51, row 16), which must never count.
void drawShape(GridPixelSource& canvas) {
    // Both ends of row 1 and of row 15 are inked, so an off-by-one at either end of either loop
    // changes a corner cell.
    canvas.set(1, 1, kInk);
    canvas.set(50, 1, kInk);
    // (3,2) lies off the diagonal: a scan with x and y swapped would put this ink at column 2 of
    // row 3 instead.
    canvas.set(3, 2, kInk);
    canvas.set(2, 15, kInk);
    canvas.set(50, 15, kInk);
    // Eleven consecutive ink cells in row 7, columns 10 to 20, so runs of ink appends are covered,
    // not just single cells.
    for (int x = 10; x <= 20; ++x) {
        canvas.set(x, 7, kInk);
    }
    // This column uses a colour other than kInk, yet kShapeCells shows it as '#' in rows 3 to 9,
    // because any non-white colour is ink.
    for (int y = 3; y <= 9; ++y) {
        canvas.set(40, y, 0x00808080);
    }
    // These four points sit one step outside the scan area on each side; convert's loops run 1..50
    // and 1..15, so they are never read and never drawn.
    canvas.set(0, 4, kInk);
    canvas.set(5, 0, kInk);
    canvas.set(51, 5, kInk);
    canvas.set(6, 16, kInk);
}

// The shape's scan area written out by hand: '#' an ink cell, '.' a blank one.
constexpr std::array<std::string_view, 15> kShapeCells = {
    "#................................................#",
    "..#...............................................",
    ".......................................#..........",
    ".......................................#..........",
    ".......................................#..........",
    ".......................................#..........",
    ".........###########...................#..........",
    ".......................................#..........",
    ".......................................#..........",
    "..................................................",
    "..................................................",
    "..................................................",
    "..................................................",
    "..................................................",
    ".#...............................................#",
};

// Turns the 1-based scan coordinates into 0-based indices into kShapeCells; at() throws rather
// than reading past a row if a caller asks outside 50 by 15.
bool isInk(int x, int y) {
    return kShapeCells.at(static_cast<std::size_t>(y - 1)).at(static_cast<std::size_t>(x - 1)) ==
           '#';
}

// The shape's picture: two spaces for '.', the ink cell for '#', CR LF after each row.
std::string shapePicture(const std::string& inkCell) {
    // Builds the expected text independently of convert; each '#' costs the ink cell's own byte
    // length, so a multibyte unit widens its row.
    std::string picture;
    for (const std::string_view row : kShapeCells) {
        for (const char cell : row) {
            picture += cell == '#' ? inkCell : "  "s;
        }
        picture += "\r\n";
    }
    return picture;
}

// Splits on CR LF and drops the separators; a trailing CR LF ends the loop without adding an empty
// last line, so 15 rows each ending in CR LF give exactly 15 lines.
std::vector<std::string> splitLines(const std::string& picture) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < picture.size()) {
        const std::size_t end = picture.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(picture.substr(start));
            break;
        }
        lines.push_back(picture.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// unit is what the box holds; inkCell is the text convert is expected to write for each ink pixel.
struct UnitCase {
    const char* name;
    Text unit;
    std::string inkCell;
};

void PrintTo(const UnitCase& row, std::ostream* out) {
    testing::printCaseName(row, out);
}

class ConversionUnitTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(ConversionUnitTest, WritesTheInkCellForEveryInkPixelAndTwoSpacesForWhite) {
    const UnitCase& c = GetParam();
    CallLog log;
    GridPixelSource canvas(log);
    drawShape(canvas);
    // With a single scripted answer, every unit read returns the same text.
    ScriptedUnitSource unit(log, {c.unit});
    // The sink starts with stale text, so the expected picture matches only if convert clears the
    // sink before its first append.
    RecordingPictureSink picture(log, "old sample text\r\n");

    convert(canvas, unit, picture);

    EXPECT_EQ(picture.text(), shapePicture(c.inkCell));

    // A unit holding CR LF would make splitLines see extra rows, so the per-row length check below
    // runs only for units without one.
    if (c.inkCell.find("\r\n") != std::string::npos) {
        return; // such a unit breaks lines inside the picture by design
    }
    const std::vector<std::string> lines = splitLines(picture.text());
    ASSERT_EQ(lines.size(), 15U);
    EXPECT_TRUE(picture.text().ends_with("\r\n"));
    for (int y = 1; y <= 15; ++y) {
        const auto ink = static_cast<std::size_t>(
            std::ranges::count(kShapeCells.at(static_cast<std::size_t>(y - 1)), '#'));
        // Worked example for "@@" in row 1: 2 ink cells and 48 white ones give 2*48 + 2*2 = 100
        // bytes; the +2 on each side accounts for the CR LF that splitLines removed.
        const std::size_t white = 50 - ink;
        EXPECT_EQ(lines.at(static_cast<std::size_t>(y - 1)).size() + 2,
                  2 * white + c.inkCell.size() * ink + 2)
            << "row " << y;
    }
}

// A unit equal to kHintText writes kDefaultUnit, but one extra trailing space makes it a different
// text that is written as is; a missing unit writes nothing, the same as an empty one.
INSTANTIATE_TEST_SUITE_P(
    Units, ConversionUnitTest,
    ::testing::Values(UnitCase{"hint", std::string(kHintText), "* "},
                      UnitCase{"one_ascii_character", "#"s, "#"},
                      UnitCase{"two_ascii_characters", "@@"s, "@@"},
                      UnitCase{"one_chinese_character", "中"s, "中"},
                      UnitCase{"chinese_and_latin", "国x"s, "国x"}, UnitCase{"empty", ""s, ""},
                      UnitCase{"missing", std::nullopt, ""}, UnitCase{"spaces_only", "   "s, "   "},
                      UnitCase{"hint_with_trailing_space", std::string(kHintText) + " ",
                               std::string(kHintText) + " "},
                      UnitCase{"line_break_inside", "a\r\nb"s, "a\r\nb"}),
    testing::CaseName());

// The observable contract: clear first, then per pixel the colour read, the unit read only for
// ink, and the cell appended before the next read; a line break after each row of 50.
TEST(Conversion, ReadsAndAppendsInPictureOrder) {
    CallLog log;
    GridPixelSource canvas(log);
    drawShape(canvas);
    ScriptedUnitSource unit(log, {"#"s});
    RecordingPictureSink picture(log);

    convert(canvas, unit, picture);

    // Built from kShapeCells, not from convert: clear, then for each of the 750 pixels its read,
    // and for ink the unit read before the append; a blank logs as "append " followed by its two
    // spaces.
    CallLog expected{"clear"};
    for (int y = 1; y <= 15; ++y) {
        for (int x = 1; x <= 50; ++x) {
            expected.push_back("pixel " + std::to_string(x) + "," + std::to_string(y));
            if (!isInk(x, y)) {
                expected.push_back("append   ");
            } else {
                expected.push_back("unit");
                expected.push_back("append #");
            }
        }
        // The row break comes after column 50 and before the next row's first pixel read.
        expected.push_back("append \r\n");
    }
    EXPECT_EQ(log, expected);
}

// onRead runs inside each pixel read, before convert appends that pixel's cell, so the sink must
// already hold every earlier cell and row break; a convert that buffered cells and appended them
// later would fail at the second read.
TEST(Conversion, EachCellIsInTheSinkBeforeTheNextPixelIsRead) {
    CallLog log;
    GridPixelSource canvas(log);
    drawShape(canvas);
    ScriptedUnitSource unit(log, {"中"s});
    // The "sample" text is removed by clear before the first read, which is why the expected
    // length starts at 0.
    RecordingPictureSink picture(log, "sample");
    std::size_t expectedLength = 0;
    int readsChecked = 0;
    canvas.onRead = [&](std::int32_t x, std::int32_t y) {
        EXPECT_EQ(picture.text().size(), expectedLength) << "at pixel " << x << "," << y;
        expectedLength += isInk(x, y) ? std::string("中").size() : 2;
        // At column 50 the row's CR LF follows this cell, so it is counted now, ready for the next
        // row's first read.
        if (x == 50) {
            expectedLength += 2;
        }
        ++readsChecked;
    };

    convert(canvas, unit, picture);

    // 50 columns by 15 rows gives 750 reads, each checked; the final size also covers the last
    // row's break.
    EXPECT_EQ(readsChecked, 750);
    EXPECT_EQ(picture.text().size(), expectedLength);
}

// The whole canvas is ink, so convert must read the unit once for each of the 750 cells; a cached
// first answer would give a row of "a".
TEST(Conversion, ReadsTheUnitAfreshForEveryInkCell) {
    CallLog log;
    GridPixelSource canvas(log, kInk);
    ScriptedUnitSource unit(log, {"a"s, "b"s, std::string(kHintText), std::nullopt, ""s, "中"s});
    RecordingPictureSink picture(log);

    convert(canvas, unit, picture);

    EXPECT_EQ(unit.reads(), 750U);
    // The first row shows each answer in turn; the last answer repeats from then on.
    std::string firstRow = "ab* 中";
    for (int x = 7; x <= 50; ++x) {
        firstRow += "中";
    }
    EXPECT_EQ(splitLines(picture.text()).at(0), firstRow);
}

// colour fills the whole canvas; blank says whether every cell should come out as two spaces.
struct PixelCase {
    const char* name;
    Colour colour;
    bool blank;
};

void PrintTo(const PixelCase& row, std::ostream* out) {
    testing::printCaseName(row, out);
}

class ConversionPixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ConversionPixelTest, OnlyExactWhiteIsBlank) {
    CallLog log;
    GridPixelSource canvas(log, GetParam().colour);
    ScriptedUnitSource unit(log, {std::string(kHintText)});
    RecordingPictureSink picture(log);

    convert(canvas, unit, picture);

    std::string row;
    for (int x = 1; x <= 50; ++x) {
        row += GetParam().blank ? "  " : "* ";
    }
    std::string expected;
    for (int y = 1; y <= 15; ++y) {
        expected += row + "\r\n";
    }
    EXPECT_EQ(picture.text(), expected);
    // 15 rows of 50 two-byte cells plus 2 bytes of CR LF give 15 * 102 = 1530; blank and "* "
    // cells are both two bytes, so the size is the same in every row.
    EXPECT_EQ(picture.text().size(), 1530U);
    // Blank cells never read the unit, so a white canvas reads it 0 times and any other colour 750
    // times.
    EXPECT_EQ(unit.reads(), GetParam().blank ? 0U : 750U);
}

// Only the value named white is blank; one step below it in a single channel, the value named
// unreadable, and white with a nonzero top byte all count as ink.
INSTANTIATE_TEST_SUITE_P(Colours, ConversionPixelTest,
                         ::testing::Values(PixelCase{"white", 0x00FFFFFF, true},
                                           PixelCase{"black", 0x00000000, false},
                                           PixelCase{"red_one_step_below", 0x00FFFFFE, false},
                                           PixelCase{"green_one_step_below", 0x00FFFEFF, false},
                                           PixelCase{"blue_one_step_below", 0x00FEFFFF, false},
                                           PixelCase{"antialiased_grey", 0x00C8C8C8, false},
                                           PixelCase{"unreadable", 0xFFFFFFFF, false},
                                           PixelCase{"white_with_top_byte", 0x01FFFFFF, false}),
                         testing::CaseName());

// convert clears the sink before writing, so a second run replaces the picture; without the clear
// the text would double to 3060 bytes.
TEST(Conversion, ConvertingTwiceGivesThePictureOnce) {
    CallLog log;
    GridPixelSource canvas(log);
    drawShape(canvas);
    ScriptedUnitSource unit(log, {"* "s});
    RecordingPictureSink picture(log);

    convert(canvas, unit, picture);
    const std::string first = picture.text();
    convert(canvas, unit, picture);

    EXPECT_EQ(picture.text(), first);
    EXPECT_EQ(picture.text().size(), 1530U);
}

} // namespace
} // namespace kelmora
