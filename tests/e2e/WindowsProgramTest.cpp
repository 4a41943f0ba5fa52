// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program file, trompila.exe, under Wine on the virtual X
// server with openbox, used from outside as a pupil would: xdotool's mouse
// and keyboard, the screen's pixels, the X window's properties, and what an
// automation tool reads of its windows (window_probe, run under Wine beside
// it). The answers are worked out here from what the window shows.
#include "e2e/Desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

struct Window {
    std::string kind, handle, className;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool visible = false, enabled = false;
    std::string text;
    Point Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

const std::vector<std::string> wineEnvironment{"WINEPREFIX=" WINE_PREFIX, "WINEDEBUG=-all",
                                               "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe="};

const Rgb white{255, 255, 255};
const std::vector<Rgb> swatchColors{{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}, white};
const std::map<std::string, int> swatchOfWord{{"rouge", 0}, {"vert", 1}, {"jaune", 2}, {"rose", 3}, {"bleu", 4}};
const std::string bravo = "Bravo !";
const std::string correction = "Non, tout n'est pas bon. Voici les réponses correctes.";

struct Rule {
    int divisor1, divisor2, swatch1, swatch2, swatchBoth;
    int SwatchFor(int n) const
    {
        const bool a = n % divisor1 == 0, b = n % divisor2 == 0;
        return a && b ? swatchBoth : a ? swatch1 : b ? swatch2 : 5;
    }
};

std::string Shell(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    pclose(pipe);
    return output;
}

class WindowsProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop_ = &Desktop::Get();
        windowManager_ =
            std::make_unique<Process>("openbox", std::vector<std::string>{"DISPLAY=" + desktop_->DisplayName()});
        ASSERT_TRUE(WaitFor([&] { return !desktop_->CardinalProperty(0, "_NET_SUPPORTING_WM_CHECK").empty(); }))
            << "openbox did not start";
        std::vector<std::string> environment = wineEnvironment;
        environment.push_back("DISPLAY=" + desktop_->DisplayName());
        program_ = std::make_unique<Process>(WINE, std::vector<std::string>(environment), false,
                                             std::vector<std::string>{WINDOWS_PROGRAM});
        ASSERT_TRUE(WaitFor([&] { return (window_ = desktop_->FindWindow("TROMPILA")) != 0; }, 30s))
            << "no window titled TROMPILA";
        ASSERT_TRUE(WaitFor([&] { return Control("Button", "Quitter").has_value(); }, 20s));
    }

    void TearDown() override
    {
        if (HasFailure()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const std::string path =
                std::string(E2E_ARTIFACTS) + "/" + info->test_suite_name() + "." + info->name() + ".ppm";
            Shell("mkdir -p '" E2E_ARTIFACTS "'");
            desktop_->Capture().SavePpm(path);
            std::cout << "Screenshot of the failure: " << path << "\n";
        }
        program_.reset();
        windowManager_.reset();
    }

    // Runs the window probe under Wine beside the program.
    std::string Probe(const std::string& arguments = "") const
    {
        std::string command = "env";
        for (const std::string& setting : wineEnvironment)
            command += " " + setting;
        return Shell(command + " DISPLAY=" + desktop_->DisplayName() + " " WINE " '" WINDOW_PROBE "' " + arguments +
                     " 2>/dev/null");
    }

    // Every window of the program, read from outside.
    std::vector<Window> Windows() const
    {
        std::vector<Window> windows;
        std::istringstream lines(Probe());
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            Window w;
            int visible = 0, enabled = 0;
            fields >> w.kind >> w.handle >> w.className >> w.left >> w.top >> w.right >> w.bottom >> visible >> enabled;
            w.visible = visible != 0;
            w.enabled = enabled != 0;
            std::getline(fields, w.text);
            if (!w.text.empty() && w.text.front() == ' ')
                w.text.erase(0, 1);
            if (!w.text.empty() && w.text.back() == '\r')  // a Windows console's line ends
                w.text.pop_back();
            if (!w.kind.empty())
                windows.push_back(w);
        }
        return windows;
    }

    std::optional<Window> Control(const std::string& className, const std::string& text) const
    {
        for (const Window& w : Windows())
            if (w.kind == "child" && w.className == className && w.text == text)
                return w;
        return std::nullopt;
    }

    // The main window's children of a class, in their order of creation,
    // which is their order in the layout.
    std::vector<Window> Children(const std::string& className) const
    {
        std::vector<Window> found;
        bool inMain = false;
        for (const Window& w : Windows()) {
            if (w.kind == "top")
                inMain = w.className == "TrompilaForm";
            else if (inMain && w.className == className)
                found.push_back(w);
        }
        return found;
    }

    // The ten cells, upper row first (the edit boxes of the window are the
    // six swatches, then the ten cells).
    std::vector<Window> Cells() const
    {
        std::vector<Window> edits = Children("Edit");
        std::sort(edits.begin(), edits.end(),
                  [](const Window& a, const Window& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
        std::vector<Window> cells;
        for (const Window& edit : edits)
            if (edit.right - edit.left > 40)
                cells.push_back(edit);
        return cells;
    }
    std::vector<Window> Swatches() const
    {
        std::vector<Window> swatches;
        for (const Window& edit : Children("Edit"))
            if (edit.right - edit.left <= 40)
                swatches.push_back(edit);
        std::sort(swatches.begin(), swatches.end(), [](const Window& a, const Window& b) { return a.left < b.left; });
        return swatches;
    }

    // A cell's background, read to the right of its left-aligned number.
    std::vector<Rgb> CellColors(const std::vector<Window>& cells) const
    {
        const Screenshot shot = desktop_->Capture();
        std::vector<Rgb> colors;
        for (const Window& cell : cells)
            colors.push_back(shot.At(cell.right - 8, cell.Center().y));
        return colors;
    }

    std::optional<Rule> ReadRule() const
    {
        static const std::regex sentence("Coloriez en (\\w+) les multiples de (\\d), en (\\w+) les multiples de (\\d) "
                                         "et en (\\w+) les multiples des deux à la fois\\.");
        for (const Window& label : Children("Static")) {
            std::smatch m;
            if (std::regex_match(label.text, m, sentence))
                return Rule{std::stoi(m[2]), std::stoi(m[4]), swatchOfWord.at(m[1]), swatchOfWord.at(m[3]),
                            swatchOfWord.at(m[5])};
        }
        return std::nullopt;
    }

    std::pair<std::vector<int>, Rule> NewExercise()
    {
        desktop_->Click(Control("Button", "Nouvelle liste")->Center());
        std::vector<int> numbers;
        std::optional<Rule> rule;
        EXPECT_TRUE(WaitFor([&] {
            numbers.clear();
            for (const Window& cell : Cells())
                if (!cell.text.empty())
                    numbers.push_back(std::stoi(cell.text));
            rule = ReadRule();
            return numbers.size() == 10 && rule.has_value();
        }));
        return {numbers, rule.value_or(Rule{2, 3, 0, 1, 2})};
    }

    void Paint(const std::vector<Window>& cells, int cell, int swatch)
    {
        desktop_->Click(Swatches()[static_cast<std::size_t>(swatch)].Center());
        desktop_->Click(cells[static_cast<std::size_t>(cell)].Center());
        EXPECT_TRUE(WaitFor([&] {
            return CellColors(cells)[static_cast<std::size_t>(cell)] == swatchColors[static_cast<std::size_t>(swatch)];
        }));
    }

    // The open message box: its caption, its text and its one button.
    struct Box {
        std::string caption, text;
        Window button;
    };
    std::optional<Box> WaitForBox() const
    {
        std::optional<Box> box;
        WaitFor([&] {
            std::optional<Box> found;
            for (const Window& w : Windows()) {
                if (w.kind == "top")
                    found =
                        w.className == "#32770" && w.visible ? std::optional<Box>(Box{w.text, "", {}}) : std::nullopt;
                else if (found && w.className == "Static" && !w.text.empty())
                    found->text = w.text;
                else if (found && w.className == "Button")
                    found->button = w;
                if (found && !found->text.empty() && !found->button.className.empty())
                    box = found;
            }
            return box.has_value();
        });
        return box;
    }

    Desktop* desktop_ = nullptr;
    std::unique_ptr<Process> windowManager_;
    std::unique_ptr<Process> program_;
    unsigned long window_ = 0;
};

TEST_F(WindowsProgramTest, TheWindowShowsItsTitleSwatchesAndEmptyCells)
{
    EXPECT_EQ(desktop_->WindowTitle(window_), "TROMPILA");
    const auto swatches = Swatches();
    ASSERT_EQ(swatches.size(), 6U);
    const Screenshot shot = desktop_->Capture();
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(ToString(shot.At(swatches[i].Center().x, swatches[i].Center().y)), ToString(swatchColors[i]))
            << "swatch " << i;
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 10U);
    for (const Window& cell : cells)
        EXPECT_EQ(cell.text, "");
    EXPECT_FALSE(Control("Button", "Contrôler")->visible);
    EXPECT_TRUE(Control("Static", "(Sélectionnez le blanc pour corriger)").has_value()) << "accents shown";
}

