// SPDX-License-Identifier: GPL-3.0-or-later
// "Contrôler" through real clicks, with the message box read and answered
// as a person would.
#include "exercise/AnswerCheck.h"
#include "SwatchFacts.h"
#include "TestFacts.h"
#include "exercise/ColorCodes.h"
#include "exercise/NewExercise.h"
#include "support/ProgramFixture.h"
#include "ui/Painting.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace {

using facts::bravo;
using facts::correction;

// Drives the answer check through clicks on a real window and compares verdict, cell colors, marks
// and message box with values the tests work out themselves. A test first calls SetExercise, which
// starts a list and then puts a known rule and ten numbers in its place, paints cells with Paint
// or PaintAllRight, and ends with Check, which presses the button and answers the box. The rule,
// the cells and cellCorrect are globals shared with the program, so a rule has to be set before
// RightCode or RightColors is asked. Cells count from 1 while the vectors beside them count from
// 0.
class AnswerCheckTest : public WindowTest {
protected:
    // A real exercise, then its rule and numbers replaced by known ones.
    void SetExercise(std::uint8_t first, std::uint8_t second, std::array<TColorCode, 3> codes,
                     const std::vector<std::int32_t>& numbers)
    {
        // The click comes first because a new list draws its own rule and numbers, which would
        // overwrite the known ones. It also brings back the button that Check expects to see.
        ClickOn(fm->debut);
        divisor1 = first;
        divisor2 = second;
        color1 = codes[0];
        color2 = codes[1];
        colorBoth = codes[2];
        // The expected colors are derived from the codes, so this has to follow the three
        // assignments above; otherwise the check would judge by the drawn rule's colors.
        SetExpectedColors();
        for (std::size_t index = 1; index <= cellCount; ++index) {
            // The tag is the number RightCode judges and the text is what the cell shows, so both
            // are set alike. Cell 1 takes numbers[0], and the vector must hold at least cellCount
            // entries.
            numberCells[index]->SetTag(numbers[index - 1]);
            numberCells[index]->SetText(std::to_string(numbers[index - 1]));
        }
    }

    // Paints cell index (1-10) by clicking the swatch of code, then the cell.
    void Paint(std::size_t index, TColorCode code)
    {
        ClickOn(SwatchOf(code));
        ClickOn(numberCells[index]);
    }

    // What the test itself makes of a number under the current rule.
    TColorCode RightCode(std::int32_t n) const
    {
        // Worked out apart from ExpectedColor, so that the two can disagree. With 3 and 4, 24
        // gives colorBoth, 21 color1, 16 color2 and 13 white. Both divisors must be nonzero here.
        const bool a = n % divisor1 == 0, b = n % divisor2 == 0;
        if (a && b)
            return colorBoth;
        if (a)
            return color1;
        return b ? color2 : TColorCode{ccWhite};
    }

    // Skips the cells that should stay white, so it relies on their being white already, as they
    // are just after SetExercise.
    void PaintAllRight()
    {
        for (std::size_t index = 1; index <= cellCount; ++index)
            if (RightCode(numberCells[index]->Tag()) != ccWhite)
                Paint(index, RightCode(numberCells[index]->Tag()));
    }

    // One color per cell in window order, white for non-multiples: the whole grid as a correction
    // should leave it.
    std::vector<TColor> RightColors() const
    {
        std::vector<TColor> colors;
        for (const TEdit* cell : numberCells)
            colors.push_back(ColorOf(FactsOf(RightCode(cell->Tag()))));
        return colors;
    }

    // Presses Contrôler and returns the one message shown.
    SeenMessage Check(std::function<void()> whileOpen = {})
    {
        EXPECT_TRUE(fm->valid->Visible());
        // The answerer has to exist before the click, because the box is modal and is already
        // answered when ClickOn returns. whileOpen, if given, runs while the box is still up.
        MessageBoxAnswerer answerer(std::move(whileOpen));
        ClickOn(fm->valid);
        EXPECT_EQ(answerer.Seen().size(), 1U);
        EXPECT_FALSE(fm->valid->Visible()) << "Contrôler is gone after either verdict";
        // The size check above does not stop the function when it fails, so an empty list is
        // handled here instead of calling front() on it.
        return answerer.Seen().empty() ? SeenMessage{} : answerer.Seen().front();
    }
};

