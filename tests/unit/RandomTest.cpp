// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/System.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

std::vector<std::int32_t> Draws(std::uint64_t seed, std::int32_t range, int count)
{
    RandSeed = seed;
    std::vector<std::int32_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(Random(range));
    return draws;
}

TEST(Random, TheSameSeedReplaysTheSameDraws)
{
    EXPECT_EQ(Draws(42, 9989, 100), Draws(42, 9989, 100));
    EXPECT_NE(Draws(42, 9989, 100), Draws(43, 9989, 100));
}

TEST(Random, DrawsStayInsideTheirRange)
{
    for (const std::int32_t range : {1, 2, 5, 8, 9989, std::numeric_limits<std::int32_t>::max()}) {
        for (const std::int32_t draw : Draws(7, range, 20000)) {
            ASSERT_GE(draw, 0) << "range " << range;
            ASSERT_LT(draw, range) << "range " << range;
        }
    }
}

TEST(Random, AnEmptyRangeGivesZeroAndDrawsNothing)
{
    for (const std::int32_t range : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        RandSeed = 99;
        EXPECT_EQ(Random(range), 0);
        EXPECT_EQ(RandSeed, 99U);
    }
}

// A range where a plain modulo of the generator's 32-bit output would be
// plainly biased: 3 * 2^29 leaves a remainder of 2^30 from 2^32, so the
// values below 2^30 would come three times in eight draws instead of two
// in three (75 % against 66.7 %).
TEST(Random, LargeRangesAreNotBiasedTowardSmallValues)
{
    const std::int32_t range = 3 << 29;
    const std::int32_t favouredByModulo = 1 << 30;
    int below = 0;
    const int count = 60000;
    for (const std::int32_t draw : Draws(5, range, count))
        below += draw < favouredByModulo ? 1 : 0;
    EXPECT_NEAR(below, count * 2 / 3, 600) << "a modulo would give about " << count * 3 / 4;
}

TEST(Random, RandomizeSeedsDifferentlyEachTime)
{
    Randomize();
    const std::uint64_t first = RandSeed;
    Randomize();
    EXPECT_NE(RandSeed, first);
}

}  // namespace
