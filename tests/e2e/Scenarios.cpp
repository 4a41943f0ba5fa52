// SPDX-License-Identifier: GPL-3.0-or-later
// What a pupil and a screen reader do with the program, on every platform
// it is built for (Program.h): the mouse, the keyboard alone, the
// accessibility interface alone; what is then read back from the screen.
#include "e2e/Program.h"
#include "e2e/Vision.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <set>
#include <thread>

namespace e2e {
namespace {

TEST_F(ProgramTest, TheWindowShowsItsTitleSwatchesAndEmptyCells)
{
    EXPECT_EQ(Screen().WindowTitle(Program().Window()), facts::title);
    ASSERT_EQ(Program().SwatchPlaces().size(), 6U);
    EXPECT_EQ(SwatchColors(), swatchColors);
    EXPECT_EQ(Program().CellNames(), std::vector<std::string>(10, facts::emptyCell));
    EXPECT_TRUE(Program().Numbers().empty());
    EXPECT_EQ(Program().Shown(facts::captions::check), false);
    EXPECT_EQ(Instruction(), "");
    const std::vector<std::string> labels = Program().Labels();
    EXPECT_EQ(std::count(labels.begin(), labels.end(), facts::whiteHint), 1)
        << "accents shown; the labels: " << testing::PrintToString(labels);
}

TEST_F(ProgramTest, NouvelleListeFillsTheCellsAndTheInstruction)
{
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 10U) << "pairwise distinct";
    for (const int n : numbers) {
        EXPECT_GE(n, facts::numbers::least);
        EXPECT_LE(n, facts::numbers::most);
    }
    EXPECT_LT(rule.divisor1, rule.divisor2);
    EXPECT_EQ(std::set<int>({rule.swatch1, rule.swatch2, rule.swatchBoth}).size(), 3U);
    EXPECT_EQ(CellColors(), std::vector<Rgb>(10, white));
    std::vector<std::string> names;
    for (const int n : numbers)
        names.push_back(std::to_string(n) + ", blanc");
    EXPECT_EQ(Program().CellNames(), names);
}

// Every control, found by its role and name, stands where the window's
// layout puts it, in proportion to the screen's density, relative to
// "Nouvelle liste" (whose own place depends on the window's frame).
TEST_F(ProgramTest, EveryControlStandsWhereTheLayoutPutsIt)
{
    NewExercise();  // Contrôler shows
    struct Place {
        std::string what;
        std::optional<Rect> place;
        facts::Place layout;  // labels fit their text: no size
    };
    const auto cells = Program().CellPlaces();
    const auto swatches = Program().SwatchPlaces();
    ASSERT_EQ(cells.size(), facts::cells.size());
    ASSERT_EQ(swatches.size(), facts::swatches.size());
    const Rect debut = Program().ButtonPlace(facts::captions::newList);
    std::vector<Place> places{
        {facts::captions::quit, Program().ButtonPlace(facts::captions::quit), facts::buttons::quit},
        {facts::captions::check, Program().ButtonPlace(facts::captions::check), facts::buttons::check},
        {facts::choiceLabel, Program().LabelPlace(facts::choiceLabel), facts::labelPlaces::choiceLabel},
        {facts::noChoice, Program().LabelPlace(facts::noChoice), facts::labelPlaces::noChoice},
        {facts::whiteHint, Program().LabelPlace(facts::whiteHint), facts::labelPlaces::whiteHint},
    };
    for (std::size_t i = 0; i < facts::cells.size(); ++i)
        places.push_back({"cell " + std::to_string(i + 1), cells[i], facts::cells[i]});
    for (std::size_t i = 0; i < facts::swatches.size(); ++i)
        places.push_back({"swatch " + std::to_string(i + 1), swatches[i], facts::swatches[i].place});
    const facts::Place& debutLayout = facts::buttons::newList;
    EXPECT_NEAR(debut.width, Program().Scaled(debutLayout.width), 1);
    EXPECT_NEAR(debut.height, Program().Scaled(debutLayout.height), 1);
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        ASSERT_TRUE(place.place.has_value());
        EXPECT_NEAR(place.place->left - debut.left,
                    Program().Scaled(place.layout.left) - Program().Scaled(debutLayout.left), 1);
        EXPECT_NEAR(place.place->top - debut.top,
                    Program().Scaled(place.layout.top) - Program().Scaled(debutLayout.top), 1);
        if (place.layout.width > 0) {
            EXPECT_NEAR(place.place->width, Program().Scaled(place.layout.width), 1);
            EXPECT_NEAR(place.place->height, Program().Scaled(place.layout.height), 1);
        }
    }
}

