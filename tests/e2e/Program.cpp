// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Program.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

namespace e2e {

// Samples the picture down or up to size by size pixels by nearest neighbour. The result runs row
// by row, each pixel as 0xAARRGGBB with full alpha; it is empty, with a test failure recorded,
// when the file does not hold the expected strings.
std::vector<std::uint32_t> IconPixels(const std::string& xpm, int size)
{
    // "32 32 16 1", then 16 "<key> c #RRGGBB", then the rows.
    std::ifstream in(xpm);
    std::vector<std::string> strings;
    // Keeps what stands between the first and the last quote of a line, so one string per line;
    // lines without a quote, such as the C declaration around the strings, are passed over.
    for (std::string line; std::getline(in, line);)
        if (const auto open = line.find('"'); open != std::string::npos)
            strings.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
    constexpr std::size_t colors = 16, side = 32;
    // A whole picture has 1 + 16 + 32 = 49 strings. A file that cannot be opened yields none and
    // so ends here too, rather than at an index out of range below.
    if (strings.size() != 1 + colors + side) {
        ADD_FAILURE() << xpm << " is not a 32-by-32 picture of 16 colors";
        return {};
    }
    std::map<char, std::uint32_t> palette;
    // The key is the character at 0 and the hex digits start at 5, after " c #": "a c #336699"
    // maps 'a' to 0xFF336699.
    for (std::size_t i = 1; i <= colors; ++i)
        palette[strings[i][0]] =
            0xFF000000U | static_cast<std::uint32_t>(std::stoul(strings[i].substr(5), nullptr, 16));
    std::vector<std::uint32_t> pixels;
    // Integer division picks the source pixel: for size 16, x = 0, 1, 2 read columns 0, 2, 4; for
    // size 64 each column is read twice. As x stays below size, the index stays below 32.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.push_back(
                palette[strings[1 + colors + static_cast<std::size_t>(y) * side / static_cast<std::size_t>(size)]
                               [static_cast<std::size_t>(x) * side / static_cast<std::size_t>(size)]]);
    return pixels;
}

bool ProgramUnderTest::WindowShownAndSettled(std::chrono::seconds patience)
{
    // The wait also ends when the process does, so that a crash at the start fails at once instead
    // of using up the patience. That is why window_ is tested again: a true result alone does not
    // mean that a window was found. The window stays in window_ for later calls.
    if (!WaitFor([&] { return (window_ = desktop_->FindWindow(facts::title)) != 0 || !process_->Running(); },
                 patience) ||
        window_ == 0) {
        ADD_FAILURE() << "no window titled " << facts::title << " within " << patience.count()
                      << " s: " << process_->Story() << "\nthe desktop's windows: " << desktop_->ShownWindowTitles()
                      << "; its window manager: " << desktop_->WindowManagerStory();
        return false;
    }
    // The window manager frames the window and the program then puts the
    // frame in its place: the client area settles after the window maps.
    Point settled{-1, -1};
    // Settled means that two polls in a row see the same origin and that the window manager has
    // published all four frame extents. Origins of (0,0), (5,30), (5,30) pass at the third poll;
    // the start value of (-1,-1) keeps the first poll from matching an ordinary origin.
    if (!WaitFor([&] {
            const Point now = desktop_->ClientOrigin(window_);
            const bool still = now.x == settled.x && now.y == settled.y &&
                               desktop_->CardinalProperty(window_, "_NET_FRAME_EXTENTS").size() == 4;
            settled = now;
            // The pause sets the least distance between two readings; read back to back, they
            // could agree while the window is still about to move.
            std::this_thread::sleep_for(100ms);
            return still;
        })) {
        ADD_FAILURE() << "the framed window never settled";
        return false;
    }
    return true;
}

void ProgramTest::SetUp()
{
    program_ = StartProgram();
    // A fatal failure here makes GoogleTest skip the test's body, but TearDown still runs.
    ASSERT_TRUE(program_->Started());
}

// Builds suite.test, then the program's variant, then the kind: with an empty variant,
// "Window.Opens.ppm". It needs a running test, since current_test_info() is null outside one, and
// a program_ that is set.
std::filesystem::path ProgramTest::FailureFile(const std::string& kind) const
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::create_directories(E2E_ARTIFACTS);
    return std::filesystem::path(E2E_ARTIFACTS) /
           (std::string(info->test_suite_name()) + "." + info->name() + program_->Variant() + "." + kind);
}

