// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a virtual X server, used only from outside as a
// pupil at a screen would: the mouse, the pixels on the screen, window
// properties, and what a screen reader is told. The answers are worked out
// here from what the window shows, independently of the program's code.
#include "e2e/Desktop.h"
#include "e2e/Facts.h"
#include "e2e/Keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <thread>

namespace e2e {
namespace {

struct Rect {
    int left, top, width, height;
};

// Where the window's layout puts things, in client coordinates.
constexpr Rect nouvelleListe{40, 16, 97, 25};
constexpr Rect controler{192, 200, 97, 25};
constexpr Rect quitter{544, 16, 97, 25};
constexpr Rect instruction{40, 56, 4, 18};
Rect Swatch(int i) { return {480 + 24 * i, 96, 25, 23}; }                   // 0 red ... 5 white
Rect Cell(int i) { return {64 + 72 * (i % 5), i < 5 ? 96 : 136, 65, 34}; }  // 0-9

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop_ = &Desktop::Get();
        Start();
    }

    // Starts the program, with these settings added to its environment, and
    // waits for its window and (unless told not to) its accessibility tree.
    void Start(const std::vector<std::string>& moreEnvironment = {}, bool accessible = true)
    {
        std::vector<std::string> environment{
            "DISPLAY=" + desktop_->DisplayName(),
            "DBUS_SESSION_BUS_ADDRESS=" + desktop_->BusAddress(),
            "QT_QPA_PLATFORM=xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
        };
        environment.insert(environment.end(), moreEnvironment.begin(), moreEnvironment.end());
        program_.reset();
        program_ = std::make_unique<Process>(TROMPILA_BINARY, environment);
        // A loaded machine starts the program, and its accessibility bus,
        // in seconds.
        ASSERT_TRUE(WaitFor([this] { return (window_ = desktop_->FindWindow("TROMPILA")) != 0; }, 20s))
            << "no window titled TROMPILA";
        origin_ = desktop_->ClientOrigin(window_);
        if (accessible) {
            ASSERT_TRUE(WaitFor([this] { return Find("push button", "Quitter").has_value(); }, 20s))
                << "the window never told the accessibility bus about itself";
        }
    }

    void TearDown() override
    {
        if (HasFailure()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::filesystem::create_directories(E2E_ARTIFACTS);
            const std::string path =
                std::string(E2E_ARTIFACTS) + "/" + info->test_suite_name() + "." + info->name() + ".ppm";
            desktop_->Capture().SavePpm(path);
            std::cout << "Screenshot of the failure: " << path << "\n";
        }
        program_.reset();
    }

    Point Center(const Rect& r) const { return {origin_.x + r.left + r.width / 2, origin_.y + r.top + r.height / 2}; }
    void Click(const Rect& r) const { desktop_->Click(Center(r)); }

    // A cell's background, read to the right of its left-aligned number.
    Rgb CellColor(int i) const
    {
        const Rect r = Cell(i);
        return desktop_->Capture().At(origin_.x + r.left + r.width - 8, origin_.y + r.top + r.height / 2);
    }
    std::vector<Rgb> CellColors() const
    {
        const Screenshot shot = desktop_->Capture();
        std::vector<Rgb> colors;
        for (int i = 0; i < 10; ++i) {
            const Rect r = Cell(i);
            colors.push_back(shot.At(origin_.x + r.left + r.width - 8, origin_.y + r.top + r.height / 2));
        }
        return colors;
    }
    // True when every pixel of the area has the window's background color.
    bool Blank(const Rect& r) const
    {
        const Screenshot shot = desktop_->Capture();
        const Rgb background = shot.At(origin_.x + 2, origin_.y + 2);
        for (int y = r.top; y < r.top + r.height; ++y)
            for (int x = r.left; x < r.left + r.width; ++x)
                if (!(shot.At(origin_.x + x, origin_.y + y) == background))
                    return false;
        return true;
    }

    std::optional<Accessible> Tree() const { return desktop_->AccessibleTree(program_->Pid()); }
    std::optional<Accessible> Find(const std::string& role, const std::string& name) const
    {
        const auto tree = Tree();
        if (!tree)
            return std::nullopt;
        const Accessible* found = tree->Find([&](const Accessible& a) { return a.role == role && a.name == name; });
        return found ? std::optional<Accessible>(*found) : std::nullopt;
    }
    bool Showing(const std::string& role, const std::string& name) const
    {
        const auto found = Find(role, name);
        return found && found->showing;
    }