TEST_F(ProgramTest, ASwatchThenACellPaintsExactlyThatCell)
{
    NewExercise();
    std::vector<Rgb> want(10, white);
    for (const auto& [cell, swatch] : {std::pair{0, 0}, std::pair{6, 4}, std::pair{9, 2}, std::pair{0, 5}}) {
        Paint(cell, swatch);
        want[static_cast<std::size_t>(cell)] = swatchColors[static_cast<std::size_t>(swatch)];
        EXPECT_EQ(CellColors(), want);
    }
}

TEST_F(ProgramTest, AWrongAnswerIsCorrectedAfterOkInABoxCaptionedWithTheProgramsName)
{
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    // Cell 0 takes a color its number must not have; the rest stay white.
    Paint(0, rule.SwatchFor(numbers[0]) == 0 ? 1 : 0);
    const std::vector<Rgb> before = CellColors();

    Click(facts::captions::check);
    const auto box = WaitForBox();
    ASSERT_TRUE(box.has_value()) << "no message box";
    EXPECT_EQ(box->text, correction);
    EXPECT_EQ(box->caption, facts::boxCaption);
    EXPECT_EQ(box->button, facts::captions::ok);
    const std::string read = ClosestReading(Screen().Capture(), box->textArea, correction);
    EXPECT_LE(Distance(read, correction), 3U) << "the box reads \"" << read << "\"";
    // While the box is open the window takes no click and nothing changes
    // (cells 0 and 5, at the left, are not under the box).
    Click(Program().SwatchPlaces().at(4));
    Click(Program().CellPlaces().at(5));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CellColors().at(0), before.at(0));
    EXPECT_EQ(CellColors().at(5), before.at(5));
    EXPECT_EQ(Program().Shown(facts::captions::check), true);

    const std::vector<Rect> cells = Program().CellPlaces();
    Screen().Click(box->onButton);
    EXPECT_TRUE(WaitFor([&] { return CellColors(cells) == Answer(numbers, rule); })) << "the correction is shown";
    EXPECT_TRUE(WaitFor([&] { return Program().Shown(facts::captions::check) == false; })) << "Contrôler is gone";
}

TEST_F(ProgramTest, AnExerciseSolvedFromWhatTheWindowShowsGivesBravo)
{
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    for (int i = 0; i < 10; ++i)
        if (const int swatch = rule.SwatchFor(numbers[static_cast<std::size_t>(i)]); swatch != 5)
            Paint(i, swatch);
    const std::vector<Rgb> painted = CellColors();

    Click(facts::captions::check);
    const auto box = WaitForBox();
    ASSERT_TRUE(box.has_value()) << "no message box";
    EXPECT_EQ(box->text, bravo);
    Screen().Click(box->onButton);
    EXPECT_TRUE(WaitFor([&] { return Program().Shown(facts::captions::check) == false; })) << "Contrôler is gone";
    EXPECT_EQ(CellColors(), painted) << "the pupil's colors stay";
}