TEST_F(WindowsProgramTest, ASwatchThenACellPaintsExactlyThatCell)
{
    NewExercise();
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 10U);
    EXPECT_EQ(CellColors(cells), std::vector<Rgb>(10, white));
    std::vector<Rgb> want(10, white);
    for (const auto& [cell, swatch] : {std::pair{0, 0}, std::pair{6, 4}, std::pair{9, 2}}) {
        Paint(cells, cell, swatch);
        want[static_cast<std::size_t>(cell)] = swatchColors[static_cast<std::size_t>(swatch)];
        EXPECT_EQ(CellColors(cells), want);
    }
}

TEST_F(WindowsProgramTest, AWrongAnswerIsCorrectedAfterOkInABoxCaptionedWithTheProgramsName)
{
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    const auto cells = Cells();
    Paint(cells, 0, rule.SwatchFor(numbers[0]) == 0 ? 1 : 0);
    const std::vector<Rgb> before = CellColors(cells);
    desktop_->Click(Control("Button", "Contrôler")->Center());
    const auto box = WaitForBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, correction);
    EXPECT_EQ(box->caption, "trompila");
    EXPECT_EQ(box->button.text, "OK");
    desktop_->Click(cells[5].Center());  // the window takes no click while the box is open
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CellColors(cells)[5], before[5]);
    desktop_->Click(box->button.Center());
    std::vector<Rgb> want;
    for (const int n : numbers)
        want.push_back(swatchColors[static_cast<std::size_t>(rule.SwatchFor(n))]);
    EXPECT_TRUE(WaitFor([&] { return CellColors(cells) == want; }));
    EXPECT_TRUE(WaitFor([&] { return !Control("Button", "Contrôler")->visible; })) << "Contrôler is gone";
}