    // The cells as a screen reader finds them, upper row first: buttons
    // named "405, rouge" ("case vide, blanc" before the first exercise).
    std::vector<Accessible> CellNodes() const
    {
        std::vector<Accessible> cells;
        const auto tree = Tree();
        for (int i = 0; tree && i < 10; ++i) {
            const Rect r = Cell(i);
            const Accessible* cell = tree->Find([&](const Accessible& a) {
                return a.role == "push button" && a.x == origin_.x + r.left && a.y == origin_.y + r.top;
            });
            if (cell == nullptr)
                return {};
            cells.push_back(*cell);
        }
        return cells;
    }
    // The ten numbers, as a screen reader reads the cells, upper row first.
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (const Accessible& cell : CellNodes()) {
            if (cell.name.empty() || !std::isdigit(static_cast<unsigned char>(cell.name.front())))
                return {};
            numbers.push_back(std::stoi(cell.name));
        }
        return numbers;
    }

    std::string Instruction() const
    {
        const auto tree = Tree();
        const Accessible* label = tree ? tree->Find([&](const Accessible& a) {
            return a.role == "label" && a.x == origin_.x + instruction.left && a.y == origin_.y + instruction.top;
        })
                                       : nullptr;
        return label ? label->name : "";
    }

    std::optional<Rule> ReadRule() const { return Rule::Of(Instruction()); }

    // Presses Nouvelle liste and waits for ten numbers and a rule.
    std::pair<std::vector<int>, Rule> NewExercise()
    {
        Click(nouvelleListe);
        std::vector<int> numbers;
        std::optional<Rule> rule;
        EXPECT_TRUE(WaitFor([&] {
            numbers = Numbers();
            rule = ReadRule();
            return numbers.size() == 10 && rule.has_value() && Showing("push button", "Contrôler");
        })) << "instruction: "
            << Instruction();
        return {numbers, rule.value_or(Rule{2, 3, 0, 1, 2})};
    }

    void Paint(int cell, int swatch)
    {
        Click(Swatch(swatch));
        Click(Cell(cell));
        EXPECT_TRUE(WaitFor([&] { return CellColor(cell) == swatchColors[static_cast<std::size_t>(swatch)]; }))
            << "cell " << cell << " shows " << ToString(CellColor(cell));
    }

    // The open message box's text, once one is open.
    std::string WaitForMessage(Accessible* okButton) const
    {
        std::string text;
        WaitFor([&] {
            const auto tree = Tree();
            const Accessible* box = tree ? tree->Find([](const Accessible& a) { return a.role == "alert"; }) : nullptr;
            if (box == nullptr)
                return false;
            const auto buttons = box->FindAll([](const Accessible& a) { return a.role == "push button"; });
            const auto labels = box->FindAll([](const Accessible& a) { return a.role == "label" && !a.name.empty(); });
            if (buttons.size() != 1 || labels.empty())
                return false;
            EXPECT_EQ(box->name, "trompila") << "the box is captioned with the program's name";
            *okButton = *buttons.front();
            text = labels.front()->name;
            return true;
        });
        return text;
    }

    // True when a message box is open in the program.
    bool BoxOpen() const
    {
        const auto tree = Tree();
        return tree && tree->Find([](const Accessible& a) { return a.role == "alert"; }) != nullptr;
    }

    // A screen reader's "Press" on a button of the window, and a moment for
    // whatever it would set off.
    void Press(const std::string& button) const
    {
        desktop_->DoAction(program_->Pid(), "push button", button, "Press");
        std::this_thread::sleep_for(400ms);
    }

    Desktop* desktop_ = nullptr;
    std::unique_ptr<Process> program_;
    unsigned long window_ = 0;
    Point origin_;
};

