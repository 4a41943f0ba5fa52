// SPDX-License-Identifier: GPL-3.0-or-later
// The built window against the layout it must have, one expected row per
// control, checked both through the control objects and through what the
// window system shows of them.
#include "SwatchFacts.h"
#include "TestFacts.h"
#include "support/ProgramFixture.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace {

enum class Kind { Label, Button, Edit };

// What a control must be, in the window's terms: its place, text, hint and
// font from the tests' facts, the rest from its kind.
struct Expected {
    std::string name;
    Kind kind;
    facts::Place place;  // a label's size only where it has no text
    std::string text;
    std::string hint;  // "" for none
    TColor color;
    int fontPixels;
    bool pressedBox;  // a swatch or a cell: read-only, under an arrow
    bool showsHint;
    bool visible;
    int tabOrder;  // -1 for none
};

// Every control of the window in the order it is made: the four labels, the
// buttons' first, the six swatches, the ten cells, the other two buttons.
const std::vector<Expected>& ExpectedControls()
{
    static const std::vector<Expected> rows = [] {
        namespace pixels = facts::fontPixels;
        namespace places = facts::labelPlaces;
        namespace captions = facts::captions;
        std::vector<Expected> all;
        const auto label = [&](const char* name, const facts::Place& place, const std::string& text, int font) {
            all.push_back({name, Kind::Label, place, text, "", clBtnFace, font, false, false, true, -1});
        };
        int tabOrder = 0;
        const auto button = [&](const char* name, const facts::Place& place, const std::string& caption,
                                const std::string& hint, bool visible) {
            all.push_back({name, Kind::Button, place, caption, hint, clBtnFace, pixels::window, false, !hint.empty(),
                           visible, tabOrder++});
        };
        const auto box = [&](int number, const facts::Place& place, const std::string& hint, TColor color, int font) {
            all.push_back({"Edit" + std::to_string(number), Kind::Edit, place, "", hint, color, font, true, true, true,
                           tabOrder++});
        };
        label("Label1", places::choiceLabel, facts::choiceLabel, pixels::label);
        label("Label2", places::noChoice, facts::noChoice, pixels::label);
        label("Label3", places::instruction, "", pixels::label);
        label("Label4", places::whiteHint, facts::whiteHint, pixels::window);
        button("debut", facts::buttons::newList, captions::newList, facts::newListHint, true);
        int number = 1;
        for (const facts::Swatch& swatch : facts::swatches)
            box(number++, swatch.place, facts::swatchHint, ColorOf(swatch), pixels::window);
        for (const facts::Place& cell : facts::cells)
            box(number++, cell, facts::cellHint, clWindow, pixels::cell);
        button("valid", facts::buttons::check, captions::check, facts::checkHint, false);
        button("fin", facts::buttons::quit, captions::quit, "", true);
        return all;
    }();
    return rows;
}

Kind KindOf(const TControl* control)
{
    if (dynamic_cast<const TLabel*>(control))
        return Kind::Label;
    if (dynamic_cast<const TButton*>(control))
        return Kind::Button;
    return Kind::Edit;
}

std::string TextOf(const TControl* control)
{
    if (auto* label = dynamic_cast<const TLabel*>(control))
        return label->Caption();
    if (auto* button = dynamic_cast<const TButton*>(control))
        return button->Caption();
    return static_cast<const TEdit*>(control)->Text();
}

class WindowLayoutTest : public WindowTest {};