// A pupil who sees colors differently (each of the four deficiencies,
// simulated on what the screen shows) tells every swatch from every other
// (a quarter of a mark's square, as much as a digit's stroke, differs by
// a large difference), and every paint of a cell from every other and
// from white (the share of its pixels the facts give), where their colors
// alone are taken for one another. The number reads whole on every paint
// beside its mark, and each of a painted cell's marks is its swatch's more
// than any other.
TEST_F(ProgramTest, EveryPaintIsToldApartWithoutItsHue)
{
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    constexpr std::size_t cell = 0;
    const std::string number = std::to_string(numbers[cell]);
    const Rect box = Program().CellPlaces().at(cell);
    const std::vector<Rect> swatches = Program().SwatchPlaces();
    const Screenshot palette = Screen().Capture();
    std::vector<Screenshot> paints;  // the cell, painted with each swatch in turn
    for (std::size_t swatch = 0; swatch < swatches.size(); ++swatch) {
        Paint(static_cast<int>(cell), static_cast<int>(swatch));
        Screen().MoveMouse(Program().Away());  // no hint over the cell
        paints.push_back(Screen().Settled(box));
        const std::string read = ClosestReading(paints.back(), NumberArea(box), number, "0123456789");
        EXPECT_EQ(read, number) << "on the paint of swatch " << swatch;
    }
    const int side = Program().Scaled(facts::marks::swatch[0].side), clearSwatch = side * side / 4,
              clearCell = box.width * box.height * facts::seenApartPercent / 100;
    for (const Deficiency deficiency : deficiencies) {
        SCOPED_TRACE(ToString(deficiency));
        for (std::size_t a = 0; a < swatches.size(); ++a)
            for (std::size_t b = a + 1; b < swatches.size(); ++b) {
                EXPECT_GE(PixelsSeenApart(palette, swatches[a], palette, swatches[b], deficiency), clearSwatch)
                    << "swatches " << swatchWords[a] << " and " << swatchWords[b];
                EXPECT_GE(PixelsSeenApart(paints[a], box, paints[b], box, deficiency), clearCell)
                    << "a cell painted " << swatchWords[a] << " and " << swatchWords[b];
            }
    }
    // The mark's ink, dark on its paint, in a cell and on each swatch.
    const auto inkOf = [](const Screenshot& shot, const Rect& square, const Rgb& paint) {
        std::vector<bool> ink;
        for (int y = square.top; y < square.top + square.height; ++y)
            for (int x = square.left; x < square.left + square.width; ++x)
                ink.push_back(Contrast(shot.At(x, y), paint) >= seenContrast);
        return ink;
    };
    const auto differing = [](const std::vector<bool>& a, const std::vector<bool>& b) {
        return std::inner_product(a.begin(), a.end(), b.begin(), 0, std::plus<>(), std::not_equal_to<>());
    };
    for (std::size_t painted = 0; painted < swatches.size(); ++painted) {
        if (painted == facts::unpaintedSwatch)
            continue;
        for (const Rect& square : MarkSquares(box, facts::marks::cell)) {
            const auto cellInk = inkOf(paints[painted], square, swatchColors[painted]);
            std::vector<int> apart;
            for (std::size_t swatch = 0; swatch < swatches.size(); ++swatch)
                apart.push_back(
                    differing(cellInk, inkOf(palette, MarkSquares(swatches[swatch], facts::marks::swatch)[0],
                                             swatchColors[swatch])));
            EXPECT_EQ(std::min_element(apart.begin(), apart.end()) - apart.begin(), static_cast<long>(painted))
                << "a mark of a cell painted " << swatchWords[painted]
                << " differs from each swatch's in so many pixels: " << testing::PrintToString(apart);
        }
    }
}

TEST_F(ProgramTest, RestingThePointerOnACellShowsItsHint)
{
    const Rect cell = Program().CellPlaces().at(7);
    EXPECT_TRUE(HintAfterResting({cell.left + cell.width / 2, cell.top + cell.height / 2}, cellHint))
        << "no tool tip reading \"" << cellHint << '"';
}