TEST_F(ProgramTest, TheWindowShowsItsTitleSwatchesAndEmptyCells)
{
    EXPECT_EQ(desktop_->WindowTitle(window_), "TROMPILA");
    const Screenshot shot = desktop_->Capture();
    for (int i = 0; i < 6; ++i) {
        const Point c = Center(Swatch(i));
        EXPECT_EQ(ToString(shot.At(c.x, c.y)), ToString(swatchColors[static_cast<std::size_t>(i)])) << "swatch " << i;
    }
    const auto tree = Tree();
    ASSERT_TRUE(tree);
    const auto cells = tree->FindAll([](const Accessible& a) { return a.role == "push button" && a.width == 65; });
    EXPECT_EQ(cells.size(), 10U);
    for (const Accessible* cell : cells)
        EXPECT_EQ(cell->name, "case vide");
    EXPECT_FALSE(Showing("push button", "Contrôler"));
    EXPECT_TRUE(Blank(controler)) << "Contrôler is not on the screen";
    EXPECT_EQ(Instruction(), "");
}

TEST_F(ProgramTest, NouvelleListeFillsTheCellsAndTheInstruction)
{
    EXPECT_TRUE(Blank(controler));
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 10U) << "pairwise distinct";
    for (const int n : numbers) {
        EXPECT_GE(n, 11);
        EXPECT_LE(n, 9999);
    }
    EXPECT_LT(rule.divisor1, rule.divisor2);
    EXPECT_EQ(std::set<int>({rule.swatch1, rule.swatch2, rule.swatchBoth}).size(), 3U);
    EXPECT_FALSE(Blank(controler)) << "Contrôler is drawn";
    EXPECT_EQ(CellColors(), std::vector<Rgb>(10, white));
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

TEST_F(ProgramTest, AWrongAnswerIsCorrectedOnTheScreenAfterOk)
{
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    // Cell 0 takes a color its number must not have; the rest stay white.
    const int wrong = rule.SwatchFor(numbers[0]) == 0 ? 1 : 0;
    Paint(0, wrong);
    const std::vector<Rgb> before = CellColors();

    Click(controler);
    Accessible ok;
    EXPECT_EQ(WaitForMessage(&ok), correction);
    // While the box is open the window takes no click and nothing changes
    // (cells 0 and 5, at the left, are not under the box).
    Click(Swatch(4));
    Click(Cell(5));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CellColors()[0], before[0]);
    EXPECT_EQ(CellColors()[5], before[5]);
    EXPECT_TRUE(Showing("push button", "Contrôler"));

    desktop_->Click(ok.Center());
    std::vector<Rgb> want;
    for (const int n : numbers)
        want.push_back(swatchColors[static_cast<std::size_t>(rule.SwatchFor(n))]);
    EXPECT_TRUE(WaitFor([&] { return CellColors() == want; }));
    EXPECT_TRUE(WaitFor([&] { return Blank(controler); })) << "Contrôler is gone";
    EXPECT_FALSE(Showing("push button", "Contrôler"));
}

TEST_F(ProgramTest, AnExerciseSolvedFromWhatTheWindowShowsGivesBravo)
{
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    for (int i = 0; i < 10; ++i)
        if (rule.SwatchFor(numbers[static_cast<std::size_t>(i)]) != 5)
            Paint(i, rule.SwatchFor(numbers[static_cast<std::size_t>(i)]));
    const std::vector<Rgb> painted = CellColors();

    Click(controler);
    Accessible ok;
    EXPECT_EQ(WaitForMessage(&ok), bravo);
    desktop_->Click(ok.Center());
    EXPECT_TRUE(WaitFor([&] { return Blank(controler); }));
    EXPECT_EQ(CellColors(), painted) << "the pupil's colors stay";
}