TEST_F(WindowLayoutTest, EveryControlHasTheLayoutsProperties)
{
    const auto& controls = fm->Controls();
    const auto& expected = ExpectedControls();
    ASSERT_EQ(controls.size(), expected.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Expected& want = expected[i];
        const TControl* control = controls[i].get();
        const ShownControl shown = Shown(control);
        SCOPED_TRACE(want.name);

        EXPECT_EQ(control->Name(), want.name) << "created in the table's order";
        EXPECT_EQ(KindOf(control), want.kind);
        EXPECT_TRUE(shown.onClientArea) << "placed directly on the window";
        EXPECT_EQ(control->Left(), want.place.left);
        EXPECT_EQ(control->Top(), want.place.top);
        EXPECT_EQ(shown.left, want.place.left);
        EXPECT_EQ(shown.top, want.place.top);
        if (want.kind == Kind::Label && !want.text.empty()) {
            // Labels fit their text in whatever font stands in.
            EXPECT_EQ(shown.width, TextWidth(*fm, control->Font(), want.text));
            EXPECT_EQ(shown.height, LineHeight(*fm, control->Font()));
        } else {
            EXPECT_EQ(shown.width, want.place.width);
            EXPECT_EQ(shown.height, want.place.height);
        }
        EXPECT_EQ(TextOf(control), want.text);
        EXPECT_EQ(shown.text, want.text);
        EXPECT_EQ(control->Hint(), want.hint);
        EXPECT_EQ(control->ShowHint(), want.showsHint);
        EXPECT_EQ(shown.hint, want.showsHint ? want.hint : "");
        EXPECT_EQ(control->Color(), want.color);
        EXPECT_EQ(shown.background, Drawn(want.color));
        EXPECT_EQ(control->Font().Name, facts::face);
        EXPECT_EQ(control->Font().Height, -want.fontPixels);
        EXPECT_EQ(control->Font().Color, clWindowText);
        // An empty box draws no text: the cells' font is checked with the
        // numbers in them (below).
        if (want.kind != Kind::Edit) {
            EXPECT_EQ(shown.fontPixels, want.fontPixels);
        }
        EXPECT_EQ(control->Visible(), want.visible);
        EXPECT_EQ(shown.visible, want.visible);
        EXPECT_EQ(control->TabOrder(), want.tabOrder);
        EXPECT_EQ(shown.takesFocus, want.tabOrder >= 0);
        EXPECT_EQ(static_cast<bool>(control->OnClick), want.kind != Kind::Label);
        EXPECT_EQ(control->Tag(), 0);
        if (want.kind == Kind::Edit) {
            EXPECT_EQ(static_cast<const TEdit*>(control)->ReadOnly(), want.pressedBox);
            EXPECT_TRUE(shown.readOnly);
        }
        EXPECT_EQ(control->Cursor() == TCursor::crArrow, want.pressedBox);
        EXPECT_EQ(shown.arrowCursor, want.pressedBox);
        if (want.kind == Kind::Label) {
            EXPECT_TRUE(shown.opaque) << "labels are opaque";
        }
    }
}

TEST_F(WindowLayoutTest, TheNumbersAreDrawnInTheCellsFont)
{
    ClickOn(fm->debut);
    for (const TEdit* cell : numberCells) {
        SCOPED_TRACE(cell->Name());
        ASSERT_FALSE(cell->Text().empty());
        EXPECT_EQ(Shown(cell).fontPixels, facts::fontPixels::cell);
    }
}

TEST_F(WindowLayoutTest, TabOrderRunsThroughTheControlsInTheirOrder)
{
    fm->valid->SetVisible(true);  // a hidden button is skipped by the focus chain
    std::vector<std::string> chain;
    for (const Expected& control : ExpectedControls())
        if (control.tabOrder >= 0)
            chain.push_back(control.name);
    EXPECT_EQ(FocusChain(fm->debut, chain.size()), chain);
}

