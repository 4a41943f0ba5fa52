// SPDX-License-Identifier: GPL-3.0-or-later
// "Nouvelle liste" through a real click: what it writes, and the order in
// which it draws, replayed from fixed seeds by an independent reading of the
// rules.
#include "exercise/NewExercise.h"
#include "SwatchFacts.h"
#include "TestFacts.h"
#include "exercise/ColorCodes.h"
#include "support/ProgramFixture.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// What one exercise must be, worked out from the generator alone.
struct Replay {
    std::vector<std::int32_t> numbers;
    int divisor1 = 0, divisor2 = 0;
    int color1 = 0, color2 = 0, colorBoth = 0;
    std::uint64_t seedAfter = 0;
};

Replay ReplayExercise(std::uint64_t seed)
{
    static const int pairs[8][2] = {{2, 3}, {2, 5}, {2, 9}, {3, 4}, {3, 5}, {4, 5}, {4, 9}, {5, 9}};
    RandSeed = seed;
    Replay r;
    while (r.numbers.size() < 10) {
        const std::int32_t candidate = 11 + Random(9989);
        if (std::find(r.numbers.begin(), r.numbers.end(), candidate) == r.numbers.end())
            r.numbers.push_back(candidate);
    }
    const int row = Random(8);
    r.divisor1 = pairs[row][0];
    r.divisor2 = pairs[row][1];
    r.color1 = 1 + Random(5);
    do
        r.color2 = 1 + Random(5);
    while (r.color2 == r.color1);
    do
        r.colorBoth = 1 + Random(5);
    while (r.colorBoth == r.color1 || r.colorBoth == r.color2);
    r.seedAfter = RandSeed;
    return r;
}

// The facts' instruction, filled in for a replay's rule.
std::string Sentence(const Replay& r)
{
    const std::pair<std::string, std::string> fields[] = {{"{word1}", FactsOf(r.color1).word},
                                                          {"{divisor1}", std::to_string(r.divisor1)},
                                                          {"{word2}", FactsOf(r.color2).word},
                                                          {"{divisor2}", std::to_string(r.divisor2)},
                                                          {"{wordBoth}", FactsOf(r.colorBoth).word}};
    std::string sentence = facts::instruction;
    for (const auto& [field, value] : fields)
        sentence.replace(sentence.find(field), field.size(), value);
    return sentence;
}

class NewExerciseTest : public WindowTest {};

TEST_F(NewExerciseTest, AClickOnNouvelleListeSetsAWholeExerciseInTheOrderOfDraws)
{
    for (const std::uint64_t seed : {1ULL, 2ULL, 20261216ULL, 0xDEADBEEFULL}) {
        SCOPED_TRACE(seed);
        // Leave some paint and a choice behind, as a pupil would.
        ClickOn(fm->Edit4);
        ClickOn(fm->Edit9);
        ClickOn(fm->Edit14);
        const Replay want = ReplayExercise(seed);

        RandSeed = seed;
        ClickOn(fm->debut);

        EXPECT_EQ(CellNumbers(), want.numbers);
        for (const TEdit* cell : numberCells) {
            EXPECT_EQ(cell->Text(), std::to_string(cell->Tag()));
            EXPECT_EQ(cell->Color(), 0xFFFFFFU);
        }
        EXPECT_EQ(selectedColor, 0);
        EXPECT_EQ(fm->Label2->Caption(), facts::noChoice);
        EXPECT_EQ(divisor1, want.divisor1);
        EXPECT_EQ(divisor2, want.divisor2);
        EXPECT_EQ(color1, want.color1);
        EXPECT_EQ(color2, want.color2);
        EXPECT_EQ(colorBoth, want.colorBoth);
        EXPECT_EQ(expected1, ColorOf(FactsOf(color1)));
        EXPECT_EQ(expected2, ColorOf(FactsOf(color2)));
        EXPECT_EQ(expectedBoth, ColorOf(FactsOf(colorBoth)));
        EXPECT_EQ(fm->Label3->Caption(), Sentence(want));
        EXPECT_TRUE(fm->valid->Visible());
        EXPECT_EQ(RandSeed, want.seedAfter) << "no draw more or less than the rules take";
    }
}

// Row 3 with red, yellow and blue gives the sentence of the classroom
// example, to the letter.
// The sentence itself is the rule's test's; here, the line that shows it.
TEST_F(NewExerciseTest, TheInstructionLineShowsTheDrawnRulesSentence)
{
    ClickOn(fm->debut);
    EXPECT_EQ(fm->Label3->Caption(), InstructionSentence());
    EXPECT_EQ(fm->Label3->Left(), 40);
    EXPECT_GT(fm->Label3->Width(), 300) << "the instruction line grows with its text";
}

TEST_F(NewExerciseTest, APressAfterAnExerciseReplacesItAndKeepsContrôlerShown)
{
    ClickOn(fm->debut);
    const auto first = CellNumbers();
    ClickOn(fm->Edit2);
    ClickOn(fm->Edit7);
    ClickOn(fm->debut);
    EXPECT_NE(CellNumbers(), first);
    EXPECT_EQ(CellColors(), std::vector<TColor>(10, clWhite));
    EXPECT_TRUE(fm->valid->Visible());
}

// Two windows created at different moments, as two starts of the program.
TEST_F(NewExerciseTest, TwoStartsDrawDifferentExercises)
{
    ClickOn(fm->debut);
    const auto first = CellNumbers();
    Application->Release(fm);
    ResetExerciseState();
    Application->CreateForm(fm);
    ClickOn(fm->debut);
    EXPECT_NE(CellNumbers(), first);
}

struct IsNewNumberCase {
    std::uint8_t position;
    std::int32_t candidate;
    bool isNew;
};
void PrintTo(const IsNewNumberCase& c, std::ostream* out)
{
    *out << "position " << int{c.position} << ", candidate " << c.candidate;
}

class IsNewNumberTest : public WindowTest, public ::testing::WithParamInterface<IsNewNumberCase> {};

// Cells hold 101, 102, ..., 110. Only the cells before the position count:
// not the cell itself, not those after it (left over from the last exercise).
TEST_P(IsNewNumberTest, ComparesOnlyTheCellsBeforeThePosition)
{
    for (std::uint8_t index = 1; index <= 10; ++index)
        numberCells[index]->SetTag(100 + index);
    const auto& c = GetParam();
    EXPECT_EQ(IsNewNumber(c.position, c.candidate), c.isNew);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsNewNumberTest,
    ::testing::Values(IsNewNumberCase{1, 101, true},                                   // position 1 compares nothing
                      IsNewNumberCase{1, 105, true}, IsNewNumberCase{2, 101, false},   // the cell just before
                      IsNewNumberCase{5, 104, false}, IsNewNumberCase{5, 101, false},  // down to cell 1
                      IsNewNumberCase{5, 105, true},                                   // the cell itself
                      IsNewNumberCase{5, 106, true},                                   // a cell after
                      IsNewNumberCase{10, 109, false}, IsNewNumberCase{10, 110, true}, IsNewNumberCase{10, 500, true}),
    [](const ::testing::TestParamInfo<IsNewNumberCase>& info) {
        return "position" + std::to_string(info.param.position) + "_candidate" + std::to_string(info.param.candidate);
    });

}  // namespace
