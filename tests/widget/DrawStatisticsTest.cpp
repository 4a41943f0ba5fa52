// SPDX-License-Identifier: GPL-3.0-or-later
// The draws over many exercises from fixed seeds. The chi-square bounds sit
// at a p-value near 1e-6: fixed seeds never come near them by chance, while
// a draw that favours some values (a modulo over a range that is not a
// power of two, a redraw that skews the colors) lands far beyond.
#include "TestFacts.h"
#include "exercise/NewExercise.h"
#include "support/ProgramFixture.h"

#include <array>
#include <map>
#include <set>

namespace {

template <std::size_t N>
double ChiSquare(const std::array<int, N>& counts, double expectedEach)
{
    double sum = 0;
    for (const int count : counts)
        sum += (count - expectedEach) * (count - expectedEach) / expectedEach;
    return sum;
}

class DrawStatisticsTest : public WindowTest {};

TEST_F(DrawStatisticsTest, NumbersRulesAndColorsAreUniformAndWellFormed)
{
    constexpr int exercisesPerSeed = 6000;
    constexpr int seeds = 3;
    constexpr int buckets = 100;  // of the 9989 numbers, by value
    std::array<int, 8> rows{};
    std::array<int, 60> triples{};
    std::array<int, buckets> numberBuckets{};
    int lowest = 10000, highest = 0;
    std::map<std::pair<int, int>, int> rowOf;
    for (std::size_t row = 0; row < divisorPairs.size(); ++row)
        rowOf[{divisorPairs[row].divisor1, divisorPairs[row].divisor2}] = static_cast<int>(row);

    for (int seed = 1; seed <= seeds; ++seed) {
        RandSeed = static_cast<std::uint64_t>(seed) * 7919U;
        for (int exercise = 0; exercise < exercisesPerSeed; ++exercise) {
            fm->debutClick(fm->debut);
            std::set<std::int32_t> distinct;
            for (const TEdit* cell : numberCells) {
                const std::int32_t n = cell->Tag();
                ASSERT_GE(n, facts::numbers::least);
                ASSERT_LE(n, facts::numbers::most);
                distinct.insert(n);
                lowest = std::min(lowest, n);
                highest = std::max(highest, n);
                ++numberBuckets[static_cast<std::size_t>((n - facts::numbers::least) * buckets /
                                                         (facts::numbers::most - facts::numbers::least + 1))];
            }
            ASSERT_EQ(distinct.size(), 10U) << "seed " << seed << " exercise " << exercise;
            ASSERT_LT(divisor1, divisor2);
            const auto row = rowOf.find({divisor1, divisor2});
            ASSERT_NE(row, rowOf.end()) << int{divisor1} << "," << int{divisor2};
            ++rows[static_cast<std::size_t>(row->second)];
            ASSERT_TRUE(color1 >= 1 && color1 <= 5 && color2 >= 1 && color2 <= 5 && colorBoth >= 1 && colorBoth <= 5);
            ASSERT_TRUE(color1 != color2 && color1 != colorBoth && color2 != colorBoth);
            // Index of the ordered triple among the 60: first 5 ways, second 4, third 3.
            const int second = color2 - 1 - (color2 > color1 ? 1 : 0);
            const int third = colorBoth - 1 - (colorBoth > color1 ? 1 : 0) - (colorBoth > color2 ? 1 : 0);
            ++triples[static_cast<std::size_t>((color1 - 1) * 12 + second * 3 + third)];
        }
    }
    const double total = exercisesPerSeed * seeds;
    EXPECT_EQ(lowest, facts::numbers::least);
    EXPECT_EQ(highest, facts::numbers::most);
    EXPECT_LT(ChiSquare(rows, total / 8), 37.0) << "8 rows, 7 degrees of freedom";
    EXPECT_LT(ChiSquare(triples, total / 60), 120.0) << "60 triples, 59 degrees of freedom";
    EXPECT_LT(ChiSquare(numberBuckets, total * 10 / buckets), 180.0) << "100 buckets, 99 degrees of freedom";
}

}  // namespace