// Non-multiples of 3 and 4 to fill the cells the example leaves free.
const std::vector<std::int32_t> example{24, 21, 16, 13, 11, 17, 19, 23, 25, 29};

TEST_F(AnswerCheckTest, TheExampleOf3And4IsJudgedByItsFourRows)
{
    SetExercise(3, 4, {ccRed, ccLime, ccAqua}, example);
    EXPECT_EQ(ExpectedColor(24), clAqua) << "a multiple of both takes the third color";
    EXPECT_EQ(ExpectedColor(21), clRed);
    EXPECT_EQ(ExpectedColor(16), clLime);
    EXPECT_EQ(ExpectedColor(13), clWhite);
    Paint(1, ccAqua);
    Paint(2, ccRed);
    Paint(3, ccLime);
    EXPECT_EQ(Check().text, bravo);
}

// One divisor row with a sample number for each of the four outcomes. In {2, 3, 8, 9, 12, 25}, 8
// is a multiple of 2 only, 9 of 3 only, 12 of both and 25 of neither.
struct Row {
    std::uint8_t divisor1, divisor2;
    std::int32_t firstOnly, secondOnly, both, neither;
};
// GoogleTest finds this overload by its name and prints the case with it. The int casts matter: a
// std::uint8_t would be streamed as a character.
void PrintTo(const Row& row, std::ostream* out) { *out << int{row.divisor1} << " and " << int{row.divisor2}; }

class EveryRowTest : public AnswerCheckTest, public ::testing::WithParamInterface<Row> {};

TEST_P(EveryRowTest, MultiplesOfFirstSecondBothAndNeitherAreJudgedRight)
{
    const Row& row = GetParam();
    SetExercise(row.divisor1, row.divisor2, {ccYellow, ccFuchsia, ccRed},
                {row.firstOnly, row.secondOnly, row.both, row.neither, 1, 7, 11, 13, 17, 19});
    // 1 and 7 cannot be drawn, but no divisor of any row divides them.
    Paint(1, ccYellow);
    Paint(2, ccFuchsia);
    Paint(3, ccRed);
    // Taken before the check, so that the comparison after it shows a right answer leaves the grid
    // as it was painted.
    const std::vector<TColor> painted = CellColors();
    EXPECT_EQ(Check().text, bravo);
    EXPECT_EQ(CellColors(), painted);
    for (std::size_t index = 1; index <= cellCount; ++index)
        EXPECT_TRUE(cellCorrect[index]) << index;
}

INSTANTIATE_TEST_SUITE_P(DivisorRows, EveryRowTest,
                         ::testing::Values(Row{2, 3, 8, 9, 12, 25}, Row{2, 5, 4, 15, 20, 21}, Row{2, 9, 10, 27, 36, 13},
                                           Row{3, 4, 21, 16, 24, 13}, Row{3, 5, 9, 25, 30, 14},
                                           Row{4, 5, 12, 15, 40, 21}, Row{4, 9, 16, 27, 72, 14},
                                           Row{5, 9, 25, 18, 90, 22}),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // Suffixes must be unique within the suite; the divisor pair is, as
                             // in "divisors2and3".
                             return "divisors" + std::to_string(info.param.divisor1) + "and" +
                                    std::to_string(info.param.divisor2);
                         });

// One departure from a fully right grid. stillRight is true only where the last paint equals the
// cell's right color.
struct Mistake {
    const char* what;
    std::size_t cell;  // in the example of 3 and 4
    TColorCode paint;  // what that cell is painted with instead of its right color
    bool stillRight;
};
void PrintTo(const Mistake& m, std::ostream* out) { *out << m.what; }

class MistakeTest : public AnswerCheckTest, public ::testing::WithParamInterface<Mistake> {};

