// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a color on the palette and painting cells, through real clicks.
#include "TestFacts.h"
#include "exercise/ColorCodes.h"
#include "support/ProgramFixture.h"

#include <string>
#include <vector>

namespace {

using EditMember = TEdit* Tfm::*;

struct Swatch {
    EditMember member;
    TColorCode code;
    const char* label;  // the selection label's text once it is chosen
    TColor value;
    TMark mark;  // what a cell painted from it shows beside its color
};

// Left to right, as facts::swatches lists them.
const Swatch swatches[] = {
    {&Tfm::Edit1, 1, facts::swatches[0].choice, 0x0000FF, TMark::Cross},
    {&Tfm::Edit2, 2, facts::swatches[1].choice, 0x00FF00, TMark::Triangle},
    {&Tfm::Edit3, 3, facts::swatches[2].choice, 0x00FFFF, TMark::Disc},
    {&Tfm::Edit4, 4, facts::swatches[3].choice, 0xFF00FF, TMark::Heart},
    {&Tfm::Edit5, 5, facts::swatches[4].choice, 0xFFFF00, TMark::Waves},
    {&Tfm::Edit6, 0, facts::swatches[5].choice, 0xFFFFFF, TMark::None},
};

class PaintingTest : public WindowTest {
protected:
    void Pick(const Swatch& swatch) { ClickOn(fm->*swatch.member); }
};

TEST_F(PaintingTest, EachSwatchSetsItsCodeAndLabelAndTouchesNoCell)
{
    ClickOn(fm->debut);
    ClickOn(fm->Edit3);
    ClickOn(fm->Edit8);
    const std::vector<TColor> cells = CellColors();
    for (const Swatch& swatch : swatches) {
        SCOPED_TRACE(swatch.label);
        Pick(swatch);
        EXPECT_EQ(selectedColor, swatch.code);
        EXPECT_EQ(fm->Label2->Caption(), swatch.label);
        EXPECT_EQ(CellColors(), cells);
        EXPECT_EQ((fm->*swatch.member)->Color(), ColorValue(swatch.code)) << "swatches keep their colors";
        EXPECT_EQ((fm->*swatch.member)->Mark(), swatch.mark) << "and their marks";
        Pick(swatch);  // a second click on the same swatch changes nothing
        EXPECT_EQ(selectedColor, swatch.code);
        EXPECT_EQ(fm->Label2->Caption(), swatch.label);
    }
}

// A point of a box, from its top left corner, in pixels at 96 dpi.
struct BoxPoint {
    const char* where;
    int x, y;
};

ClientPoint On(const TControl* box, const BoxPoint& point) { return {box->Left() + point.x, box->Top() + point.y}; }

// The pupil aims at the box as it is drawn: its edge takes the click as
// its middle does. (A swatch's last column lies under its right-hand
// neighbour, so the swatch's points stop short of it.)
const BoxPoint cellPoints[] = {{"top left corner", 0, 0},
                               {"top right corner", 64, 0},
                               {"bottom left corner", 0, 33},
                               {"bottom right corner", 64, 33},
                               {"left edge", 1, 17},
                               {"lower edge", 32, 32},
                               {"middle", 32, 17}};
const BoxPoint swatchPoints[] = {
    {"top left corner", 0, 0}, {"top edge", 12, 0},    {"left edge", 1, 11}, {"bottom left corner", 0, 22},
    {"lower edge", 12, 21},    {"right edge", 23, 11}, {"middle", 12, 11}};

TEST_F(PaintingTest, AClickAnywhereOnABoxCountsItsEdgeIncluded)
{
    ClickOn(fm->debut);
    for (const BoxPoint& point : cellPoints) {
        SCOPED_TRACE(std::string("cell, ") + point.where);
        for (const TColor color : {clRed, clWhite}) {
            ClickOn(color == clRed ? fm->Edit1 : fm->Edit6);
            ClickAt(*fm, On(fm->Edit8, point));
            EXPECT_EQ(fm->Edit8->Color(), color);
        }
    }
    for (const BoxPoint& point : swatchPoints) {
        SCOPED_TRACE(std::string("swatch, ") + point.where);
        ClickOn(fm->Edit6);
        ClickAt(*fm, On(fm->Edit3, point));
        EXPECT_EQ(fm->Label2->Caption(), facts::swatches[2].choice);
    }
}

// A click is a press and a release on the same box: a press that starts
// beside a cell, or on another cell, and ends over it paints nothing.
TEST_F(PaintingTest, APressStartedOffTheBoxDoesNotCount)
{
    ClickOn(fm->debut);
    ClickOn(fm->Edit1);
    const ClientPoint middle = On(fm->Edit8, {"middle", 32, 17});
    PressAndRelease(*fm, {fm->Edit8->Left() - 3, middle.y}, middle);
    PressAndRelease(*fm, On(fm->Edit9, {"middle", 32, 17}), middle);
    EXPECT_EQ(CellColors(), std::vector<TColor>(cellCount, clWhite));
    PressAndRelease(*fm, middle, On(fm->Edit8, {"bottom right corner", 64, 33}));
    EXPECT_EQ(fm->Edit8->Color(), clRed) << "pressed and released on the same cell";
}

// Every cell with every color: that cell alone takes exactly the color's
// value, and the choice stays as it was.
TEST_F(PaintingTest, ACellClickPaintsThatCellAloneWithTheChosenValue)
{
    ASSERT_EQ(numberCells[6], fm->Edit12) << "the lower row's first cell is entry six";
    ClickOn(fm->debut);
    for (std::size_t index = 1; index <= cellCount; ++index) {
        for (const Swatch& swatch : swatches) {
            SCOPED_TRACE(std::string(swatch.label) + " on cell " + std::to_string(index));
            ClickOn(fm->debut);
            Pick(swatch);
            ClickOn(numberCells[index]);
            std::vector<TColor> want(cellCount, clWhite);
            want[index - 1] = swatch.value;
            ASSERT_EQ(CellColors(), want);
            std::vector<TMark> marks(cellCount, TMark::None);
            marks[index - 1] = swatch.mark;
            ASSERT_EQ(CellMarks(), marks) << "the cell shows its color's mark, and no other cell a mark";
            ASSERT_EQ(swatch.value, ColorValue(swatch.code));
            EXPECT_EQ(selectedColor, swatch.code);
            EXPECT_EQ(fm->Label2->Caption(), swatch.label);
        }
    }
}

TEST_F(PaintingTest, NouvelleListeResetsTheChoiceSoACellThenTurnsWhite)
{
    ClickOn(fm->debut);
    ClickOn(fm->Edit1);
    ClickOn(fm->Edit7);
    ClickOn(fm->debut);
    EXPECT_EQ(CellMarks(), std::vector<TMark>(cellCount, TMark::None)) << "the new list's cells are unmarked";
    EXPECT_EQ(selectedColor, 0);
    EXPECT_EQ(fm->Label2->Caption(), facts::noChoice);
    ClickOn(fm->Edit2);
    ClickOn(fm->Edit6);
    ClickOn(fm->Edit9);
    EXPECT_EQ(fm->Label2->Caption(), facts::swatches[facts::unpaintedSwatch].choice) << "the white swatch names itself";
    EXPECT_EQ(numberCells[3]->Color(), 0xFFFFFFU);
}

TEST_F(PaintingTest, WhiteErasesAndTheLastColorChosenWins)
{
    ClickOn(fm->debut);
    ClickOn(fm->Edit1);
    ClickOn(fm->Edit7);
    ClickOn(fm->Edit7);
    EXPECT_EQ(fm->Edit7->Color(), clRed);
    ClickOn(fm->Edit4);
    ClickOn(fm->Edit7);
    EXPECT_EQ(fm->Edit7->Color(), clFuchsia);
    ClickOn(fm->Edit6);
    ClickOn(fm->Edit7);
    EXPECT_EQ(fm->Edit7->Color(), 0xFFFFFFU) << "exactly white, as Nouvelle liste leaves it";
}

TEST_F(PaintingTest, PaintingWorksBeforeTheFirstExerciseAndAfterACheck)
{
    ClickOn(fm->Edit10);
    EXPECT_EQ(fm->Edit10->Color(), 0xFFFFFFU) << "white, not the system's window color";
    ClickOn(fm->Edit2);
    ClickOn(fm->Edit11);
    EXPECT_EQ(fm->Edit11->Color(), clLime);
    EXPECT_EQ(fm->Edit11->Text(), "");

    ClickOn(fm->debut);
    {
        MessageBoxAnswerer answerer;
        ClickOn(fm->valid);
    }
    ClickOn(fm->Edit3);
    ClickOn(fm->Edit16);
    EXPECT_EQ(fm->Edit16->Color(), clYellow);
}

TEST_F(PaintingTest, WritingANumberIntoACellPaintsNothing)
{
    ClickOn(fm->Edit1);
    fm->Edit7->SetText("405");
    fm->Edit7->SetTag(405);
    EXPECT_EQ(fm->Edit7->Color(), clWindow);
    EXPECT_EQ(selectedColor, ccRed);
}

TEST_F(PaintingTest, TypingIntoAFocusedCellOrSwatchChangesNothing)
{
    ClickOn(fm->debut);
    ClickOn(fm->Edit5);
    ClickOn(fm->Edit13);
    for (const TEdit* box : {fm->Edit13, fm->Edit14, fm->Edit1, fm->Edit6}) {
        SCOPED_TRACE(box->Name());
        const std::string text = box->Text();
        const TColor color = box->Color();
        TypeInto(box, "12ab");  // Space presses it, as a button
        EXPECT_EQ(FocusedControl(*fm), box);
        EXPECT_EQ(box->Text(), text);
        EXPECT_EQ(box->Color(), color);
    }
    EXPECT_EQ(selectedColor, ccAqua);
}

// A number is there to be read and painted, never shown selected over its
// paint: a double click on a cell paints it as a click does and selects
// nothing, nor does the focus that Tab brings.
TEST_F(PaintingTest, NeitherADoubleClickNorTabSelectsANumberOverItsPaint)
{
    ClickOn(fm->debut);
    ClickOn(fm->Edit3);
    std::vector<TColor> want(cellCount, clWhite);
    for (const std::size_t index : {std::size_t{1}, std::size_t{6}, cellCount}) {
        const TEdit* cell = numberCells[index];
        SCOPED_TRACE(cell->Name());
        const std::string number = cell->Text();
        DoubleClickOn(cell);
        want[index - 1] = clYellow;
        EXPECT_EQ(CellColors(), want);
        EXPECT_EQ(SelectedText(cell), "");
        EXPECT_EQ(cell->Text(), number);
    }
    FocusOn(fm->Edit6);
    PressKey(*fm, '\t');
    ASSERT_EQ(FocusedControl(*fm), fm->Edit7);
    EXPECT_EQ(SelectedText(fm->Edit7), "") << "the focus came by Tab";
}

struct HintCase {
    const char* control;
    std::string hint;  // "" where none pops up
};
void PrintTo(const HintCase& c, std::ostream* out) { *out << c.control; }

class HintTest : public WindowTest, public ::testing::WithParamInterface<HintCase> {};

// Rest the pointer on the control and wait for the tool tip.
TEST_P(HintTest, RestingTheMouseShowsTheHintExactly)
{
    fm->valid->SetVisible(true);
    const TControl* control = ControlNamed(GetParam().control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(HintAfterResting(control), GetParam().hint);
}

INSTANTIATE_TEST_SUITE_P(Controls, HintTest,
                         ::testing::Values(HintCase{"Edit1", facts::swatchHint}, HintCase{"Edit6", facts::swatchHint},
                                           HintCase{"Edit7", facts::cellHint}, HintCase{"Edit16", facts::cellHint},
                                           HintCase{"debut", facts::newListHint}, HintCase{"valid", facts::checkHint},
                                           HintCase{"fin", ""}, HintCase{"Label1", ""}, HintCase{"Label4", ""}),
                         [](const ::testing::TestParamInfo<HintCase>& info) {
                             return std::string(info.param.control);
                         });

}  // namespace
