// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise without a mouse: Space and Enter press a focused swatch,
// cell or button exactly as a click does; the focus comes back to
// "Nouvelle liste" after the verdict, however the box is closed; and a
// screen reader's action does what a click does, on every swatch and cell.
#include "SwatchFacts.h"
#include "TestFacts.h"
#include "support/ProgramFixture.h"

#include "exercise/ColorCodes.h"
#include "ui/Painting.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string press = "Press";

struct PressKeyCase {
    char key;
    const char* name;
};
void PrintTo(const PressKeyCase& c, std::ostream* out) { *out << c.name; }
const PressKeyCase pressKeys[] = {{' ', "Space"}, {'\r', "Enter"}};

class PressKeyTest : public WindowTest, public ::testing::WithParamInterface<PressKeyCase> {
protected:
    void PressOn(const TControl* control)
    {
        FocusOn(control);
        ASSERT_EQ(FocusedControl(*fm), control);
        PressKey(*fm, GetParam().key);
    }
};

// Each swatch: its code, the selection label's text, the checked one of
// the palette for a screen reader; no cell and no focus touched.
TEST_P(PressKeyTest, OnAFocusedSwatchItChoosesItsColorAsAClickDoes)
{
    ClickOn(fm->debut);
    const std::vector<TColor> cells = CellColors();
    for (const SwatchRow& row : palette) {
        TEdit* swatch = fm->*row.swatch;
        SCOPED_TRACE(swatch->Name());
        PressOn(swatch);
        EXPECT_EQ(selectedColor, row.code);
        EXPECT_EQ(fm->Label2->Caption(), FactsOf(row.code).choice);
        EXPECT_EQ(FocusedControl(*fm), swatch);
        for (const SwatchRow& other : palette)
            EXPECT_EQ(AccessibleOf(fm->*other.swatch).checked, other.code == row.code) << (fm->*other.swatch)->Name();
    }
    EXPECT_EQ(CellColors(), cells);
}

// Each cell, after each swatch: painted with the chosen value, alone.
TEST_P(PressKeyTest, OnAFocusedCellItPaintsThatCellAloneAsAClickDoes)
{
    ClickOn(fm->debut);
    for (const SwatchRow& row : palette) {
        PressOn(fm->*row.swatch);
        for (std::size_t index = 1; index <= cellCount; ++index) {
            TEdit* cell = numberCells[index];
            SCOPED_TRACE(cell->Name() + " after " + (fm->*row.swatch)->Name());
            std::vector<TColor> expected = CellColors();
            expected[index - 1] = ColorOf(FactsOf(row.code));
            const std::string text = cell->Text();
            PressOn(cell);
            EXPECT_EQ(CellColors(), expected);
            EXPECT_EQ(cell->Text(), text) << "a key writes no number";
        }
    }
    EXPECT_TRUE(fm->valid->Visible()) << "a key on a cell presses no button";
}

// Before any color is chosen the choice is white, as for a click.
TEST_P(PressKeyTest, OnACellBeforeAnyChoiceItPaintsWhite)
{
    PressOn(fm->Edit9);
    EXPECT_EQ(fm->Edit9->Color(), clWhite);
    EXPECT_EQ(fm->Label2->Caption(), facts::noChoice);
}

// Space and Enter each press a focused button: a new list, the verdict,
// the end of the program.
TEST_P(PressKeyTest, OnAFocusedButtonItPressesIt)
{
    PressOn(fm->debut);
    ASSERT_TRUE(fm->valid->Visible());
    MessageBoxAnswerer answerer;
    PressOn(fm->valid);
    EXPECT_EQ(answerer.Seen().size(), 1U);
    EXPECT_FALSE(fm->valid->Visible());
    PressOn(fm->fin);
    EXPECT_FALSE(fm->Visible());
}

INSTANTIATE_TEST_SUITE_P(Keys, PressKeyTest, ::testing::ValuesIn(pressKeys));

struct VerdictCase {
    bool right;
    BoxClosing closing;
    const char* name;
};
void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

class FocusAfterTheVerdictTest : public WindowTest, public ::testing::WithParamInterface<VerdictCase> {};