void ProgramTest::TearDown()
{
    // The screenshot has to come before the reset below, which destroys the program object. The
    // test of program_ covers a start that gave none, as FailureFile reads its variant.
    if (HasFailure() && program_) {
        const std::string path = FailureFile("ppm").string();
        Screen().Capture().SavePpm(path);
        std::cout << "Screenshot of the failure: " << path << "\n";
    }
    program_.reset();
}

void ProgramTest::Click(const Rect& place) const
{
    Screen().Click({place.left + place.width / 2, place.top + place.height / 2});
}

std::pair<std::vector<int>, Rule> ProgramTest::NewExercise() const
{
    Click(facts::captions::newList);
    // The pointer leaves the button before the window is read, so that it does not rest over what
    // the test looks at next.
    Screen().MoveMouse(Program().Away());
    return ShownExercise();
}

// The first label with this beginning wins; with none the result is an empty string, which callers
// can poll on while the window is still filling.
std::string ProgramTest::Instruction() const
{
    for (const std::string& label : Program().Labels())
        if (label.starts_with("Coloriez en "))
            return label;
    return "";
}

std::pair<std::vector<int>, Rule> ProgramTest::ShownExercise() const
{
    std::vector<int> numbers;
    std::optional<Rule> rule;
    // Numbers and rule are read again in each poll, so the values returned come from the same last
    // reading. The check is an EXPECT because an ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(WaitFor([&] {
        numbers = Program().Numbers();
        rule = Rule::Of(Instruction());
        return numbers.size() == 10 && rule.has_value() && Program().Shown(facts::captions::check) == true;
    })) << "the window shows no whole exercise; its instruction: \""
        << Instruction() << "\", " << numbers.size() << " numbers";
    // After a time-out the stand-by rule lets the caller go on without reading an empty optional;
    // the failure is already recorded, and the numbers may then be fewer or more than ten.
    return {numbers, rule.value_or(Rule{2, 3, 0, 1, 2})};
}

// Clicks the swatch, then the cell, and returns only once the cell shows the color, so callers may
// measure the screen right after. The optional points are offsets from the top left corner of the
// swatch or cell; without them the click goes to the middle. An index out of range throws from
// at().
void ProgramTest::Paint(int cell, int swatch, std::optional<Point> onSwatch, std::optional<Point> onCell) const
{
    const std::vector<Rect> cells = Program().CellPlaces();
    const Rect s = Program().SwatchPlaces().at(static_cast<std::size_t>(swatch));
    const Rect c = cells.at(static_cast<std::size_t>(cell));
    const auto at = [](const Rect& r, std::optional<Point> from) {
        return from ? Point{r.left + from->x, r.top + from->y} : Point{r.left + r.width / 2, r.top + r.height / 2};
    };
    Screen().Click(at(s, onSwatch));
    Screen().Click(at(c, onCell));
    Rgb shown;
    // The program repaints in its own time, hence the polling. The last color seen stays in shown
    // for the failure's message.
    EXPECT_TRUE(WaitFor([&] {
        shown = CellColors(cells)[static_cast<std::size_t>(cell)];
        return shown == swatchColors[static_cast<std::size_t>(swatch)];
    })) << "cell "
        << cell << " shows " << ToString(shown) << ", not swatch " << swatch;
}

std::vector<Rgb> ProgramTest::CellColors() const { return CellColors(Program().CellPlaces()); }

// One capture serves all the cells, so their colors belong to the same moment. Taking the places
// as an argument lets a polling caller look them up once. The colors come in the order of the
// cells.
std::vector<Rgb> ProgramTest::CellColors(const std::vector<Rect>& cells) const
{
    const Screenshot shot = Screen().Capture();
    std::vector<Rgb> colors;
    for (const Rect& cell : cells) {
        const Point spot = Spot(cell, facts::paintSpots::cell);
        colors.push_back(shot.At(spot.x, spot.y));
    }
    return colors;
}