// Everything right but one cell, which gets the case's paint.
TEST_P(MistakeTest, OneCellDecidesTheVerdict)
{
    const Mistake& m = GetParam();
    SetExercise(3, 4, {ccRed, ccLime, ccAqua}, example);
    PaintAllRight();
    Paint(m.cell, ccYellow);  // painted over before its last color: only the last counts
    Paint(m.cell, m.paint);
    const std::vector<TColor> painted = CellColors();

    // The lambda refers to locals of this test, which is fine because Check returns only after the
    // box has closed.
    const SeenMessage seen = Check([&] {
        // Still open: nothing repainted yet, Contrôler still there, and the
        // window takes no click.
        EXPECT_EQ(CellColors(), painted);
        EXPECT_TRUE(fm->valid->Visible());
        // A swatch, then a cell: if the window took these clicks, cell 4 could change color and
        // the comparison below would notice.
        ClickOn(fm->Edit5);
        ClickOn(numberCells[4]);
        EXPECT_EQ(CellColors(), painted);
    });

    EXPECT_EQ(seen.text, m.stillRight ? bravo : correction);
    EXPECT_EQ(CellColors(), m.stillRight ? painted : RightColors());
    // The verdict is about the answer as painted: it stays false even though the correction has
    // since given the cell its right color.
    EXPECT_EQ(cellCorrect[m.cell], m.stillRight);
}