// A screen reader can reach every button, also one that is hidden and one
// under the open verdict. Neither must act: no check before an exercise
// (its divisors are still zero), no second check of a judged exercise, and
// no new exercise drawn under the verdict.
TEST_F(ProgramTest, AScreenReadersPressOnAHiddenOrBlockedButtonDoesNothing)
{
    Press("Contrôler");
    EXPECT_TRUE(program_->Running()) << "ended with status " << program_->Wait(0ms).value_or(-1);
    ASSERT_FALSE(BoxOpen()) << "no verdict before any exercise";
    EXPECT_FALSE(Showing("push button", "Contrôler"));
    EXPECT_TRUE(Numbers().empty()) << "the cells are still empty";

    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    const std::string instruction = Instruction();
    Paint(0, rule.SwatchFor(numbers[0]) == 0 ? 1 : 0);
    Click(controler);
    Accessible ok;
    EXPECT_EQ(WaitForMessage(&ok), correction);
    Press("Nouvelle liste");
    Press("Quitter");
    EXPECT_TRUE(program_->Running()) << "Quitter did not act under the verdict";
    EXPECT_EQ(Numbers(), numbers) << "no new exercise under the verdict";
    EXPECT_EQ(Instruction(), instruction);
    desktop_->Click(ok.Center());

    std::vector<Rgb> want;
    for (const int n : numbers)
        want.push_back(swatchColors[static_cast<std::size_t>(rule.SwatchFor(n))]);
    EXPECT_TRUE(WaitFor([&] { return CellColors() == want; })) << "the correction is that of the judged exercise";
    EXPECT_TRUE(WaitFor([&] { return !Showing("push button", "Contrôler"); }));
    Press("Contrôler");
    EXPECT_FALSE(BoxOpen()) << "a judged exercise is not judged again";
    EXPECT_TRUE(program_->Running());
}

// Two starts of the program a moment apart, as a pupil would start it on
// two days: the exercises differ.
TEST_F(ProgramTest, TwoStartsShowDifferentExercises)
{
    const auto first = NewExercise();
    Click(quitter);
    ASSERT_EQ(program_->Wait(), std::optional<int>(0));
    std::this_thread::sleep_for(50ms);
    Start();
    const auto second = NewExercise();
    ASSERT_EQ(first.first.size(), 10U);
    EXPECT_NE(second.first, first.first);
}

// The title bar's icon is the speckled picture without the digit: the same
// pixels as the window icon's source, 32 by 32.
TEST_F(ProgramTest, TheWindowIconIsTheSpeckledPictureWithoutTheDigit)
{
    std::vector<Desktop::Icon> icons;
    ASSERT_TRUE(WaitFor([&] { return !(icons = desktop_->WindowIcons(window_)).empty(); }));
    const auto icon = std::find_if(icons.begin(), icons.end(), [](const auto& i) { return i.width == 32; });
    ASSERT_NE(icon, icons.end());
    ASSERT_EQ(icon->height, 32);

    // Parse the XPM source: "32 32 16 1", then 16 "<key> c #RRGGBB", then rows.
    std::ifstream xpm(WINDOW_ICON_XPM);
    std::vector<std::string> strings;
    for (std::string line; std::getline(xpm, line);)
        if (const auto open = line.find('"'); open != std::string::npos)
            strings.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
    ASSERT_EQ(strings.size(), 1U + 16U + 32U);
    std::map<char, std::uint32_t> palette;
    for (int i = 1; i <= 16; ++i)
        palette[strings[static_cast<std::size_t>(i)][0]] =
            0xFF000000U |
            static_cast<std::uint32_t>(std::stoul(strings[static_cast<std::size_t>(i)].substr(5), nullptr, 16));
    int differences = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            differences += icon->argb[static_cast<std::size_t>(y * 32 + x)] !=
                                   palette[strings[static_cast<std::size_t>(17 + y)][static_cast<std::size_t>(x)]]
                               ? 1
                               : 0;
    EXPECT_EQ(differences, 0);
}

TEST_F(ProgramTest, QuitterEndsTheProgramWithExitCodeZero)
{
    NewExercise();
    Paint(2, 3);
    Click(quitter);
    EXPECT_EQ(program_->Wait(), std::optional<int>(0));
}

TEST_F(ProgramTest, ACloseRequestFromTheWindowSystemEndsItWithExitCodeZero)
{
    NewExercise();
    desktop_->SendDeleteWindow(window_);
    EXPECT_EQ(program_->Wait(), std::optional<int>(0)) << "closed at once, no question asked";
}

TEST_F(ProgramTest, RestingThePointerOnACellShowsItsHint)
{
    // Without a window manager nothing activates the window; a click on an
    // empty spot does, as the pupil's first click would.
    Click({300, 250, 1, 1});
    desktop_->MoveMouse(Center(Cell(7)));
    desktop_->MoveMouse({Center(Cell(7)).x + 1, Center(Cell(7)).y});
    EXPECT_TRUE(WaitFor([&] {
        const auto tree = Tree();
        return tree && tree->Find([](const Accessible& a) { return a.role == "tool tip" && a.name == cellHint; });
    })) << "no tool tip reading \""
        << cellHint << '"';
}

