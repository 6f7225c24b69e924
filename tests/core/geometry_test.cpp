// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/geometry.h"
#include "tests/core/case_name.h"

#include <gtest/gtest.h>
#include <limits>

namespace kelmora {
namespace {

// extent and position are the expected results of clampExtent and clampPosition for the same input
// value.
struct ClampCase {
    const char* name;
    std::int32_t value;
    std::int32_t extent;
    std::int32_t position;
};

void PrintTo(const ClampCase& row, std::ostream* out) {
    testing::printCaseName(row, out);
}

class GeometryClampTest : public ::testing::TestWithParam<ClampCase> {};

// Per the table, clampExtent keeps results within 0..32627 and clampPosition within -32627..32627;
// values inside pass through unchanged.
TEST_P(GeometryClampTest, ClampsWidthsToZeroAndBothPositionsToTheLimit) {
    EXPECT_EQ(clampExtent(GetParam().value), GetParam().extent);
    EXPECT_EQ(clampPosition(GetParam().value), GetParam().position);
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Each bound is checked at the limit, one step past it and at the int32 extreme; int16_max, 32767,
// is still above 32627 and clamps too, while -1 stays -1 as a position but becomes 0 as an extent.
INSTANTIATE_TEST_SUITE_P(
    Values, GeometryClampTest,
    ::testing::Values(ClampCase{"int32_min", kMin, 0, -32627},
                      ClampCase{"one_below_the_lower_limit", -32628, 0, -32627},
                      ClampCase{"lower_limit", -32627, 0, -32627},
                      ClampCase{"minus_one", -1, 0, -1}, ClampCase{"zero", 0, 0, 0},
                      ClampCase{"start_width", 632, 632, 632},
                      ClampCase{"upper_limit", 32627, 32627, 32627},
                      ClampCase{"one_above_the_upper_limit", 32628, 32627, 32627},
                      ClampCase{"int16_max", 32767, 32627, 32627},
                      ClampCase{"int32_max", kMax, 32627, 32627}),
    testing::CaseName());

} // namespace
} // namespace kelmora
