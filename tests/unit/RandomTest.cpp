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

// A range just over half of 2^32 is where a plain modulo would favour the
// lower values by a factor of two; the draws must split evenly.
TEST(Random, LargeRangesAreNotBiasedTowardSmallValues)
{
    const std::int32_t range = std::numeric_limits<std::int32_t>::max();
    int lowerHalf = 0;
    const int count = 100000;
    for (const std::int32_t draw : Draws(5, range, count))
        lowerHalf += draw < range / 2 ? 1 : 0;
    EXPECT_NEAR(lowerHalf, count / 2, 1000);
}

TEST(Random, RandomizeSeedsDifferentlyEachTime)
{
    Randomize();
    const std::uint64_t first = RandSeed;
    Randomize();
    EXPECT_NE(RandSeed, first);
}

}  // namespace