TEST_F(WindowsProgramTest, AnExerciseSolvedFromWhatTheWindowShowsGivesBravo)
{
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    const auto cells = Cells();
    for (int i = 0; i < 10; ++i)
        if (rule.SwatchFor(numbers[static_cast<std::size_t>(i)]) != 5)
            Paint(cells, i, rule.SwatchFor(numbers[static_cast<std::size_t>(i)]));
    const std::vector<Rgb> painted = CellColors(cells);
    desktop_->Click(Control("Button", "Contrôler")->Center());
    const auto box = WaitForBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, bravo);
    desktop_->Click(box->button.Center());
    EXPECT_TRUE(WaitFor([&] { return !Control("Button", "Contrôler")->visible; }));
    EXPECT_EQ(CellColors(cells), painted) << "the pupil's colors stay";
}

TEST_F(WindowsProgramTest, RestingThePointerOnACellShowsItsHint)
{
    const Point cell = Cells()[7].Center();
    bool shown = false;
    for (int step = 0; step < 12 && !shown; ++step) {
        desktop_->MoveMouse({cell.x + step % 3, cell.y});
        shown = WaitFor(
            [&] {
                for (const Window& w : Windows())
                    if (w.kind == "top" && w.className == "tooltips_class32" && w.visible &&
                        w.text == "Cliquez sur chaque nombre que vous voulez colorier")
                        return true;
                return false;
            },
            1s);
    }
    EXPECT_TRUE(shown) << "no tool tip with the cell's hint";
}

TEST_F(WindowsProgramTest, QuitterEndsTheProgramWithExitCodeZero)
{
    NewExercise();
    desktop_->Click(Control("Button", "Quitter")->Center());
    EXPECT_EQ(program_->Wait(20s), std::optional<int>(0));
}

TEST_F(WindowsProgramTest, TheCloseBoxEndsTheProgramWithExitCodeZero)
{
    desktop_->SendDeleteWindow(window_);
    EXPECT_EQ(program_->Wait(20s), std::optional<int>(0));
}

// The X window carries the program's big icon, MAINICON, the picture with
// the lime 6 that docks and openbox show. Which icon Windows' own title
// bar shows (the small one, without the digit) is the widget tests' to
// check: under Wine the X window carries only the big one.
TEST_F(WindowsProgramTest, TheWindowCarriesTheApplicationIcon)
{
    std::ifstream xpm(MAIN_ICON_XPM);
    std::vector<std::string> strings;
    for (std::string line; std::getline(xpm, line);)
        if (const auto open = line.find('"'); open != std::string::npos)
            strings.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
    std::map<char, std::uint32_t> palette;
    for (std::size_t i = 1; i <= 16; ++i)
        palette[strings[i][0]] =
            0xFF000000U | static_cast<std::uint32_t>(std::stoul(strings[i].substr(5), nullptr, 16));
    std::vector<std::uint32_t> mainIcon;
    for (std::size_t y = 0; y < 32; ++y)
        for (std::size_t x = 0; x < 32; ++x)
            mainIcon.push_back(palette[strings[17 + y][x]]);
    std::vector<Desktop::Icon> icons;
    ASSERT_TRUE(WaitFor([&] { return !(icons = desktop_->WindowIcons(window_)).empty(); }));
    EXPECT_TRUE(std::any_of(icons.begin(), icons.end(), [&](const Desktop::Icon& icon) {
        return icon.argb == mainIcon;
    })) << "the taskbar's picture is MAINICON's, pixel for pixel";
}

}  // namespace
}  // namespace e2e
