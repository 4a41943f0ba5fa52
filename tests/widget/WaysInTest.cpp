// SPDX-License-Identifier: GPL-3.0-or-later
// The ways into the window other than a plain mouse click: accessibility
// actions as a screen reader performs them, the keyboard, clicks that were
// asked for before the window changed, and all of them while the message
// box is open. A hidden control must never act, and nothing in the window
// may react while the box is open.
#include "TestFacts.h"
#include "support/ProgramFixture.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string press = "Press";
using facts::bravo;
using facts::correction;

bool Offers(const TControl* control, const std::string& action)
{
    const auto actions = AccessibleActions(control);
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

// Everything of the window that an action could change.
struct Snapshot {
    std::vector<std::int32_t> numbers;
    std::vector<TColor> colors;
    std::string instruction;
    std::string selection;
    bool controlerShown;
    bool windowShown;
    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* out)
{
    *out << "numbers";
    for (const auto n : s.numbers)
        *out << ' ' << n;
    *out << ", colors";
    for (const auto c : s.colors)
        *out << ' ' << std::hex << c << std::dec;
    *out << ", instruction \"" << s.instruction << "\", selection \"" << s.selection << "\", Contrôler "
         << (s.controlerShown ? "shown" : "hidden") << ", window " << (s.windowShown ? "shown" : "closed");
}

Snapshot Take()
{
    return {CellNumbers(),         CellColors(),         fm->Label3->Caption(),
            fm->Label2->Caption(), fm->valid->Visible(), fm->Visible()};
}

class WaysInTest : public WindowTest {};

TEST_F(WaysInTest, AHiddenButtonOffersNoPressAndIgnoresOneAskedForAnyway)
{
    ASSERT_FALSE(fm->valid->Visible());
    EXPECT_FALSE(Offers(fm->valid, press)) << "before the first exercise";
    const Snapshot before = Take();
    MessageBoxAnswerer answerer;
    DoAccessibleAction(fm->valid, press);  // once divided by the divisors, still zero
    EXPECT_TRUE(answerer.Seen().empty()) << "no verdict before any exercise";
    EXPECT_EQ(Take(), before);

    ClickOn(fm->debut);
    EXPECT_TRUE(Offers(fm->valid, press)) << "shown with the exercise";
    ClickOn(fm->valid);
    ASSERT_EQ(answerer.Seen().size(), 1U);
    EXPECT_FALSE(Offers(fm->valid, press)) << "after the check";
    const Snapshot judged = Take();
    DoAccessibleAction(fm->valid, press);
    EXPECT_EQ(answerer.Seen().size(), 1U) << "an exercise is judged once";
    EXPECT_EQ(Take(), judged);
}

TEST_F(WaysInTest, VisibleButtonsArePressedAsByTheMouse)
{
    ASSERT_TRUE(Offers(fm->debut, press));
    DoAccessibleAction(fm->debut, press);
    EXPECT_TRUE(fm->valid->Visible());
    EXPECT_EQ(CellColors(), std::vector<TColor>(cellCount, clWhite));
    EXPECT_NE(CellNumbers(), std::vector<std::int32_t>(cellCount, 0));

    MessageBoxAnswerer answerer;
    DoAccessibleAction(fm->valid, press);
    ASSERT_EQ(answerer.Seen().size(), 1U);
    EXPECT_FALSE(fm->valid->Visible());
}

// While the verdict is shown, every channel into the window is tried: the
// mouse, the keyboard and accessibility actions on every control, "Quitter"
// included. After OK the correction belongs to the exercise that was judged.
TEST_F(WaysInTest, NothingInTheWindowReactsWhileTheBoxIsOpen)
{
    ClickOn(fm->debut);
    ClickOn(fm->Edit4);
    for (const TEdit* cell : numberCells)
        ClickOn(cell);  // all pink: always wrong
    const std::vector<std::int32_t> numbers = CellNumbers();
    const std::string instruction = fm->Label3->Caption();
    Snapshot whileOpen{};
    Snapshot afterTries{};
    MessageBoxAnswerer answerer([&] {
        whileOpen = Take();
        for (const auto& control : fm->Controls()) {
            ClickOn(control.get());
            for (const std::string& action : {press, std::string("SetFocus")})
                DoAccessibleAction(control.get(), action);
        }
        afterTries = Take();
    });
    ClickOn(fm->valid);
    ASSERT_EQ(answerer.Seen().size(), 1U);
    EXPECT_EQ(answerer.Seen().front().text, correction);
    EXPECT_EQ(afterTries, whileOpen);
    EXPECT_TRUE(fm->Visible()) << "Quitter did not act under the box";
    EXPECT_EQ(CellNumbers(), numbers) << "no new exercise was drawn under the box";
    EXPECT_EQ(fm->Label3->Caption(), instruction);
    EXPECT_FALSE(fm->valid->Visible());
}

TEST_F(WaysInTest, KeysSentWhileTheBoxIsOpenReachOnlyTheBox)
{
    ClickOn(fm->debut);
    FocusOn(fm->debut);
    Snapshot whileOpen{};
    MessageBoxAnswerer answerer([&] {
        whileOpen = Take();
        for (const char key : {'\t', 'a', '7'})
            PressKey(*fm, key);
    });
    ClickOn(fm->valid);
    ASSERT_EQ(answerer.Seen().size(), 1U);
    EXPECT_EQ(CellNumbers(), whileOpen.numbers);
}

// Escape, letters and digits press no button; Tab walks the controls and
// passes over "Contrôler" while it is hidden. (Space and Enter: KeyboardTest.)
TEST_F(WaysInTest, TheKeyboardPressesOnlyTheFocusedVisibleButton)
{
    FocusOn(fm->debut);
    ASSERT_EQ(FocusedControl(*fm), fm->debut);
    for (const char key : {'\x1b', 'x', '5'})
        PressKey(*fm, key);
    EXPECT_FALSE(fm->valid->Visible()) << "only Space and Enter press a button";
    PressKey(*fm, ' ');
    EXPECT_TRUE(fm->valid->Visible()) << "Space pressed Nouvelle liste";

    FocusOn(fm->Edit16);
    PressKey(*fm, '\t');
    ASSERT_EQ(FocusedControl(*fm), fm->valid);
    MessageBoxAnswerer answerer([] { PressKey(*fm, '\r'); });
    PressKey(*fm, ' ');
    ASSERT_EQ(answerer.Seen().size(), 1U);
    EXPECT_FALSE(fm->valid->Visible());
    EXPECT_EQ(FocusedControl(*fm), fm->debut);

    FocusOn(fm->Edit16);
    PressKey(*fm, '\t');
    EXPECT_EQ(FocusedControl(*fm), fm->fin) << "the hidden Contrôler is passed over";
}

// A press asked for through accessibility lands a moment later; if the
// button was hidden meanwhile (here by a mouse click that judged the
// exercise), it must not act.
TEST_F(WaysInTest, APressQueuedBeforeTheButtonWasHiddenDoesNothing)
{
    ClickOn(fm->debut);
    MessageBoxAnswerer answerer;
    StartAccessibleAction(fm->valid, press);
    ClickOn(fm->valid);
    SettleAccessibleActions();
    EXPECT_EQ(answerer.Seen().size(), 1U) << "judged once, by the mouse";
    EXPECT_FALSE(fm->valid->Visible());
}

TEST_F(WaysInTest, TheCheckDividesByNoZeroBeforeTheFirstExercise)
{
    // The check's own arithmetic, reached directly: no rule yet, no multiple.
    fm->valid->SetVisible(true);
    MessageBoxAnswerer answerer;
    ClickOn(fm->valid);
    ASSERT_EQ(answerer.Seen().size(), 1U);
    EXPECT_EQ(answerer.Seen().front().text, correction) << "empty cells in the window's color are not white";
    EXPECT_EQ(CellColors(), std::vector<TColor>(cellCount, clWhite));
}

}  // namespace
