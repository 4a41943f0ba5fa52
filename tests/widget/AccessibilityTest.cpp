// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told, read through the platform's accessibility
// interface.
#include "SwatchFacts.h"
#include "TestFacts.h"
#include "exercise/AnswerCheck.h"
#include "exercise/ColorCodes.h"
#include "support/ProgramFixture.h"
#include "ui/Painting.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string Name(const TControl* control) { return AccessibleOf(control).name; }

std::string Said(const std::vector<std::string>& said)
{
    std::string all;
    for (const std::string& text : said)
        all += " \"" + text + "\"";
    return "said:" + all;
}

bool Says(const std::vector<std::string>& said, const std::string& text)
{
    return std::find(said.begin(), said.end(), text) != said.end();
}

using facts::correctionHeading;
// A swatch's color as a screen reader names it; "" for a color of none.
std::string WordOf(TColor color)
{
    const std::optional<std::size_t> swatch = SwatchShowing(color);
    return swatch ? facts::swatches[*swatch].word : "";
}

class AccessibilityTest : public WindowTest {};

struct Expected {
    const char* control;
    Role role;
    std::string name;
};

TEST_F(AccessibilityTest, EveryControlHasAFrenchNameAndARole)
{
    // Shown as after "Nouvelle liste": a browser leaves hidden elements out
    // of what screen readers are told.
    fm->valid->SetVisible(true);
    const Expected expected[] = {
        {"Label1", Role::StaticText, facts::choiceLabel},
        {"Label2", Role::StaticText, facts::noChoice},
        {"Label4", Role::StaticText, facts::whiteHint},
        {"debut", Role::Button, facts::captions::newList},
        {"Edit1", Role::RadioButton, facts::swatches[0].word},
        {"Edit2", Role::RadioButton, facts::swatches[1].word},
        {"Edit3", Role::RadioButton, facts::swatches[2].word},
        {"Edit4", Role::RadioButton, facts::swatches[3].word},
        {"Edit5", Role::RadioButton, facts::swatches[4].word},
        {"Edit6", Role::RadioButton, facts::swatches[5].word},
        {"Edit7", Role::Button, facts::emptyCell},
        {"Edit16", Role::Button, facts::emptyCell},
        {"valid", Role::Button, facts::captions::check},
        {"fin", Role::Button, facts::captions::quit},
    };
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.control);
        const TControl* control = ControlNamed(want.control);
        ASSERT_NE(control, nullptr);
        const AccessibleInfo accessible = AccessibleOf(control);
        EXPECT_EQ(accessible.role, want.role);
        EXPECT_EQ(accessible.name, want.name);
    }
    EXPECT_EQ(AccessibleOf(fm->Label3).description, facts::instructionName);
    EXPECT_EQ(AccessibleOf(fm->Edit1).description, facts::swatchHint);
    EXPECT_EQ(AccessibleOf(fm->Edit7).description, facts::cellHint);
}

TEST_F(AccessibilityTest, ACellsNameFollowsItsNumberAndColor)
{
    ClickOn(fm->Edit1);
    ClickOn(fm->Edit8);
    EXPECT_EQ(Name(fm->Edit8), facts::emptyCell + ", " + facts::swatches[0].word) << "painted before any exercise";

    ClickOn(fm->debut);
    for (const TEdit* cell : numberCells)
        EXPECT_EQ(Name(cell), cell->Text() + ", " + facts::unpainted);

    for (std::size_t i = 0; i < facts::swatches.size(); ++i) {
        ClickOn(fm->*palette[i].swatch);
        ClickOn(fm->Edit12);
        EXPECT_EQ(Name(fm->Edit12), fm->Edit12->Text() + ", " + facts::swatches[i].word);
    }
}

TEST_F(AccessibilityTest, TheCorrectionRenamesEveryCell)
{
    ClickOn(fm->debut);
    ClickOn(fm->Edit4);
    for (const TEdit* cell : numberCells)
        ClickOn(cell);  // all pink: wrong whatever the rule
    MessageBoxAnswerer answerer;
    ClickOn(fm->valid);
    for (const TEdit* cell : numberCells) {
        ASSERT_NE(WordOf(cell->Color()), "");
        EXPECT_EQ(Name(cell), cell->Text() + ", " + WordOf(cell->Color()));
    }
}

// Said once the window shows, wherever the focus is: each new list's
// instruction, which stays the description of the window's cells.
TEST_F(AccessibilityTest, EachNewListsInstructionIsSaidAndStaysTheCellsDescription)
{
    TakeAnnouncements(*fm);
    for (int list = 0; list < 3; ++list) {
        ClickOn(fm->debut);
        const std::vector<std::string> said = TakeAnnouncements(*fm);
        EXPECT_TRUE(Says(said, fm->Label3->Caption())) << Said(said);
        for (const TEdit* cell : numberCells)
            EXPECT_EQ(AccessibleOf(cell).description, fm->Label3->Caption());
    }
}