INSTANTIATE_TEST_SUITE_P(Cases, MistakeTest,
                         ::testing::Values(Mistake{"a multiple of both left white", 1, ccWhite, false},
                                           Mistake{"a multiple of the first left white", 2, ccWhite, false},
                                           Mistake{"a multiple of both with the first color", 1, ccRed, false},
                                           Mistake{"a multiple of both with the second color", 1, ccLime, false},
                                           Mistake{"a multiple of the first with the second color", 2, ccLime, false},
                                           Mistake{"a multiple of the second with an unused color", 3, ccFuchsia,
                                                   false},
                                           Mistake{"a non-multiple with a rule color", 4, ccRed, false},
                                           Mistake{"a non-multiple with an unused color", 4, ccYellow, false},
                                           Mistake{"a non-multiple erased with the white swatch", 4, ccWhite, true}),
                         [](const ::testing::TestParamInfo<Mistake>& info) {
                             // GoogleTest does not accept spaces or hyphens in a case name, so
                             // only letters and digits are kept. Two descriptions that differ only
                             // in punctuation would collide.
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

struct Verdicts {
    const char* what;
    std::vector<std::size_t> wrongCells;  // painted with a color no number of the example may have
};
void PrintTo(const Verdicts& v, std::ostream* out) { *out << v.what; }

class VerdictsTest : public AnswerCheckTest, public ::testing::WithParamInterface<Verdicts> {};

// Every check rewrites all ten verdicts, also after it has met a wrong
// cell: each entry starts out as the opposite of what this check must find.
TEST_P(VerdictsTest, EveryCheckRewritesAllTenVerdicts)
{
    SetExercise(3, 4, {ccRed, ccLime, ccAqua}, example);
    PaintAllRight();
    std::vector<bool> want(cellCount, true);
    for (const std::size_t cell : GetParam().wrongCells) {
        // Fuchsia is outside this rule's red, lime and aqua, and is not white either, so it is
        // wrong for whatever number the cell holds.
        Paint(cell, ccFuchsia);
        want[cell - 1] = false;
    }
    // With cells 5 and 10 wrong, those two entries start true and the other eight false. A check
    // that stopped at cell 5 would leave 6 to 10 inverted and fail below.
    for (std::size_t index = 1; index <= cellCount; ++index)
        cellCorrect[index] = !want[index - 1];
    Check();
    for (std::size_t index = 1; index <= cellCount; ++index)
        EXPECT_EQ(cellCorrect[index], want[index - 1]) << "cell " << index;
}

INSTANTIATE_TEST_SUITE_P(Cases, VerdictsTest,
                         ::testing::Values(Verdicts{"first", {1}}, Verdicts{"fifth and last", {5, 10}},
                                           Verdicts{"none", {}}),
                         [](const ::testing::TestParamInfo<Verdicts>& info) {
                             // Exactly one of the three parts is non-empty for lists of zero, one
                             // or two cells. A second case of the same length would repeat a name,
                             // and a longer list would give a bare "wrong_".
                             return std::string("wrong_") + (info.param.wrongCells.empty() ? "none" : "") +
                                    (info.param.wrongCells.size() == 1 ? "first" : "") +
                                    (info.param.wrongCells.size() == 2 ? "fifthAndLast" : "");
                         });

TEST_F(AnswerCheckTest, AnExerciseWithNoMultipleIsRightWithoutPainting)
{
    // None of the ten numbers is divisible by 4 or 9, so the all-white grid of a new list is
    // already the right answer.
    SetExercise(4, 9, {ccAqua, ccYellow, ccLime}, {11, 13, 17, 19, 23, 25, 29, 31, 35, 37});
    EXPECT_EQ(Check().text, bravo);
    EXPECT_EQ(CellColors(), std::vector<TColor>(cellCount, clWhite));
}

TEST_F(AnswerCheckTest, AnUntouchedExerciseWithMultiplesIsCorrected)
{
    // Under 2 and 3, 10 takes the first color, 9 the second and 6 the third; the other seven
    // numbers stay white.
    SetExercise(2, 3, {ccFuchsia, ccAqua, ccRed}, {10, 9, 6, 11, 13, 17, 19, 23, 25, 29});
    EXPECT_EQ(Check().text, correction);
    EXPECT_EQ(CellColors(), (std::vector<TColor>{clFuchsia, clAqua, clRed, clWhite, clWhite, clWhite, clWhite, clWhite,
                                                 clWhite, clWhite}));
    EXPECT_EQ(CellMarks(), (std::vector<TMark>{TMark::Heart, TMark::Waves, TMark::Cross, TMark::None, TMark::None,
                                               TMark::None, TMark::None, TMark::None, TMark::None, TMark::None}))
        << "the correction shows each color's mark";
}

TEST_F(AnswerCheckTest, TheBoxIsThePlatformsWithOneOkButtonAndTheProgramsNameAsCaption)
{
    // The rule and numbers are whatever was drawn, so the verdict can vary; only the box itself is
    // examined, not its text.
    ClickOn(fm->debut);
    const SeenMessage seen = Check();
    EXPECT_EQ(seen.caption, Application->Title());
    EXPECT_EQ(seen.caption, ProgramFileBaseName());
    ASSERT_EQ(seen.buttons.size(), 1U);
    EXPECT_TRUE(seen.modal);
    ASSERT_FALSE(seen.face.empty());
    EXPECT_EQ(seen.face.find("Comic"), std::string::npos)
        << seen.face << ": the box is drawn in the platform's own face, not in the window's";
    // The platform's own texts are in French where it ships them ("OK"
    // stays "OK" in French; "Cancel" shows that the translation is on).
    if (PlatformHasTexts("fr")) {
        EXPECT_EQ(PlatformButtonText("Cancel"), "Annuler");
    }
    // Windows button captions may carry an ampersand marking the access key, which is removed
    // before the texts are compared.
    std::string button = seen.buttons.front();
    std::erase(button, '&');
    EXPECT_EQ(button, PlatformButtonText("OK"));
}

TEST_F(AnswerCheckTest, ContrôlerComesBackOnlyWithNouvelleListe)
{
    // From the second round on, the white grid also shows that a new list clears the colors left
    // by the round before.
    for (int round = 0; round < 3; ++round) {
        ClickOn(fm->debut);
        EXPECT_TRUE(fm->valid->Visible());
        EXPECT_EQ(CellColors(), std::vector<TColor>(cellCount, clWhite));
        ClickOn(fm->Edit1);
        ClickOn(fm->Edit7);
        Check();
        ClickOn(fm->Edit2);  // painting after a check brings nothing back
        ClickOn(fm->Edit8);
        EXPECT_FALSE(fm->valid->Visible());
    }
}

}  // namespace