// A double click on a painted cell leaves it as the screen showed it: its
// number is never shown selected over its paint.
TEST_F(ProgramTest, ADoubleClickLeavesAPaintedCellAsItWas)
{
    NewExercise();
    Paint(2, 2);
    const Rect cell = Cell(2);
    const e2e::Rect around{origin_.x + cell.left - 4, origin_.y + cell.top - 4, cell.width + 8, cell.height + 8};
    desktop_->MoveMouse({origin_.x + 300, origin_.y + 250});  // no hint over the cell
    const Screenshot before = desktop_->Settled(around);
    desktop_->DoubleClick(Center(cell));
    desktop_->MoveMouse({origin_.x + 300, origin_.y + 250});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(ChangedPixels(before, desktop_->Settled(around), around), 0);
}

// By the screen's right edge the white swatch's hint, which would pass it,
// moves left and shows whole, as read from the screen.
TEST_F(ProgramTest, AHintByTheScreensRightEdgeShowsWhole)
{
    const int screenWidth = desktop_->Capture().Width();
    const int left = screenWidth - desktop_->ClientSize(window_).x;
    desktop_->MoveWindow(window_, {left, origin_.y});
    ASSERT_TRUE(WaitFor([&] { return desktop_->ClientOrigin(window_).x == left; })) << "the window did not move";
    origin_ = desktop_->ClientOrigin(window_);
    Click({300, 250, 1, 1});  // activates the window, as in the cell's test
    desktop_->MoveMouse(Center(Swatch(5)));
    desktop_->MoveMouse({Center(Swatch(5)).x + 1, Center(Swatch(5)).y});
    std::optional<Accessible> tip;
    ASSERT_TRUE(WaitFor([&] {
        tip = Find("tool tip", swatchHint);
        return tip && tip->showing && tip->width > 0;
    })) << "no tool tip reading \""
        << swatchHint << '"';
    EXPECT_GE(tip->x, 0);
    EXPECT_LE(tip->x + tip->width, screenWidth) << "the hint passes the screen's right edge";
    const std::string read = ReadText(desktop_->Capture(), {tip->x, tip->y, tip->width, tip->height});
    EXPECT_LE(Distance(read, swatchHint), 3U) << "the hint reads \"" << read << '"';
    EXPECT_LE(Distance(read.substr(read.size() - std::min<std::size_t>(read.size(), 8)), "utiliser"), 1U)
        << "the hint reads \"" << read << "\", not to its last word";
}