TEST_F(WindowLayoutTest, TheWindowHasItsOwnProperties)
{
    EXPECT_EQ(fm->Caption(), facts::title);
    const ShownWindow shown = Shown(*fm);
    EXPECT_EQ(shown.title, facts::title);
    const facts::Place& place = facts::window;
    EXPECT_EQ(fm->Left(), place.left);
    EXPECT_EQ(fm->Top(), place.top);
    EXPECT_EQ(fm->Width(), place.width);
    EXPECT_EQ(fm->Height(), place.height);
    // The offscreen platform draws no frame: the client area is the frame.
    // A window system may keep a window within a small screen (Wine's
    // null display is 1024 by 768, less than the window at 144 dpi). A
    // browser's page is a window with no frame and no place of its own.
    if (WindowHasFrame()) {
        EXPECT_EQ(shown.left, place.left);
        EXPECT_EQ(shown.top, place.top);
        EXPECT_EQ(shown.width, std::min(place.width, shown.largestWidth));
        EXPECT_EQ(shown.height, std::min(place.height, shown.largestHeight));
    }
    EXPECT_EQ(fm->Color(), clBtnFace);
    EXPECT_EQ(shown.background, Drawn(clBtnFace));
    EXPECT_EQ(fm->Font(), (TFont{facts::face, -facts::fontPixels::window, clWindowText}));
    EXPECT_FALSE(fm->HorzScrollBarVisible());
    EXPECT_FALSE(fm->ShowHint());
    EXPECT_TRUE(fm->Visible());
    EXPECT_TRUE(fm->OnCreate);
    EXPECT_EQ(Application->MainForm(), fm);
}

// Every control is drawn in the layout's family where the system has it,
// else in the free stand-in that the program names (and, on Windows,
// carries); never in the window system's own substitute. Which of the two a
// run must see depends on the fonts it is run with: CTest says which
// (TROMPILA_EXPECTED_FACE), the stand-in by default.
TEST_F(WindowLayoutTest, EveryControlIsDrawnInTheLayoutsFamilyOrItsStandIn)
{
    const char* expected = std::getenv("TROMPILA_EXPECTED_FACE");
    const std::string face = expected != nullptr ? expected : "Comic Neue";
    for (const auto& control : fm->Controls())
        EXPECT_EQ(Shown(control.get()).fontFamily, face) << control->Name();
}

constexpr std::uint32_t opaqueBlack = 0xFF000000U, opaqueLime = 0xFF00FF00U;

TEST_F(WindowLayoutTest, TheIconsAre32By32AndTheWindowsHasNoDigit)
{
    if (!WindowHasFrame())
        GTEST_SKIP() << "a page has one icon, the program's (its end-to-end tests check it)";
    const Picture windowIcon = WindowIcon(*fm);
    const Picture appIcon = ApplicationIcon();
    EXPECT_EQ(fm->Icon().ResourceName, "WINDOWICON");
    EXPECT_EQ(Application->Icon().ResourceName, "MAINICON");
    ASSERT_EQ(windowIcon.size(), 32U * 32U);
    ASSERT_EQ(appIcon.size(), 32U * 32U);
    EXPECT_EQ(appIcon, ResourcePicture("MAINICON"));
    EXPECT_EQ(windowIcon, ResourcePicture("WINDOWICON"));

    for (const Picture* icon : {&windowIcon, &appIcon})
        for (const std::uint32_t pixel : *icon)
            EXPECT_EQ(pixel >> 24U, 0xFFU) << "fully opaque";
    int black = 0, lime = 0;
    std::set<std::uint32_t> colors;
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) {
            const auto at = static_cast<std::size_t>(y * 32 + x);
            black += appIcon[at] == opaqueBlack ? 1 : 0;
            lime += appIcon[at] == opaqueLime ? 1 : 0;
            colors.insert(windowIcon[at]);
        }
    EXPECT_GT(black, 150) << "a black square in the middle";
    EXPECT_GT(lime, 30) << "holding a lime digit";
    EXPECT_GT(colors.size(), 4U) << "the window icon's speckles run on through the middle";
}

