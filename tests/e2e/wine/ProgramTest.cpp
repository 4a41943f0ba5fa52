// SPDX-License-Identifier: GPL-3.0-or-later
// What only the Windows program has to show end to end, under Wine: its
// icon on the X window, its controls and numbers at the screen's density,
// the instruction drawn whole by Windows' own text drawing, clicks on the
// edges of Windows' edit boxes, and what a screen reader reads of each
// window from another program. CTest runs every test at each density in a
// prefix of its own (Wine.h).
#include "e2e/wine/Program.h"

#include "e2e/wine/Wine.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

using facts::msaa::groupingRole;
using facts::msaa::pushButtonRole;
using facts::msaa::radioButtonRole;
using facts::msaa::readOnlyState;

bool Dark(const Rgb& c) { return c.r + c.g + c.b < 3 * 100; }

class WindowsProgramTest : public ProgramTest {
protected:
    WindowsProgram& Windows() const { return static_cast<WindowsProgram&>(Program()); }
    int Scaled(int pixels) const { return Program().Scaled(pixels); }
};

// What a screen reader says unprompted leaves the program as a live
// region's changes, heard from another program as NVDA and Narrator hear
// them: each new list's instruction, each choice, and what the correction
// of a wrong answer changed. The last of them stays in the window's status
// bar, which a screen reader reads again on request.
TEST_F(WindowsProgramTest, TheInstructionTheChoiceAndTheCorrectionLeaveTheProgram)
{
    const auto listener = Windows().Listen();
    const auto& events = static_cast<const WindowsProgram::NameChanges&>(*listener);
    const auto saidSoFar = [&](const std::string& text) {
        std::vector<std::string> said;
        const bool heard = WaitFor([&] {
            said = events.LiveRegions();
            return std::find(said.begin(), said.end(), text) != said.end();
        });
        std::string all;
        for (const std::string& each : said)
            all += " \"" + each + "\"";
        return heard ? ::testing::AssertionSuccess()
                     : ::testing::AssertionFailure() << "\"" << text << "\" not heard; heard:" << all;
    };
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    EXPECT_TRUE(saidSoFar(Instruction()));
    EXPECT_EQ(Windows().StatusBar(), Instruction());
    const int wrong = rule.SwatchFor(numbers[0]) == 0 ? 1 : 0;
    Paint(0, wrong);
    EXPECT_TRUE(saidSoFar(choiceTexts[static_cast<std::size_t>(wrong)]));

    std::string corrected = facts::correctionHeading;
    for (std::size_t cell = 0; cell < numbers.size(); ++cell) {
        const int shown = cell == 0 ? wrong : 5, answer = rule.SwatchFor(numbers[cell]);
        if (shown != answer)
            corrected += (corrected.ends_with(": ") ? "" : ", ") + std::to_string(numbers[cell]) + " " +
                         swatchWords[static_cast<std::size_t>(answer)];
    }
    Click(facts::captions::check);
    ASSERT_TRUE(WaitForBox().has_value());
    Program().AnswerBox();
    EXPECT_TRUE(saidSoFar(corrected));
    EXPECT_EQ(Windows().StatusBar(), corrected);
}

// Each change of a swatch's checked state is told, and a screen reader
// that reads the state as the event arrives reads the new one: the chosen
// swatch checked, the one chosen before no longer. (Its read is a message
// the program answers once its handler has returned, so the order of the
// two within the handler cannot be heard here, as it can on Linux; whether
// a control is visible, Windows reads from its window at each ask.)
TEST_F(WindowsProgramTest, EachCheckedChangeCarriesTheSwatchsNewState)
{
    const auto listener = Windows().Listen();
    const auto& events = static_cast<const WindowsProgram::NameChanges&>(*listener);
    // The state the last change told of the window so named was read as.
    const auto lastState = [&](const std::string& name) {
        long state = -1;
        for (const auto& [told, named] : events.States())
            if (named == name)
                state = told;
        return state;
    };
    NewExercise();
    const std::vector<Rect> swatches = Program().SwatchPlaces();
    for (const std::size_t swatch : {1U, 0U}) {
        const std::string& word = swatchWords.at(swatch);
        Click(swatches.at(swatch));
        long state = -1;
        EXPECT_TRUE(WaitFor([&] {
            state = lastState(word);
            return state != -1 && (state & facts::msaa::checkedState) != 0;
        })) << "the swatch "
            << word << ", chosen, read as " << state;
    }
    EXPECT_EQ(lastState(swatchWords.at(1)) & facts::msaa::checkedState, 0)
        << "the swatch chosen before is read as still checked";
}