// A whole exercise through the accessibility interface alone, as a screen
// reader does it: the swatches as radio buttons and the cells as buttons,
// each pressed by its action, the choice and each painted cell announced.
TEST_F(ProgramTest, AnExerciseIsSolvedThroughTheAccessibilityInterfaceAlone)
{
    Desktop::Announcements announcements;
    ASSERT_TRUE(desktop_->DoAction(program_->Pid(), "push button", "Nouvelle liste", "Press"));
    std::vector<int> numbers;
    std::optional<Rule> rule;
    ASSERT_TRUE(WaitFor([&] { return (numbers = Numbers()).size() == 10 && (rule = ReadRule()).has_value(); }));
    // What the new list announced came before the new names could be read;
    // only the painting's announcements count below.
    announcements.Heard();
    std::vector<std::string> heard;
    for (const int number : numbers) {
        const int swatch = rule->SwatchFor(number);
        if (swatch == 5)
            continue;
        const std::string& word = swatchWords[static_cast<std::size_t>(swatch)];
        SCOPED_TRACE(std::to_string(number) + " " + word);
        const auto radio = Find("radio button", word);
        ASSERT_TRUE(radio);
        EXPECT_EQ(radio->actionLabels.size(), radio->actions.size());
        EXPECT_EQ(std::count(radio->actionLabels.begin(), radio->actionLabels.end(), "Choisir"), 1)
            << testing::PrintToString(radio->actionLabels);
        ASSERT_TRUE(desktop_->DoAction(program_->Pid(), "radio button", word, "Press"));
        EXPECT_TRUE(WaitFor([&] {
            const auto chosen = Find("radio button", word);
            return chosen && chosen->checked;
        })) << "the swatch is checked";
        const std::string cell = std::to_string(number) + ", blanc";
        const auto button = Find("push button", cell);
        ASSERT_TRUE(button);
        EXPECT_EQ(std::count(button->actionLabels.begin(), button->actionLabels.end(), "Colorier"), 1)
            << testing::PrintToString(button->actionLabels);
        ASSERT_TRUE(desktop_->DoAction(program_->Pid(), "push button", cell, "Press"));
        const std::string painted = std::to_string(number) + ", " + word;
        EXPECT_TRUE(WaitFor([&] { return Find("push button", painted).has_value(); }));
        EXPECT_TRUE(WaitFor([&] {
            const auto now = announcements.Heard();
            heard.insert(heard.end(), now.begin(), now.end());
            return std::count(heard.begin(), heard.end(), "push button: " + painted) == 1 &&
                   std::count(heard.begin(), heard.end(), "label: " + choiceTexts[static_cast<std::size_t>(swatch)]) >=
                       1;
        })) << "heard: "
            << testing::PrintToString(heard);
        heard.clear();
    }
    ASSERT_TRUE(desktop_->DoAction(program_->Pid(), "push button", "Contrôler", "Press"));
    Accessible ok;
    EXPECT_EQ(WaitForMessage(&ok), bravo);
    ASSERT_TRUE(desktop_->DoAction(program_->Pid(), "push button", ok.name, "Press"));
    EXPECT_TRUE(WaitFor([&] { return !BoxOpen(); }));
}

// The keyboard alone, as a pupil without a mouse plays: Tab and Shift+Tab
// to move, Space and Enter to press. Under a window manager, which gives
// the window the keyboard focus as a desktop does.
class KeyboardTest : public ProgramTest {
protected:
    void SetUp() override { StartUnderWindowManager({}); }

    void StartUnderWindowManager(const std::vector<std::string>& environment, bool accessible = true)
    {
        desktop_ = &Desktop::Get();
        windowManager_ =
            std::make_unique<Process>("openbox", std::vector<std::string>{"DISPLAY=" + desktop_->DisplayName()});
        ASSERT_TRUE(WaitFor([&] { return !desktop_->CardinalProperty(0, "_NET_SUPPORTING_WM_CHECK").empty(); }))
            << "openbox did not start";
        Start(environment, accessible);
        if (HasFatalFailure())
            return;
        // The window manager frames the window and the program then puts the
        // frame in its place: the client area settles after the window maps.
        Point settled{-1, -1};
        ASSERT_TRUE(WaitFor([&] {
            const Point now = desktop_->ClientOrigin(window_);
            const bool still = now.x == settled.x && now.y == settled.y &&
                               desktop_->CardinalProperty(window_, "_NET_FRAME_EXTENTS").size() == 4;
            settled = now;
            std::this_thread::sleep_for(100ms);
            return still;
        }));
        origin_ = settled;
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        windowManager_.reset();
    }

    // What a screen reader says of the control that has the focus.
    std::string Focused() const
    {
        const auto tree = Tree();
        const Accessible* focused = tree ? tree->Find([](const Accessible& a) {
            return a.focused && (a.role == "push button" || a.role == "radio button");
        })
                                         : nullptr;
        return focused ? focused->name : "(none)";
    }

    std::unique_ptr<Process> windowManager_;
    KeyboardPupil pupil_{[this](const std::vector<std::string>& keys) { desktop_->Keys(keys); },
                         [this] { return Focused(); }};
};