TEST_F(WindowLayoutTest, ResizingMovesNoControlAndNeverScrollsSideways)
{
    for (const auto& [width, height] :
         {std::pair{900, 500}, std::pair{300, 120}, std::pair{facts::window.width, facts::window.height}}) {
        ResizeWindow(*fm, width, height);
        for (const auto& control : fm->Controls()) {
            EXPECT_EQ(Shown(control.get()).left, control->Left()) << control->Name();
            EXPECT_EQ(Shown(control.get()).top, control->Top()) << control->Name();
        }
        EXPECT_FALSE(Shown(*fm).horizontalScrollBar);
    }
    ResizeWindow(*fm, 300, 120);
    EXPECT_TRUE(Shown(*fm).verticalScrollBar) << "a shorter window scrolls down to its controls";
}

// Every label lies whole inside the client area, in whatever font the
// system gave it: where a font wider than the layout's (its own missing)
// makes a text run past the right edge, the window widens to hold it. Over
// many exercises, as the instruction's length depends on its rule.
TEST_F(WindowLayoutTest, EveryLabelLiesWholeInsideTheWindow)
{
    constexpr int exercises = 30;
    for (int exercise = 0; exercise < exercises; ++exercise) {
        ClickOn(fm->debut);
        const int clientWidth = Shown(*fm).clientWidth;
        for (const auto& control : fm->Controls())
            if (dynamic_cast<const TLabel*>(control.get()) != nullptr) {
                const ShownControl label = Shown(control.get());
                ASSERT_LE(label.left + label.width, clientWidth) << control->Name() << ": \"" << label.text << '"';
            }
    }
}

// The lowest edge of any control, "Contrôler" included while hidden: the
// window must be this tall to show everything without scrolling.
int LowestEdge()
{
    int lowest = 0;
    for (const auto& control : fm->Controls())
        lowest = std::max(lowest, control->Top() + control->Height());
    return lowest;
}

TEST_F(WindowLayoutTest, AScrollBarComesOnlyWhenAControlIsCutOff)
{
    ResizeWindow(*fm, 700, LowestEdge());
    EXPECT_FALSE(Shown(*fm).verticalScrollBar) << "everything fits exactly";
    ResizeWindow(*fm, 700, LowestEdge() - 1);
    EXPECT_TRUE(Shown(*fm).verticalScrollBar) << "one pixel cut off";
}

// A touchpad turns the wheel by fractions of a notch: four quarter turns
// scroll as far as one whole notch.
TEST_F(WindowLayoutTest, FineWheelStepsAddUpToAWholeNotch)
{
    ResizeWindow(*fm, 700, 120);
    TurnWheel(*fm, -120);
    const int notch = Shown(*fm).scrolledDown;
    ASSERT_GT(notch, 0) << "a notch down scrolls";
    TurnWheel(*fm, 120);
    ASSERT_EQ(Shown(*fm).scrolledDown, 0);
    for (int quarter = 0; quarter < 4; ++quarter)
        TurnWheel(*fm, -30);
    EXPECT_EQ(Shown(*fm).scrolledDown, notch);
}

TEST_F(WindowLayoutTest, BeforeTheFirstExerciseTheCellsAreEmptyAndUnnumbered)
{
    ASSERT_EQ(numberCells[1], fm->Edit7);
    EXPECT_EQ(numberCells[5], fm->Edit11);
    EXPECT_EQ(numberCells[6], fm->Edit12);
    EXPECT_EQ(numberCells[10], fm->Edit16);
    for (std::size_t index = 1; index <= cellCount; ++index)  // the boxes after the swatches
        EXPECT_EQ(numberCells[index]->Name(), "Edit" + std::to_string(facts::swatches.size() + index))
            << "entry " << index;
    for (const TEdit* cell : numberCells) {
        EXPECT_EQ(cell->Text(), "");
        EXPECT_EQ(cell->Tag(), 0);
        EXPECT_EQ(cell->Color(), clWindow);
    }
    EXPECT_EQ(fm->Label2->Caption(), facts::noChoice);
    EXPECT_EQ(fm->Label3->Caption(), "");
    EXPECT_FALSE(fm->valid->Visible());
    EXPECT_EQ(selectedColor, 0);
}

}  // namespace