// A double click on a painted cell leaves it as the screen showed it: its
// number is never shown selected over its paint.
TEST_F(ProgramTest, ADoubleClickLeavesAPaintedCellAsItWas)
{
    NewExercise();
    Paint(2, 2);
    const Rect cell = Program().CellPlaces().at(2);
    const Rect around{cell.left - 4, cell.top - 4, cell.width + 8, cell.height + 8};
    Screen().MoveMouse(Program().Away());
    const Screenshot before = Screen().Settled(around);
    Screen().DoubleClick({cell.left + cell.width / 2, cell.top + cell.height / 2});
    Screen().MoveMouse(Program().Away());
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(ChangedPixels(before, Screen().Settled(around), around), 0);
}

// By the screen's right edge the white swatch's hint, which would pass it,
// moves left and shows whole, as read from the screen.
TEST_F(ProgramTest, AHintByTheScreensRightEdgeShowsWhole)
{
    const int screenWidth = Screen().Capture().Width();
    const unsigned long window = Program().Window();
    Screen().MoveWindow(window,
                        {screenWidth - Screen().ClientSize(window).x - Program().Scaled(10), Program().Scaled(40)});
    ASSERT_TRUE(WaitFor([&] {
        const int right = Screen().ClientOrigin(window).x + Screen().ClientSize(window).x;
        return right > screenWidth - Program().Scaled(20) && right <= screenWidth;
    })) << "the window did not move to the screen's right edge";
    const Rect white = Program().SwatchPlaces().back();
    const std::optional<Rect> tip =
        HintAfterResting({white.left + white.width / 2, white.top + white.height / 2}, swatchHint);
    ASSERT_TRUE(tip) << "no tool tip reading \"" << swatchHint << '"';
    EXPECT_GE(tip->left, 0);
    EXPECT_LE(tip->left + tip->width, screenWidth) << "the hint passes the screen's right edge";
    const std::string read = ClosestReading(Screen().Capture(), *tip, swatchHint);
    EXPECT_LE(Distance(read, swatchHint), 3U) << "the hint reads \"" << read << '"';
    EXPECT_LE(Distance(read.substr(read.size() - std::min<std::size_t>(read.size(), 8)), "utiliser"), 1U)
        << "the hint reads \"" << read << "\", not to its last word";
}

TEST_F(ProgramTest, QuitterEndsTheProgramWithExitCodeZero)
{
    NewExercise();
    Paint(2, 3);
    Click(facts::captions::quit);
    EXPECT_EQ(Program().Running().Wait(20s), std::optional<int>(0));
}

TEST_F(ProgramTest, ACloseRequestFromTheWindowSystemEndsItWithExitCodeZero)
{
    NewExercise();
    Screen().SendDeleteWindow(Program().Window());
    EXPECT_EQ(Program().Running().Wait(20s), std::optional<int>(0)) << "closed at once, no question asked";
}

// The keyboard alone, as a pupil without a mouse plays: Tab and Shift+Tab
// to move, Space and Enter to press, each move checked on what a screen
// reader says has the focus; the paint read back from the screen.
TEST_F(ProgramTest, AnExerciseIsSolvedWithTheKeysAloneToBravo)
{
    ASSERT_TRUE(TheKeysGoToTheWindow());
    ASSERT_TRUE(pupil_.FocusIsOn(facts::captions::newList));
    pupil_.Press();
    const auto [numbers, rule] = ShownExercise();
    ASSERT_EQ(numbers.size(), 10U);
    ASSERT_TRUE(pupil_.Paint(numbers, [&rule](int n) { return rule.SwatchFor(n); }));
    const std::vector<Rect> cells = Program().CellPlaces();
    EXPECT_TRUE(WaitFor([&] { return CellColors(cells) == Answer(numbers, rule); })) << "the screen shows the paint";
    Screen().Keys({"Return"});
    const auto box = WaitForBox();
    ASSERT_TRUE(box.has_value()) << "no message box";
    EXPECT_EQ(box->text, bravo);
    Screen().Keys({"Return"});
    EXPECT_TRUE(WaitFor([&] { return !Program().OpenBox(); })) << "Enter closed the box";
    EXPECT_TRUE(pupil_.FocusIsOn(facts::captions::newList));
    Screen().Keys({"space", "space"});
    EXPECT_TRUE(WaitFor([&] { return Program().Shown(facts::captions::check) == true; }));
    EXPECT_TRUE(Program().Running().Running()) << "two presses after the verdict do not end the program";
}