TEST_F(KeyboardTest, AnExerciseIsSolvedWithTheKeysAloneToBravo)
{
    ASSERT_TRUE(pupil_.FocusIsOn("Nouvelle liste"));
    pupil_.Press();
    std::vector<int> numbers;
    std::optional<Rule> rule;
    ASSERT_TRUE(WaitFor([&] { return (numbers = Numbers()).size() == 10 && (rule = ReadRule()).has_value(); }));
    ASSERT_TRUE(pupil_.Paint(numbers, [&](int n) { return rule->SwatchFor(n); }));
    std::vector<Rgb> want;
    for (const int n : numbers)
        want.push_back(swatchColors[static_cast<std::size_t>(rule->SwatchFor(n))]);
    EXPECT_TRUE(WaitFor([&] { return CellColors() == want; })) << "the screen shows the paint";
    desktop_->Keys({"Return"});
    Accessible ok;
    EXPECT_EQ(WaitForMessage(&ok), bravo);
    desktop_->Keys({"Return"});
    EXPECT_TRUE(WaitFor([&] { return !BoxOpen(); })) << "Enter closed the box";
    EXPECT_TRUE(pupil_.FocusIsOn("Nouvelle liste"));
    desktop_->Keys({"space", "space"});
    EXPECT_TRUE(WaitFor([&] { return Showing("push button", "Contrôler"); }));
    EXPECT_TRUE(program_->Running()) << "two presses after the verdict do not end the program";
}

// The focus ring, read from the screen: the pixels of a control that
// change, with a contrast of at least 3:1, when the focus comes to it by
// Tab, on a cell of every paint, every swatch and a button; on a light
// and on a dark desktop.
class FocusRingTest : public KeyboardTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (GetParam())
            StartUnderWindowManager({"QT_QPA_PLATFORMTHEME=gtk3", "GTK_THEME=Adwaita:dark"}, false);
        else
            StartUnderWindowManager({});
    }

    // Tab from the stop before the control's: how much of it rings, at
    // least `least` pixels once the ring is drawn.
    int Ringed(int stop, const Rect& r, int least)
    {
        const e2e::Rect area{origin_.x + r.left, origin_.y + r.top, r.width, r.height};
        pupil_.MoveTo(stop - 1);
        const Screenshot before = desktop_->Settled(area);
        pupil_.MoveTo(stop);
        return desktop_->ChangesFrom(before, area, least);
    }
};

TEST_P(FocusRingTest, EveryCellSwatchAndButtonShowsItsFocus)
{
    // The keys go to the window once the window manager has made it the
    // active one; the program has then put the focus on Nouvelle liste.
    ASSERT_TRUE(WaitFor([&] {
        const auto active = desktop_->CardinalProperty(0, "_NET_ACTIVE_WINDOW");
        return !active.empty() && static_cast<unsigned long>(active.front()) == window_;
    })) << "the window never became the active one";
    pupil_.Press();
    ASSERT_TRUE(WaitFor([&] { return !Blank(controler); })) << "Enter on Nouvelle liste drew no exercise";
    constexpr int cell = 5;
    const Rect box = Cell(cell);
    for (int swatch = 0; swatch < 6; ++swatch) {
        SCOPED_TRACE("a cell painted " + swatchWords[static_cast<std::size_t>(swatch)]);
        // (the dark desktop runs with no screen reader to ask where the focus is)
        pupil_.MoveTo(KeyboardPupil::firstSwatch + swatch);
        pupil_.Press();
        pupil_.MoveTo(KeyboardPupil::firstCell + cell);
        pupil_.Press();
        ASSERT_TRUE(WaitFor([&] { return CellColor(cell) == swatchColors[static_cast<std::size_t>(swatch)]; }));
        const int perimeter = 2 * (box.width + box.height);
        EXPECT_GE(Ringed(KeyboardPupil::firstCell + cell, box, perimeter), perimeter);
    }
    for (int swatch = 0; swatch < 6; ++swatch) {
        SCOPED_TRACE("the swatch " + swatchWords[static_cast<std::size_t>(swatch)]);
        const Rect r = Swatch(swatch);
        const int perimeter = 2 * (r.width + r.height) - 8;
        EXPECT_GE(Ringed(KeyboardPupil::firstSwatch + swatch, r, perimeter), perimeter);
    }
    const int perimeter = 2 * (quitter.width + quitter.height);
    EXPECT_GE(Ringed(KeyboardPupil::quitter, quitter, perimeter), perimeter) << "Quitter";
}