// "Contrôler" hides itself once the box is closed; the focus it had goes to
// "Nouvelle liste", from where no two presses of the keys a pupil uses
// end the program.
TEST_P(FocusAfterTheVerdictTest, TheFocusIsOnNouvelleListeAndTwoKeysCannotQuit)
{
    ClickOn(fm->debut);
    if (!GetParam().right)
        for (TEdit* cell : numberCells) {
            ClickOn(fm->Edit4);
            ClickOn(cell);  // all pink: wrong whatever the rule
        }
    FocusOn(fm->valid);
    {
        MessageBoxAnswerer answerer({}, 5, GetParam().closing);
        PressKey(*fm, ' ');
        ASSERT_EQ(answerer.Seen().size(), 1U);
    }
    EXPECT_FALSE(fm->valid->Visible());
    EXPECT_EQ(FocusedControl(*fm), fm->debut);

    const char keys[] = {' ', '\r', '\t', '\x1b'};
    for (const char first : keys)
        for (const char second : keys) {
            SCOPED_TRACE(testing::Message() << "keys " << int(first) << ", " << int(second));
            FocusOn(fm->debut);
            MessageBoxAnswerer answerer;
            PressKey(*fm, first);
            PressKey(*fm, second);
            EXPECT_TRUE(fm->Visible());
        }
}

const VerdictCase verdicts[] = {
    {true, BoxClosing::OkButton, "BravoClosedByOk"},       {true, BoxClosing::Enter, "BravoClosedByEnter"},
    {true, BoxClosing::Escape, "BravoClosedByEscape"},     {true, BoxClosing::CloseButton, "BravoClosedByCloseBox"},
    {false, BoxClosing::OkButton, "CorrectionClosedByOk"}, {false, BoxClosing::Enter, "CorrectionClosedByEnter"},
    {false, BoxClosing::Escape, "CorrectionByEscape"},     {false, BoxClosing::CloseButton, "CorrectionByCloseBox"},
};
INSTANTIATE_TEST_SUITE_P(Verdicts, FocusAfterTheVerdictTest, ::testing::ValuesIn(verdicts),
                         [](const auto& info) { return std::string(info.param.name); });

class ScreenReaderTest : public WindowTest {};

// Swatches are one group of choices, cells buttons; the action a screen
// reader offers on each does what a click does, and is named in French
// where the platform names actions.
TEST_F(ScreenReaderTest, TheActionOnEachSwatchAndCellDoesWhatAClickDoes)
{
    ClickOn(fm->debut);
    for (const SwatchRow& row : palette) {
        TEdit* swatch = fm->*row.swatch;
        SCOPED_TRACE(swatch->Name());
        EXPECT_EQ(AccessibleOf(swatch).role, Role::RadioButton);
        const std::vector<std::string> actions = AccessibleActions(swatch);
        ASSERT_EQ(std::count(actions.begin(), actions.end(), press), 1);
        const std::string verb = PressActionName(swatch);
        EXPECT_TRUE(verb.empty() || verb == facts::actions::swatch) << verb;
        DoAccessibleAction(swatch, press);
        EXPECT_EQ(selectedColor, row.code);
        EXPECT_EQ(AccessibleOf(fm->Label2).name, FactsOf(row.code).choice) << "the choice is announced";
        EXPECT_TRUE(AccessibleOf(swatch).checked);
        TEdit* cell = numberCells[1 + static_cast<std::size_t>(row.code)];
        EXPECT_EQ(AccessibleOf(cell).role, Role::Button);
        const std::string paint = PressActionName(cell);
        EXPECT_TRUE(paint.empty() || paint == facts::actions::cell) << paint;
        DoAccessibleAction(cell, press);
        EXPECT_EQ(cell->Color(), ColorOf(FactsOf(row.code)));
        EXPECT_EQ(AccessibleOf(cell).name, cell->Text() + ", " + FactsOf(row.code).word);
    }
    ClickOn(fm->debut);
    for (const SwatchRow& row : palette)
        EXPECT_FALSE(AccessibleOf(fm->*row.swatch).checked) << "a new list chooses no swatch";
}

}  // namespace