// A whole exercise through the accessibility interface alone, as a screen
// reader does it from another program: the swatches as radio buttons and
// the cells as buttons, each pressed by its action, the choice checked,
// the choice and each painted cell announced; the verdict's box closed as
// a screen reader's user does.
TEST_F(ProgramTest, AnExerciseIsSolvedThroughTheAccessibilityInterfaceAlone)
{
    ASSERT_TRUE(Program().Press(facts::captions::newList));
    const auto [numbers, rule] = ShownExercise();
    ASSERT_EQ(numbers.size(), 10U);
    // What the new list announced came before; only the painting's
    // announcements count below.
    const auto listener = Program().Listen();
    listener->Heard();
    int chosen = -1;
    for (const int number : numbers) {
        const int swatch = rule.SwatchFor(number);
        if (swatch == facts::unpaintedSwatch)
            continue;
        const std::string& word = swatchWords[static_cast<std::size_t>(swatch)];
        SCOPED_TRACE(std::to_string(number) + " " + word);
        if (Program().NamesActions()) {
            const auto actions = Program().Actions(word);
            EXPECT_EQ(std::count(actions.begin(), actions.end(), facts::actions::swatch), 1)
                << testing::PrintToString(actions);
        }
        ASSERT_TRUE(Program().Press(word));
        EXPECT_TRUE(WaitFor([&] { return Program().Checked(word); })) << "the swatch is checked";
        std::vector<std::string> heard;
        const auto heardOf = [&](const std::string& text) {
            const auto now = listener->Heard();
            heard.insert(heard.end(), now.begin(), now.end());
            return std::count(heard.begin(), heard.end(), text);
        };
        // The choice is announced where it changes, before the pupil goes
        // on (as a screen reader's user waits to hear it).
        const std::string& choice = choiceTexts[static_cast<std::size_t>(swatch)];
        if (swatch != chosen) {
            EXPECT_TRUE(WaitFor([&] { return heardOf(choice) >= 1; }))
                << "\"" << choice << "\" unsaid; heard: " << testing::PrintToString(heard);
        }
        chosen = swatch;
        const std::string cell = std::to_string(number) + ", " + facts::unpainted;
        if (Program().NamesActions()) {
            const auto cellActions = Program().Actions(cell);
            EXPECT_EQ(std::count(cellActions.begin(), cellActions.end(), facts::actions::cell), 1)
                << testing::PrintToString(cellActions);
        }
        ASSERT_TRUE(Program().Press(cell));
        const std::string painted = std::to_string(number) + ", " + word;
        EXPECT_TRUE(WaitFor([&] { return Program().Named(painted); })) << "no cell is called \"" << painted << '"';
        EXPECT_TRUE(WaitFor([&] { return heardOf(painted) == 1; })) << "heard: " << testing::PrintToString(heard);
    }
    ASSERT_TRUE(Program().Press(facts::captions::check));
    const auto box = WaitForBox();
    ASSERT_TRUE(box.has_value()) << "no message box";
    EXPECT_EQ(box->text, bravo);
    Program().AnswerBox();
    EXPECT_TRUE(WaitFor([&] { return !Program().OpenBox(); })) << "the box stays open";
    EXPECT_TRUE(WaitFor([&] { return Program().Shown(facts::captions::check) == false; })) << "Contrôler is gone";
}

// The focus ring, read from the screen: the pixels of a control that
// change, with a contrast of at least 3:1, when the focus comes to it by
// Tab, on a cell of every paint, every swatch and a button.
TEST_F(ProgramTest, EveryCellSwatchAndButtonShowsItsFocus)
{
    ASSERT_TRUE(TheKeysGoToTheWindow());
    ASSERT_TRUE(pupil_.FocusIsOn(facts::captions::newList));
    EveryFocusRingShows();
}

}  // namespace
}  // namespace e2e