// A choice is said whether a click, a key or an arrow makes it; the arrows
// go round the palette's group, the white swatch at its end.
TEST_F(AccessibilityTest, EachChoiceIsSaidAndTheArrowsMoveItRoundThePalette)
{
    ClickOn(fm->debut);
    TakeAnnouncements(*fm);
    ClickOn(fm->Edit3);
    std::vector<std::string> said = TakeAnnouncements(*fm);
    EXPECT_TRUE(Says(said, facts::swatches[2].choice)) << Said(said);

    struct Step {
        TEdit* from;
        char key;
        TEdit* to;
        const char* choice;
    };
    // Edit1 to Edit6 are the palette's swatches left to right.
    const auto& swatch = facts::swatches;
    const Step steps[] = {
        {fm->Edit3, arrowRight, fm->Edit4, swatch[3].choice}, {fm->Edit4, arrowDown, fm->Edit5, swatch[4].choice},
        {fm->Edit6, arrowRight, fm->Edit1, swatch[0].choice}, {fm->Edit1, arrowLeft, fm->Edit6, swatch[5].choice},
        {fm->Edit2, arrowUp, fm->Edit1, swatch[0].choice},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.choice);
        FocusOn(step.from);
        TakeAnnouncements(*fm);
        PressKey(*fm, step.key);
        said = TakeAnnouncements(*fm);
        EXPECT_TRUE(Says(said, step.choice)) << Said(said);
        EXPECT_TRUE(HasFocus(*step.to));
        EXPECT_TRUE(AccessibleOf(step.to).checked);
        EXPECT_EQ(fm->Label2->Caption(), step.choice);
    }
    // On a cell an arrow chooses nothing.
    FocusOn(fm->Edit9);
    PressKey(*fm, arrowRight);
    EXPECT_EQ(fm->Label2->Caption(), facts::swatches[0].choice);
}

// After a wrong answer, the cells the correction repainted are said in the
// window's order with their new colors; after a right one, nothing more.
TEST_F(AccessibilityTest, TheCorrectionIsSaidBrieflyAndBravoAlone)
{
    ClickOn(fm->debut);
    ClickOn(fm->Edit4);
    ClickOn(fm->Edit7);
    std::vector<TColor> before;
    for (const TEdit* cell : numberCells)
        before.push_back(cell->Color());
    TakeAnnouncements(*fm);
    {
        MessageBoxAnswerer answerer;
        ClickOn(fm->valid);
    }
    std::string expected;
    for (std::size_t index = 1; index <= cellCount; ++index)
        if (numberCells[index]->Color() != before[index - 1])
            expected += (expected.empty() ? correctionHeading : ", ") + numberCells[index]->Text() + " " +
                        WordOf(numberCells[index]->Color());
    std::vector<std::string> said = TakeAnnouncements(*fm);
    if (expected.empty()) {  // the one pink cell was right, and so was every white one
        EXPECT_TRUE(said.empty()) << Said(said);
    } else {
        EXPECT_EQ(said, std::vector<std::string>{expected});
    }

    // Painted as the correction shows it, the next list is right.
    ClickOn(fm->debut);
    for (TEdit* cell : numberCells) {
        if (const std::optional<std::size_t> swatch = SwatchShowing(ExpectedColor(cell->Tag())))
            ClickOn(fm->*palette[*swatch].swatch);
        ClickOn(cell);
    }
    TakeAnnouncements(*fm);
    {
        MessageBoxAnswerer answerer;
        ClickOn(fm->valid);
        ASSERT_EQ(answerer.Seen().size(), 1U);
        EXPECT_EQ(answerer.Seen()[0].text, facts::bravo);
    }
    said = TakeAnnouncements(*fm);
    EXPECT_TRUE(said.empty()) << Said(said);
}

TEST_F(AccessibilityTest, TheInstructionAndTheChoiceAreReadable)
{
    ClickOn(fm->debut);
    EXPECT_EQ(Name(fm->Label3), fm->Label3->Caption());
    EXPECT_EQ(Name(fm->Label3).rfind("Coloriez en ", 0), 0U);
    ClickOn(fm->Edit5);
    EXPECT_EQ(Name(fm->Label2), facts::swatches[4].choice);
}

}  // namespace

// The order a page's screen reader reads the window in, browse mode: the
// tab chain, each label after what lies above it, the palette whole.
TEST_F(AccessibilityTest, TheWindowIsReadInTheTabOrderWithEachLabelUnderItsControl)
{
    std::vector<std::string> read;
    for (const TControl* control : fm->ReadingOrder())
        read.push_back(control->Name());
    const std::vector<std::string> expected = {
        "debut",  "Label3", "Edit1",  "Edit2",  "Edit3",  "Edit4", "Edit5",  "Edit6",
        "Label1", "Label2", "Label4", "Edit7",  "Edit8",  "Edit9", "Edit10", "Edit11",
        "Edit12", "Edit13", "Edit14", "Edit15", "Edit16", "valid", "fin",
    };
    EXPECT_EQ(read, expected);
}