// The X window carries the program's big icon, MAINICON, the picture with
// the lime 6 that docks and openbox show. Which icon Windows' own title
// bar shows (the small one, without the digit) is the widget tests' to
// check: under Wine the X window carries only the big one. At a higher
// density Windows asks for a larger icon (48 pixels at 144 dpi), which it
// makes by repeating the picture's pixels.
TEST_F(WindowsProgramTest, TheWindowCarriesTheApplicationIcon)
{
    const std::vector<std::uint32_t> mainIcon = IconPixels(MAIN_ICON_XPM, Scaled(32));
    std::vector<Desktop::Icon> icons;
    ASSERT_TRUE(WaitFor([&] { return !(icons = Screen().WindowIcons(Program().Window())).empty(); }));
    std::ostringstream sizes;
    for (const Desktop::Icon& icon : icons)
        sizes << ' ' << icon.width << 'x' << icon.height;
    EXPECT_TRUE(
        std::any_of(icons.begin(), icons.end(), [&](const Desktop::Icon& icon) { return icon.argb == mainIcon; }))
        << "the taskbar's picture is MAINICON's, pixel for pixel; the window's icons:" << sizes.str();
}

// The numbers are drawn in a 19-pixel font at 96 dpi: its digits stand
// about 13 pixels tall, and as much more at a higher density. Each cell's
// digits read back, by OCR, as its number, whole.
TEST_F(WindowsProgramTest, TheNumbersReadBackAtTheirSizeForTheDensity)
{
    NewExercise();
    const auto cells = Windows().Cells();
    ASSERT_EQ(cells.size(), 10U);
    const Screenshot shot = Screen().Capture();
    const int edge = Scaled(3);  // the sunken edge, which OCR would take for strokes
    for (const WindowsProgram::Window& cell : cells) {
        SCOPED_TRACE(cell.text);
        const Rect inside{cell.place.left + edge, cell.place.top + edge, cell.place.width - 2 * edge,
                          cell.place.height - 2 * edge};
        int top = inside.top + inside.height, bottom = inside.top;
        for (int y = inside.top; y < inside.top + inside.height; ++y)
            for (int x = inside.left; x < inside.left + inside.width; ++x)
                if (Dark(shot.At(x, y))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_NEAR(bottom - top + 1, 13.0 * Dpi() / 96, 1.5) << "the digits' height in pixels";
        // Every digit is there.
        const std::string read = ClosestReading(shot, inside, cell.text, "0123456789");
        EXPECT_TRUE(read.size() == cell.text.size() && Distance(read, cell.text) <= 1) << "read \"" << read << '"';
    }
}

// The instruction line is drawn whole, to its final "fois.", in every new
// exercise: OCR reads the sentence that the window holds, and its ink runs
// to the label's end.
TEST_F(WindowsProgramTest, TheInstructionIsDrawnWholeInEveryNewExercise)
{
    // OCR reads no full stop at the end of a line: the ink below answers
    // for it.
    const auto withoutStop = [](std::string text) {
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    };
    const auto instructionLine = [&]() -> std::optional<WindowsProgram::Window> {
        for (const WindowsProgram::Window& label : Windows().Children("Static"))
            if (label.text.starts_with("Coloriez en "))
                return label;
        return std::nullopt;
    };
    constexpr int exercises = 8;
    for (int round = 0; round < exercises; ++round) {
        SCOPED_TRACE("exercise " + std::to_string(round + 1));
        NewExercise();
        std::optional<WindowsProgram::Window> line;
        std::string read;
        const bool whole = WaitFor(
            [&] {
                line = instructionLine();
                if (!line)
                    return false;
                read = withoutStop(ClosestReading(Screen().Capture(), line->place, withoutStop(line->text)));
                return read.ends_with("fois");
            },
            3s);
        ASSERT_TRUE(line.has_value());
        EXPECT_TRUE(whole) << "read \"" << read << "\" where the window holds \"" << line->text << "\"";
        EXPECT_LE(Distance(read, withoutStop(line->text)), 3U) << "read \"" << read << "\"";
        const Screenshot shot = Screen().Capture();
        const Rect& r = line->place;
        int rightmost = r.left;
        for (int y = r.top; y < r.top + r.height; ++y)
            for (int x = r.left; x < r.left + r.width + Scaled(8); ++x)
                if (Dark(shot.At(x, y)))
                    rightmost = std::max(rightmost, x);
        EXPECT_GE(rightmost, r.left + r.width - Scaled(6)) << "the ink stops short of the label's end";
        EXPECT_LT(rightmost, r.left + r.width + Scaled(2)) << "nothing is drawn past it";
    }
}

// A click anywhere on a box counts, on its edge as in its middle: each
// swatch at its left edge, each cell at its corners.
TEST_F(WindowsProgramTest, ClicksOnTheEdgeOfABoxCount)
{
    NewExercise();
    const auto cells = Program().CellPlaces();
    ASSERT_EQ(cells.size(), 10U);
    const auto swatches = Program().SwatchPlaces();
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        Screen().Click({swatches[i].left + 1, swatches[i].top + swatches[i].height / 2});
        EXPECT_TRUE(WaitFor([&] { return Windows().Control("Static", choiceTexts[i]).has_value(); }, 3s))
            << choiceTexts[i];
    }
    const int width = cells[0].width, height = cells[0].height;
    const int swatchWidth = swatches[0].width, swatchHeight = swatches[0].height;
    Paint(0, 0, Point{1, 1}, Point{0, 0});
    Paint(1, 1, Point{1, swatchHeight - 1}, Point{width - 1, height - 1});
    Paint(2, 2, Point{swatchWidth / 2, 0}, Point{width - 1, 0});
    Paint(3, 3, Point{swatchWidth / 2, swatchHeight - 1}, Point{0, height - 1});
}