std::vector<Rgb> ProgramTest::SwatchColors() const
{
    const Screenshot shot = Screen().Capture();
    std::vector<Rgb> colors;
    for (const Rect& swatch : Program().SwatchPlaces()) {
        const Point spot = Spot(swatch, facts::paintSpots::swatch);
        colors.push_back(shot.At(spot.x, spot.y));
    }
    return colors;
}

// Turns offsets given for an unscaled box into screen rectangles, by scaling each value and adding
// the box's corner.
std::vector<Rect> ProgramTest::MarkSquares(const Rect& box, std::span<const facts::MarkSquare> squares) const
{
    std::vector<Rect> shown;
    for (const facts::MarkSquare& square : squares)
        shown.push_back({box.left + Program().Scaled(square.left), box.top + Program().Scaled(square.top),
                         Program().Scaled(square.side), Program().Scaled(square.side)});
    return shown;
}

// Spans the first square to the last, with the first one's width. The squares must therefore be at
// least one, listed from top to bottom and in one column: tops 4 and 20 with sides of 6 give a
// height of 20 + 6 - 4 = 22.
Rect ProgramTest::MarkArea(const Rect& box, std::span<const facts::MarkSquare> squares) const
{
    const std::vector<Rect> shown = MarkSquares(box, squares);
    const Rect& first = shown.front();
    const Rect& last = shown.back();
    return {first.left, first.top, first.width, last.top + last.height - first.top};
}

Point ProgramTest::Spot(const Rect& box, const facts::Spot& spot) const
{
    return {box.left + Program().Scaled(spot.x), box.top + Program().Scaled(spot.y)};
}

// The colors that a right solution shows, in the order of the numbers, for comparison with
// CellColors().
std::vector<Rgb> ProgramTest::Answer(const std::vector<int>& numbers, const Rule& rule)
{
    std::vector<Rgb> colors;
    for (const int n : numbers)
        colors.push_back(swatchColors[static_cast<std::size_t>(rule.SwatchFor(n))]);
    return colors;
}

std::optional<ProgramUnderTest::Box> ProgramTest::WaitForBox() const
{
    std::optional<ProgramUnderTest::Box> box;
    // The result of the wait can be dropped: box is still empty if the time ran out.
    WaitFor([&] { return (box = Program().OpenBox()).has_value(); });
    return box;
}

std::optional<Rect> ProgramTest::HintAfterResting(Point at, const std::string& hint) const
{
    std::optional<Rect> tip;
    // At most twelve tries of up to a second each. The pointer goes to x + 0, + 1, + 2 and round
    // again, because a move to where it already is need not cause a motion event; it stays within
    // two pixels of the given point. No failure is recorded when no hint comes.
    for (int step = 0; step < 12 && !tip; ++step) {
        Screen().MoveMouse({at.x + step % 3, at.y});
        WaitFor([&] { return (tip = Program().Hint(hint)).has_value(); }, 1s);
    }
    return tip;
}

// Counts the pixels that change in and around a control when the keyboard focus arrives at it. The
// areas in whole must come through without one changed pixel.
int ProgramTest::Ringed(int stop, const Rect& control, int least, const std::vector<Rect>& whole)
{
    const int reach = Program().Scaled(facts::focusRing);
    // Grown by the ring's reach on all four sides: with a reach of 4, a control of 100 by 30 gives
    // a place of 108 by 38.
    const Rect place{control.left - reach, control.top - reach, control.width + 2 * reach, control.height + 2 * reach};
    // The focus first goes to the stop before, so that the picture taken there lacks this
    // control's ring even if the control had the focus already. Both pictures wait for the screen
    // to settle, as a half-drawn state would count as a change.
    pupil_.MoveTo(stop - 1);
    const Screenshot before = Screen().Settled(place);
    pupil_.MoveTo(stop);
    const int ringed = Screen().ChangesFrom(before, place, least);
    const Screenshot after = Screen().Settled(place);
    for (const Rect& area : whole)
        EXPECT_EQ(ChangedPixels(before, after, area), 0)
            << "the ring runs into " << area.left << "," << area.top << " " << area.width << "x" << area.height;
    return ringed;
}