INSTANTIATE_TEST_SUITE_P(Desktops, FocusRingTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Dark" : "Light"); });

// On a dark desktop the window follows the dark palette, but the numbers on
// their white or colored cells stay dark enough to read. Read from the
// screen alone: under GTK's theme Qt does not join the accessibility bus.
class DarkDesktopTest : public ProgramTest {
protected:
    void SetUp() override
    {
        desktop_ = &Desktop::Get();
        Start({"QT_QPA_PLATFORMTHEME=gtk3", "GTK_THEME=Adwaita:dark"}, false);
    }

    // Pixels of the cell's inside, away from its frame, darker than mid grey.
    int DarkPixelsIn(int cell) const
    {
        const Screenshot shot = desktop_->Capture();
        const Rect r = Cell(cell);
        int dark = 0;
        for (int y = r.top + 4; y < r.top + r.height - 4; ++y)
            for (int x = r.left + 4; x < r.left + r.width - 4; ++x) {
                const Rgb p = shot.At(origin_.x + x, origin_.y + y);
                dark += std::max({p.r, p.g, p.b}) < 100 ? 1 : 0;
            }
        return dark;
    }
};

TEST_F(DarkDesktopTest, TheNumbersStayDarkOnTheirLightCells)
{
    const Rgb background = desktop_->Capture().At(origin_.x + 2, origin_.y + 2);
    ASSERT_LT(std::max({background.r, background.g, background.b}), 100)
        << "the dark theme is not in force: the window is " << ToString(background);
    Click(nouvelleListe);
    ASSERT_TRUE(WaitFor([&] { return CellColors() == std::vector<Rgb>(10, white); }));
    for (int cell = 0; cell < 10; ++cell)
        EXPECT_GT(DarkPixelsIn(cell), 20) << "the number in white cell " << cell << " is not dark";
    for (int swatch = 0; swatch < 5; ++swatch) {
        Paint(swatch, swatch);
        EXPECT_GT(DarkPixelsIn(swatch), 20) << "the number on swatch color " << swatch << " is not dark";
    }
}

// Under a window manager that draws a frame, the frame itself is 717 by 316
// at 60,100, title bar included.
TEST(WindowManager, TheOuterFrameHasTheLayoutsSizeAndPlace)
{
    Desktop& desktop = Desktop::Get();
    Process windowManager("openbox", {"DISPLAY=" + desktop.DisplayName()});
    ASSERT_TRUE(WaitFor([&] { return !desktop.CardinalProperty(0, "_NET_SUPPORTING_WM_CHECK").empty(); }))
        << "openbox did not start";
    Process program(TROMPILA_BINARY, {"DISPLAY=" + desktop.DisplayName(), "QT_QPA_PLATFORM=xcb"});
    unsigned long window = 0;
    std::vector<long> frame;  // left, right, top, bottom
    ASSERT_TRUE(WaitFor(
        [&] {
            window = desktop.FindWindow("TROMPILA");
            return window != 0 && (frame = desktop.CardinalProperty(window, "_NET_FRAME_EXTENTS")).size() == 4;
        },
        30s))
        << "no framed window titled TROMPILA";
    ASSERT_GT(frame[2], 0) << "the window manager draws a title bar";
    EXPECT_TRUE(WaitFor([&] {
        const Point origin = desktop.ClientOrigin(window);
        const Point size = desktop.ClientSize(window);
        return origin.x - frame[0] == 60 && origin.y - frame[2] == 100 && size.x + frame[0] + frame[1] == 717 &&
               size.y + frame[2] + frame[3] == 316;
    })) << "client at "
        << desktop.ClientOrigin(window).x << "," << desktop.ClientOrigin(window).y << " size "
        << desktop.ClientSize(window).x << "x" << desktop.ClientSize(window).y << ", frame " << frame[0] << " "
        << frame[1] << " " << frame[2] << " " << frame[3];
}

// Where no display can be reached the program says so in one line and
// exits with a failure status, without aborting.
TEST(NoDisplay, TheProgramSaysItNeedsADisplayAndExitsCleanly)
{
    for (const std::string& display : {std::string("DISPLAY=:4242"), std::string("DISPLAY")}) {
        SCOPED_TRACE(display);
        Process program(TROMPILA_BINARY, {display, "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, true);
        const auto status = program.Wait();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 1);
        EXPECT_FALSE(program.DumpedCore());
        const std::string message = program.Stderr();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find("affichage graphique"), std::string::npos) << message;
        EXPECT_NE(message.find("display"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace e2e