// A screen reader, reading the windows from another program, hears each
// cell's number and color, the swatches by their colors and the buttons by
// their captions; each change of a window's name is announced once, by
// that window.
TEST_F(WindowsProgramTest, AScreenReaderHearsEachCellsNumberAndColorAndEveryChange)
{
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    const auto cells = Windows().Cells();
    std::map<std::string, WindowsProgram::Heard> heard = Windows().Accessibles();
    for (const WindowsProgram::Window& cell : cells) {
        SCOPED_TRACE(cell.text);
        const WindowsProgram::Heard& h = heard[cell.handle];
        EXPECT_EQ(h.name, cell.text + ", blanc");
        EXPECT_EQ(h.role, pushButtonRole);
        EXPECT_EQ(h.state & readOnlyState, 0) << "not read-only text";
        EXPECT_EQ(h.value, "") << "its number is its name already";
        EXPECT_EQ(h.description, Instruction()) << "what \"where am I\" reads again";
        EXPECT_EQ(h.action, facts::actions::cell);
    }
    const auto swatches = Windows().Swatches();
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        EXPECT_EQ(heard[swatches[i].handle].name, swatchWords[i]);
        EXPECT_EQ(heard[swatches[i].handle].role, radioButtonRole);
        EXPECT_EQ(heard[swatches[i].handle].action, facts::actions::swatch);
    }
    const auto group = std::find_if(heard.begin(), heard.end(), [](const auto& entry) {
        return entry.second.role == groupingRole && entry.second.name == facts::paletteGroup;
    });
    EXPECT_NE(group, heard.end()) << "the palette's group, which screen readers name as the focus enters it";
    // A screen reader tells a control in the group by the place the group
    // covers: every swatch's, and no more.
    if (group != heard.end()) {
        const std::vector<WindowsProgram::Window> windows = Windows().Windows();
        const auto groupWindow = std::find_if(
            windows.begin(), windows.end(), [&](const WindowsProgram::Window& w) { return w.handle == group->first; });
        ASSERT_NE(groupWindow, windows.end()) << "the group's window";
        int left = swatches.front().place.left, top = swatches.front().place.top, right = left, bottom = top;
        for (const WindowsProgram::Window& swatch : swatches) {
            left = std::min(left, swatch.place.left);
            top = std::min(top, swatch.place.top);
            right = std::max(right, swatch.place.left + swatch.place.width);
            bottom = std::max(bottom, swatch.place.top + swatch.place.height);
        }
        const Rect& covered = groupWindow->place;
        EXPECT_EQ((std::array{covered.left, covered.top, covered.left + covered.width, covered.top + covered.height}),
                  (std::array{left, top, right, bottom}))
            << "the group's place: left, top, right and bottom";
    }
    for (const std::string& caption : {facts::captions::newList, facts::captions::quit}) {
        const WindowsProgram::Heard& button = heard[Windows().Control("Button", caption)->handle];
        EXPECT_EQ(button.name, caption);
        EXPECT_EQ(button.role, pushButtonRole);
        EXPECT_EQ(button.action, facts::actions::button);
    }

    const std::string choice = Windows().Control("Static", facts::noChoice)->handle;  // the selection label
    WindowsProgram::NameChanges changes(Screen());
    const int wrong = rule.SwatchFor(numbers[0]) == 0 ? 1 : 0;
    Paint(0, wrong);
    ASSERT_TRUE(WaitFor([&] { return !changes.Changes().empty(); }, 5s)) << "no change announced";
    std::this_thread::sleep_for(500ms);
    const std::string painted = cells[0].text + ", " + swatchWords[static_cast<std::size_t>(wrong)];
    // The order in which a listener in another program hears them is not
    // the program's to keep.
    const auto sorted = [](std::vector<std::pair<std::string, std::string>> changes) {
        std::sort(changes.begin(), changes.end());
        return changes;
    };
    EXPECT_EQ(sorted(changes.Changes()),
              sorted({{choice, choiceTexts[static_cast<std::size_t>(wrong)]}, {cells[0].handle, painted}}))
        << "the choice and the painted cell, each once";
    EXPECT_EQ(Windows().Accessibles()[cells[0].handle].name, painted);

    // The correction renames every cell whose color it changes, once each.
    Click(facts::captions::check);
    const auto box = WaitForBox();
    ASSERT_TRUE(box.has_value());
    Screen().Click(box->onButton);
    std::vector<std::pair<std::string, std::string>> expected{{choice, choiceTexts[static_cast<std::size_t>(wrong)]},
                                                              {cells[0].handle, painted}};
    for (std::size_t i = 0; i < 10; ++i) {
        const int swatch = rule.SwatchFor(numbers[i]);
        if (i == 0 ? swatch != wrong : swatch != 5)
            expected.emplace_back(cells[i].handle,
                                  cells[i].text + ", " + swatchWords[static_cast<std::size_t>(swatch)]);
    }
    EXPECT_TRUE(WaitFor([&] { return changes.Changes().size() >= expected.size(); }, 5s));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(sorted(changes.Changes()), sorted(expected));
}