::testing::AssertionResult ProgramTest::TheKeysGoToTheWindow() const
{
    // _NET_ACTIVE_WINDOW is a property of the root window, kept by the window manager, so it is
    // not asked of the program's own window. It may be empty for a while, which counts as not yet
    // active.
    if (WaitFor([&] {
            const auto active = Screen().CardinalProperty(0, "_NET_ACTIVE_WINDOW");
            return !active.empty() && static_cast<unsigned long>(active.front()) == Program().Window();
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window never became the active one";
}

void ProgramTest::EveryFocusRingShows()
{
    // The focus must be on the button for a new list when this is called, since the first key
    // press has to draw the exercise.
    pupil_.Press();
    ASSERT_TRUE(WaitFor([&] { return Program().Shown(facts::captions::check) == true; }))
        << "Enter on Nouvelle liste drew no exercise";
    constexpr int cell = 5;
    const std::vector<Rect> cells = Program().CellPlaces();
    const Rect box = cells[cell];
    const auto perimeter = [](const Rect& r) { return 2 * (r.width + r.height); };
    // The same cell is painted with each swatch in turn, so its ring is tried against every paint.
    // The bound is the perimeter, a line one pixel thick all round: 2 * (60 + 40) = 200 for a cell
    // of 60 by 40.
    for (int swatch = 0; swatch < 6; ++swatch) {
        SCOPED_TRACE("a cell painted " + swatchWords[static_cast<std::size_t>(swatch)]);
        pupil_.MoveTo(KeyboardPupil::firstSwatch + swatch);
        pupil_.Press();
        pupil_.MoveTo(KeyboardPupil::firstCell + cell);
        pupil_.Press();
        // The paint has to show before the ring is measured, or its pixels would be counted as
        // part of the ring.
        ASSERT_TRUE(WaitFor([&] { return CellColors(cells)[cell] == swatchColors[static_cast<std::size_t>(swatch)]; }));
        // (the number and the mark drawn whole, clear of the ring)
        EXPECT_GE(Ringed(KeyboardPupil::firstCell + cell, box, perimeter(box),
                         {NumberArea(box), MarkArea(box, facts::marks::cell)}),
                  perimeter(box));
    }
    // A swatch's ring may leave its corners out.
    const int corners = Program().Scaled(8);
    const std::vector<Rect> swatches = Program().SwatchPlaces();
    for (int swatch = 0; swatch < 6; ++swatch) {
        SCOPED_TRACE("the swatch " + swatchWords[static_cast<std::size_t>(swatch)]);
        const Rect& r = swatches[static_cast<std::size_t>(swatch)];
        // If the corners come to 8 pixels, a swatch of 40 by 40 needs 152 changed pixels instead
        // of 160.
        EXPECT_GE(Ringed(KeyboardPupil::firstSwatch + swatch, r, perimeter(r) - corners), perimeter(r) - corners);
    }
    const Rect quitter = Program().ButtonPlace(facts::captions::quit);
    EXPECT_GE(Ringed(KeyboardPupil::quitter, quitter, perimeter(quitter)), perimeter(quitter)) << "Quitter";
}

::testing::AssertionResult ProgramTest::TheThemeIsInForce(bool darkWindow) const
{
    const Point origin = Screen().ClientOrigin(Program().Window());
    // Two pixels inside the client area's corner, past its edge, taken as the window's background.
    const Rgb background = Screen().Capture().At(origin.x + 2, origin.y + 2);
    // Dark needs even the brightest channel below 100, light even the darkest above 250. A gray of
    // 240 is therefore neither, and fails whichever theme was asked for.
    if (darkWindow ? std::max({background.r, background.g, background.b}) < 100
                   : std::min({background.r, background.g, background.b}) > 250)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the theme is not in force: the window is " << ToString(background);
}

void ProgramTest::TheNumbersStayDarkOnTheirPaint()
{
    Click(facts::captions::newList);
    ASSERT_TRUE(WaitFor([&] { return Program().Shown(facts::captions::check) == true; }));
    // All ten cells must be white before the count, which takes white as the paint under the
    // numbers.
    ASSERT_TRUE(WaitFor([&] { return CellColors() == std::vector<Rgb>(10, white); }));
    // A stroke pixel a digit at the least, of the two digits the smallest
    // number (11) has: a number drawn in the theme's light text has none.
    constexpr int fewestDigits = 2;
    for (int cell = 0; cell < 10; ++cell)
        EXPECT_GE(DarkStrokePixels(cell, white), fewestDigits) << "the number in white cell " << cell << " is not dark";
    constexpr int paintedCount = 5;  // cells, each painted with the swatch of its rank
    for (int swatch = 0; swatch < paintedCount; ++swatch) {
        // Cell n gets swatch n; the checks of the painted cells and of their marks below rely on
        // this pairing.
        Paint(swatch, swatch);
        EXPECT_GE(DarkStrokePixels(swatch, swatchColors[static_cast<std::size_t>(swatch)]), fewestDigits)
            << "the number on swatch color " << swatch << " is not dark";
    }
    // With the pointer away (resting on the cell last painted, it shows
    // the cell's hint over it), the swatches and the painted cells show
    // the exercise's own colors
    const std::vector<Rect> swatches = Program().SwatchPlaces(), cells = Program().CellPlaces();
    Screen().MoveMouse(Program().Away());
    const Rect& lastPainted = cells.at(static_cast<std::size_t>(paintedCount - 1));
    // The area that has to be still runs from cell 0's top left corner to the last painted cell's
    // bottom right one: lefts of 100 and 380 with a width of 60 give 340. The marks of swatches
    // and cells are then all read from this one picture.
    const Screenshot shot = Screen().Settled({cells.front().left, cells.front().top,
                                              lastPainted.left + lastPainted.width - cells.front().left,
                                              lastPainted.top + lastPainted.height - cells.front().top});
    EXPECT_EQ(SwatchColors(), swatchColors);
    const std::vector<Rgb> painted = CellColors();
    EXPECT_EQ(std::vector<Rgb>(painted.begin(), painted.begin() + paintedCount),
              std::vector<Rgb>(swatchColors.begin(), swatchColors.begin() + paintedCount));
    // and their marks, dark on them: the thinnest mark inks a quarter of
    // its square; white has none.
    const auto inked = [&](const Rect& square, const Rgb& paint) {
        // Multiplying by four avoids the rounding of a division: a square of 12 by 12 needs 36 ink
        // pixels.
        return InkPixels(shot, square, paint) * 4 >= square.width * square.height;
    };
    for (std::size_t swatch = 0; swatch < swatches.size(); ++swatch) {
        const bool marked = swatch != facts::unpaintedSwatch;
        for (const Rect& square : MarkSquares(swatches[swatch], facts::marks::swatch))
            EXPECT_EQ(inked(square, swatchColors[swatch]), marked) << "the mark of swatch " << swatch;
        if (marked) {
            // The swatch's index doubles as the cell's, so each marked swatch must have an index
            // below paintedCount.
            for (const Rect& square : MarkSquares(cells[swatch], facts::marks::cell))
                EXPECT_TRUE(inked(square, swatchColors[swatch]))
                    << "the mark of the cell painted with swatch " << swatch;
        }
    }
}

// The part of the cell left of its mark, inside the frame. For a cell at 100,50 that is 40 high,
// with a frame of 2 and the mark at 140, it is 102,52 and 38 by 36.
Rect ProgramTest::NumberArea(const Rect& cell) const
{
    const int frame = Program().Scaled(2);
    const Rect mark = MarkArea(cell, facts::marks::cell);
    return {cell.left + frame, cell.top + frame, mark.left - cell.left - frame, cell.height - 2 * frame};
}

int ProgramTest::InkPixels(const Screenshot& shot, const Rect& area, const Rgb& paint)
{
    const double paintLuminance = Luminance(paint);
    int ink = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x) {
            const Rgb p = shot.At(x, y);
            // Contrast alone is the same for lighter and darker strokes, so the luminance is
            // compared too: light text on a dark paint counts as no ink.
            ink += Luminance(p) < paintLuminance && Contrast(p, paint) >= seenContrast ? 1 : 0;
        }
    return ink;
}

// Takes a fresh capture without waiting, so the cell must already show the paint given.
int ProgramTest::DarkStrokePixels(int cell, const Rgb& paint) const
{
    return InkPixels(Screen().Capture(), NumberArea(Program().CellPlaces().at(static_cast<std::size_t>(cell))), paint);
}

}  // namespace e2e
