// SPDX-License-Identifier: GPL-3.0-or-later
// The rule of an exercise and the expected colors, with no window: the
// divisor rows, the three colors, the instruction sentence and the color
// the rule asks of a number.
#include "exercise/AnswerCheck.h"
#include "exercise/ColorCodes.h"
#include "exercise/ExerciseState.h"
#include "exercise/NewExercise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

namespace {

// The eight rows as a teacher reads them, written here and not taken from
// the program.
const std::pair<int, int> rows[8] = {{2, 3}, {2, 5}, {2, 9}, {3, 4}, {3, 5}, {4, 5}, {4, 9}, {5, 9}};

// Whatever the seed, ChooseDivisors takes the row that one draw over 8 names.
TEST(ChooseDivisors, EveryRowGivesItsTwoDivisors)
{
    std::set<int> seen;
    for (std::uint64_t n = 1; seen.size() < 8 && n < 1000; ++n) {
        const std::uint64_t seed = n * 0x9E3779B97F4A7C15ULL;  // spread over the whole state
        RandSeed = seed;
        const int row = Random(8);
        RandSeed = seed;
        ChooseDivisors();
        EXPECT_EQ(std::make_pair(int{divisor1}, int{divisor2}), rows[row]) << "row " << row + 1;
        seen.insert(row);
    }
    EXPECT_EQ(seen.size(), 8U) << "every row was reached";
}

class RuleTest : public ::testing::Test {
protected:
    void SetUp() override { exerciseState = {}; }
    void TearDown() override { exerciseState = {}; }

    void SetRule(std::uint8_t first, std::uint8_t second, TColorCode c1, TColorCode c2, TColorCode both)
    {
        divisor1 = first;
        divisor2 = second;
        color1 = c1;
        color2 = c2;
        colorBoth = both;
        SetExpectedColors();
    }
};

TEST_F(RuleTest, TheSentenceReadsAsTheExample)
{
    SetRule(2, 9, ccRed, ccYellow, ccAqua);
    EXPECT_EQ(InstructionSentence(), "Coloriez en rouge les multiples de 2, en jaune les multiples de 9 et en bleu "
                                     "les multiples des deux à la fois.");
    SetRule(4, 5, ccLime, ccFuchsia, ccRed);
    EXPECT_EQ(InstructionSentence(), "Coloriez en vert les multiples de 4, en rose les multiples de 5 et en rouge "
                                     "les multiples des deux à la fois.");
}

// Over many draws: a row of the table, three different codes that are never
// white, and the expected colors of those codes.
TEST_F(RuleTest, EveryDrawnRuleIsWellFormed)
{
    const TColor valueOfCode[] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF00FF, 0xFFFF00};
    RandSeed = 12345;
    for (int draw = 0; draw < 2000; ++draw) {
        DrawRule();
        ASSERT_NE(std::find(std::begin(rows), std::end(rows), std::make_pair(int{divisor1}, int{divisor2})),
                  std::end(rows));
        const std::set<int> codes{color1, color2, colorBoth};
        ASSERT_EQ(codes.size(), 3U);
        ASSERT_GE(*codes.begin(), 1);
        ASSERT_LE(*codes.rbegin(), 5);
        ASSERT_EQ(expected1, valueOfCode[color1]);
        ASSERT_EQ(expected2, valueOfCode[color2]);
        ASSERT_EQ(expectedBoth, valueOfCode[colorBoth]);
    }
}

struct Expectation {
    std::int32_t number;
    TColor color;
};

// With 3 and 4 in red, lime and aqua: 24 takes the third color, 21 the
// first, 16 the second, 13 none.
TEST_F(RuleTest, TheExpectedColorFollowsTheFourRows)
{
    SetRule(3, 4, ccRed, ccLime, ccAqua);
    for (const Expectation& e : {Expectation{24, 0xFFFF00}, Expectation{21, 0x0000FF}, Expectation{16, 0x00FF00},
                                 Expectation{13, 0xFFFFFF}, Expectation{9999, 0x0000FF}, Expectation{12, 0xFFFF00}})
        EXPECT_EQ(ExpectedColor(e.number), e.color) << e.number;
}

TEST_F(RuleTest, BeforeAnyRuleNothingIsAMultipleAndNothingDividesByZero)
{
    for (const std::int32_t number : {0, 11, 24, 9999})
        EXPECT_EQ(ExpectedColor(number), 0xFFFFFFU) << number;
}

}  // namespace