// Windows' contrast theme, as its contrast setting gives it: the system's
// colors (white text on black), which Wine reads from the prefix's
// registry as each program starts. Set for a test's life, then put back.
class ContrastColors {
public:
    ContrastColors()
    {
        UseWine();
        for (const auto& [name, value] : scheme) {
            // "    Window    REG_SZ    255 255 255"
            const std::string answer = Shell(Reg("query", name)).second;
            const auto type = answer.find("REG_SZ");
            std::string old;
            if (type != std::string::npos) {
                old = answer.substr(answer.find_first_not_of(' ', type + 6));
                old = old.substr(0, old.find_first_of("\r\n"));
            }
            kept_.emplace_back(name, old);
            EXPECT_EQ(Shell(Reg("add", name) + " /d '" + value + "' /f").first, 0) << "Wine took no " << name;
        }
    }
    ~ContrastColors()
    {
        for (const auto& [name, old] : kept_)
            Shell(old.empty() ? Reg("delete", name) + " /f" : Reg("add", name) + " /d '" + old + "' /f");
    }
    ContrastColors(const ContrastColors&) = delete;
    ContrastColors& operator=(const ContrastColors&) = delete;

private:
    static std::string Reg(const std::string& verb, const std::string& name)
    {
        return std::string(WINE) + " reg " + verb + " 'HKCU\\Control Panel\\Colors' /v " + name + " 2>/dev/null";
    }
    static constexpr std::pair<const char*, const char*> scheme[] = {
        {"Window", "0 0 0"},           {"WindowText", "255 255 255"}, {"ButtonFace", "0 0 0"},
        {"ButtonText", "255 255 255"}, {"Highlight", "26 235 255"},   {"HighlightText", "0 0 0"},
        {"GrayText", "63 242 63"},     {"InfoWindow", "0 0 0"},       {"InfoText", "255 255 255"},
    };
    std::vector<std::pair<std::string, std::string>> kept_;
};

// Under the contrast theme the window takes its black and white, while the
// numbers stay dark on their white or colored cells, the swatches and the
// paint keep the exercise's colors, and every focus ring shows.
class WindowsContrastTest : public WindowsProgramTest {
protected:
    void SetUp() override
    {
        colors_.emplace();
        WindowsProgramTest::SetUp();
        ASSERT_TRUE(TheThemeIsInForce(true));
    }
    void TearDown() override
    {
        WindowsProgramTest::TearDown();
        colors_.reset();
    }

private:
    std::optional<ContrastColors> colors_;
};

TEST_F(WindowsContrastTest, TheNumbersStayDarkOnTheirPaint) { TheNumbersStayDarkOnTheirPaint(); }

TEST_F(WindowsContrastTest, EveryCellSwatchAndButtonShowsItsFocus)
{
    ASSERT_TRUE(TheKeysGoToTheWindow());
    ASSERT_TRUE(pupil_.FocusIsOn(facts::captions::newList));
    EveryFocusRingShows();
}

}  // namespace
}  // namespace e2e
