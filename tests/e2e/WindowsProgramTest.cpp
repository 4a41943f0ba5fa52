// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program file, trompila.exe, under Wine on the virtual X
// server with openbox, used from outside as a pupil would: xdotool's mouse
// and keyboard, the screen's pixels (read as a person reads them, with
// OCR), the X window's properties, and what an automation tool or a screen
// reader reads of its windows (window_probe, run under Wine beside it).
// The answers are worked out here from what the window shows.
//
// CTest runs every test at each screen density in a prefix of its own
// (e2e/Wine.h).
#include "e2e/Desktop.h"
#include "e2e/Facts.h"
#include "e2e/Keyboard.h"
#include "e2e/Wine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// A length of the layout (pixels at 96 dpi) at the density of the test's
// prefix, rounded as Windows rounds.
int Scaled(int pixels) { return (pixels * Dpi() + 48) / 96; }

bool Dark(const Rgb& c) { return c.r + c.g + c.b < 3 * 100; }

// Listens, as a screen reader does, for the names that the program
// announces as changed (window_probe events), from its start until it is
// destroyed.
class NameChanges {
public:
    NameChanges(const Desktop& desktop) : path_(MakePath())
    {
        watcher_ = std::make_unique<Process>(WINE, std::vector<std::string>{"DISPLAY=" + desktop.DisplayName()}, false,
                                             std::vector<std::string>{WINDOW_PROBE, "events", "Z:" + path_});
        ready_ = WaitFor([&] { return !Lines().empty() && Lines().front() == "ready"; }, 20s);
    }
    ~NameChanges()
    {
        watcher_.reset();
        unlink(path_.c_str());
    }
    NameChanges(const NameChanges&) = delete;
    NameChanges& operator=(const NameChanges&) = delete;

    bool Ready() const { return ready_; }
    // The changes heard so far: window handle and new name.
    std::vector<std::pair<std::string, std::string>> Heard() const
    {
        std::vector<std::pair<std::string, std::string>> heard;
        for (const std::string& line : Lines()) {
            std::istringstream fields(line);
            std::string kind, handle, name;
            fields >> kind >> handle;
            fields.get();
            std::getline(fields, name);
            if (kind == "namechange")
                heard.emplace_back(handle, name);
        }
        return heard;
    }

private:
    static std::string MakePath()
    {
        char path[] = "/tmp/trompila-names-XXXXXX";
        close(mkstemp(path));
        return path;
    }
    std::vector<std::string> Lines() const
    {
        std::ifstream in(path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string path_;
    std::unique_ptr<Process> watcher_;
    bool ready_ = false;
};

class WindowsProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseWine();
        if (Dpi() > 96)
            setenv("TROMPILA_SCREEN", "1600x1200x24", 1);  // room for the window at 1.5 times its size
        desktop_ = &Desktop::Get();
        windowManager_ =
            std::make_unique<Process>("openbox", std::vector<std::string>{"DISPLAY=" + desktop_->DisplayName()});
        ASSERT_TRUE(WaitFor([&] { return !desktop_->CardinalProperty(0, "_NET_SUPPORTING_WM_CHECK").empty(); }))
            << "openbox did not start";
        program_ = std::make_unique<Process>(WINE, std::vector<std::string>{"DISPLAY=" + desktop_->DisplayName()},
                                             false, std::vector<std::string>{WINDOWS_PROGRAM});
        ASSERT_TRUE(WaitFor([&] { return (window_ = desktop_->FindWindow("TROMPILA")) != 0; }, 30s))
            << "no window titled TROMPILA";
        ASSERT_TRUE(WaitFor([&] { return Control("Button", "Quitter").has_value(); }, 20s));
    }

    void TearDown() override
    {
        if (HasFailure()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const std::string path = std::string(E2E_ARTIFACTS) + "/" + info->test_suite_name() + "." + info->name() +
                                     "-" + std::to_string(Dpi()) + "dpi.ppm";
            Shell("mkdir -p '" E2E_ARTIFACTS "'");
            desktop_->Capture().SavePpm(path);
            std::cout << "Screenshot of the failure: " << path << "\n";
        }
        program_.reset();
        // The next test starts its program in the same prefix: this one's
        // windows must be gone from it first.
        EXPECT_TRUE(WaitFor(
            [&] {
                const std::vector<Window> windows = Windows();
                return std::none_of(windows.begin(), windows.end(),
                                    [](const Window& w) { return w.className == "TrompilaForm"; });
            },
            20s))
            << "the program's window outlived it";
        windowManager_.reset();
    }

    // Runs the window probe under Wine beside the program (its arguments
    // in UTF-8, as Wine reads them in a UTF-8 locale); one that has not
    // answered within 20 s is stopped, and the test fails saying so.
    std::string Probe(const std::string& arguments = "") const
    {
        const std::string output =
            Shell("LC_ALL=C.UTF-8 DISPLAY=" + desktop_->DisplayName() +
                  " timeout -k 2 20 " WINE " '" WINDOW_PROBE "' " + arguments + " 2>/dev/null; echo \"status $?\"")
                .second;
        const auto last = output.rfind("status ");
        if (last == std::string::npos || output.compare(last, 10, "status 124") == 0)
            ADD_FAILURE() << "window_probe " << arguments << " did not answer within 20 s"
                          << (arguments.rfind("press ", 0) == 0
                                  ? " (on a heavily loaded machine the program's accessible objects, reached "
                                    "across processes through Wine's COM, can stop answering for good while its "
                                    "window still works; the same program passes on a quiet one)"
                                  : "");
        return output.substr(0, last == std::string::npos ? output.size() : last);
    }

    // What a screen reader says of the control with the keyboard focus.
    std::string Focused() const
    {
        std::istringstream fields(Probe("focus"));
        std::string kind, handle, name;
        fields >> kind >> handle;
        fields.get();
        std::getline(fields, name);
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        return kind == "focus" ? name : "(none)";
    }
    // A screen reader's default action on the control it calls so.
    bool Press(const std::string& name) const { return Probe("press '" + name + "'").rfind("pressed ", 0) == 0; }

    KeyboardPupil pupil_{[this](const std::vector<std::string>& keys) { desktop_->Keys(keys); },
                         [this] { return Focused(); }};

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
            if (edit.right - edit.left > Scaled(40))
                cells.push_back(edit);
        return cells;
    }
    std::vector<Window> Swatches() const
    {
        std::vector<Window> swatches;
        for (const Window& edit : Children("Edit"))
            if (edit.right - edit.left <= Scaled(40))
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
        for (const Window& label : Children("Static"))
            if (auto rule = Rule::Of(label.text))
                return rule;
        return std::nullopt;
    }

    // A click on "Nouvelle liste"; then the pointer moves on (to the empty
    // corner under the palette), as a pupil's does, so that the button's
    // hint does not cover the instruction.
    std::pair<std::vector<int>, Rule> NewExercise()
    {
        desktop_->Click(Control("Button", "Nouvelle liste")->Center());
        const Window quitter = *Control("Button", "Quitter");
        desktop_->MoveMouse({quitter.right, quitter.bottom + Scaled(200)});
        return ShownExercise();
    }
    // The exercise once the window shows a new one: its ten numbers and
    // the rule of its instruction.
    std::pair<std::vector<int>, Rule> ShownExercise() const
    {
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

    // The instruction line as the window system holds it.
    std::optional<Window> Instruction() const
    {
        for (const Window& label : Children("Static"))
            if (label.text.rfind("Coloriez en ", 0) == 0)
                return label;
        return std::nullopt;
    }

    // A swatch, then a cell, each clicked at a point given from the box's
    // top left corner (its middle by default).
    void Paint(const std::vector<Window>& cells, int cell, int swatch, std::optional<Point> onSwatch = std::nullopt,
               std::optional<Point> onCell = std::nullopt)
    {
        const Window& s = Swatches()[static_cast<std::size_t>(swatch)];
        const Window& c = cells[static_cast<std::size_t>(cell)];
        desktop_->Click(onSwatch ? Point{s.left + onSwatch->x, s.top + onSwatch->y} : s.Center());
        desktop_->Click(onCell ? Point{c.left + onCell->x, c.top + onCell->y} : c.Center());
        EXPECT_TRUE(WaitFor([&] {
            return CellColors(cells)[static_cast<std::size_t>(cell)] == swatchColors[static_cast<std::size_t>(swatch)];
        }));
    }

    // The tool tip that shows the hint once the pointer rests at a point
    // (moved by a pixel now and then, as a hand moves, until it shows).
    std::optional<Window> HintAfterResting(Point at, const std::string& hint) const
    {
        std::optional<Window> tip;
        for (int step = 0; step < 12 && !tip; ++step) {
            desktop_->MoveMouse({at.x + step % 3, at.y});
            WaitFor(
                [&] {
                    for (const Window& w : Windows())
                        if (w.kind == "top" && w.className == "tooltips_class32" && w.visible && w.text == hint)
                            tip = w;
                    return tip.has_value();
                },
                1s);
        }
        return tip;
    }

    // The open message box: its caption, its text and its one button.
    struct Box {
        std::string caption, text;
        Rect textArea;
        Window button;
    };
    std::optional<Box> WaitForBox() const
    {
        std::optional<Box> box;
        WaitFor([&] {
            std::optional<Box> found;
            for (const Window& w : Windows()) {
                if (w.kind == "top")
                    found = w.className == "#32770" && w.visible ? std::optional<Box>(Box{w.text, "", {}, {}})
                                                                 : std::nullopt;
                else if (found && w.className == "Static" && !w.text.empty()) {
                    found->text = w.text;
                    found->textArea = {w.left, w.top, w.right - w.left, w.bottom - w.top};
                } else if (found && w.className == "Button")
                    found->button = w;
                if (found && !found->text.empty() && !found->button.className.empty())
                    box = found;
            }
            return box.has_value();
        });
        return box;
    }

    // What a screen reader reads of each control, by window handle.
    struct Heard {
        long role = 0, state = 0;
        std::string name, value, description, action;
    };
    std::map<std::string, Heard> Accessibles() const
    {
        std::map<std::string, Heard> heard;
        std::istringstream lines(Probe("accessible"));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string kind, handle;
            Heard h;
            fields >> kind >> handle >> h.role >> h.state;
            fields.get();
            std::getline(fields, h.name, '\t');
            std::getline(fields, h.value, '\t');
            std::getline(fields, h.description, '\t');
            std::getline(fields, h.action);
            if (!h.action.empty() && h.action.back() == '\r')
                h.action.pop_back();
            if (kind == "acc")
                heard[handle] = h;
        }
        return heard;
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
    const std::string read = ReadText(desktop_->Capture(), box->textArea);
    EXPECT_LE(Distance(read, correction), 3U) << "the box reads \"" << read << "\"";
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
    EXPECT_TRUE(HintAfterResting(Cells()[7].Center(), cellHint)) << "no tool tip with the cell's hint";
}

// A double click on a painted cell leaves it as the screen showed it: its
// number is never shown selected over its paint.
TEST_F(WindowsProgramTest, ADoubleClickLeavesAPaintedCellAsItWas)
{
    NewExercise();
    const std::vector<Window> cells = Cells();
    Paint(cells, 2, 2);
    const Window& cell = cells[2];
    const Rect around{cell.left - 4, cell.top - 4, cell.right - cell.left + 8, cell.bottom - cell.top + 8};
    const Window quitter = *Control("Button", "Quitter");
    const Point away{quitter.right, quitter.bottom + Scaled(200)};  // no hint over the cell
    desktop_->MoveMouse(away);
    const Screenshot before = desktop_->Settled(around);
    desktop_->DoubleClick(cell.Center());
    desktop_->MoveMouse(away);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(ChangedPixels(before, desktop_->Settled(around), around), 0);
}

// By the screen's right edge the white swatch's hint, which would pass it,
// moves left and shows whole, as read from the screen.
TEST_F(WindowsProgramTest, AHintByTheScreensRightEdgeShowsWhole)
{
    const std::string& hint = swatchHint;
    const int screenWidth = desktop_->Capture().Width();
    const int margin = Scaled(10);
    desktop_->MoveWindow(window_, {screenWidth - desktop_->ClientSize(window_).x - margin, Scaled(40)});
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<Window> swatches = Swatches();
        return swatches.size() == 6 && swatches.back().right > screenWidth - Scaled(100) &&
               swatches.back().right < screenWidth;
    })) << "the window did not move to the screen's right edge";
    const std::optional<Window> tip = HintAfterResting(Swatches().back().Center(), hint);
    ASSERT_TRUE(tip) << "no tool tip with the swatch's hint";
    EXPECT_GE(tip->left, 0);
    EXPECT_LE(tip->right, screenWidth) << "the hint passes the screen's right edge";
    const std::string read =
        ReadText(desktop_->Capture(), {tip->left, tip->top, tip->right - tip->left, tip->bottom - tip->top});
    EXPECT_LE(Distance(read, hint), 3U) << "the hint reads \"" << read << '"';
    EXPECT_LE(Distance(read.substr(read.size() - std::min<std::size_t>(read.size(), 8)), "utiliser"), 1U)
        << "the hint reads \"" << read << "\", not to its last word";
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
    // At a higher density Windows asks for a larger icon (48 pixels at 144
    // dpi), which it makes by repeating the picture's pixels.
    const int size = Scaled(32);
    std::vector<std::uint32_t> mainIcon;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            mainIcon.push_back(palette[strings[static_cast<std::size_t>(17 + y * 32 / size)]
                                              [static_cast<std::size_t>(x * 32 / size)]]);
    std::vector<Desktop::Icon> icons;
    ASSERT_TRUE(WaitFor([&] { return !(icons = desktop_->WindowIcons(window_)).empty(); }));
    std::string sizes;
    for (const Desktop::Icon& icon : icons)
        sizes += " " + std::to_string(icon.width) + "x" + std::to_string(icon.height);
    EXPECT_TRUE(
        std::any_of(icons.begin(), icons.end(), [&](const Desktop::Icon& icon) { return icon.argb == mainIcon; }))
        << "the taskbar's picture is MAINICON's, pixel for pixel; the window's icons:" << sizes;
}

// Every control stands where the layout puts it, in proportion to the
// screen's density: read from the window system, relative to "Nouvelle
// liste" (whose own place depends on the window's frame).
TEST_F(WindowsProgramTest, ControlsStandAtTheLayoutsPlacesAtTheScreensDensity)
{
    struct Place {
        std::string what;
        std::optional<Window> window;
        int left, top, width, height;  // the layout's, at 96 dpi; labels fit their text, so width 0
    };
    const auto cells = Cells();
    const auto swatches = Swatches();
    ASSERT_EQ(cells.size(), 10U);
    ASSERT_EQ(swatches.size(), 6U);
    const std::optional<Window> debut = Control("Button", "Nouvelle liste");
    ASSERT_TRUE(debut.has_value());
    std::vector<Place> places{
        {"Quitter", Control("Button", "Quitter"), 544, 16, 97, 25},
        {"Contrôler", Control("Button", "Contrôler"), 192, 200, 97, 25},
        {"Label1", Control("Static", "Couleur sélectionnée : "), 480, 128, 0, 0},
        {"Label2", Control("Static", "Aucune"), 480, 152, 0, 0},
        {"Label4", Control("Static", "(Sélectionnez le blanc pour corriger)"), 480, 184, 0, 0},
    };
    for (int i = 0; i < 10; ++i)
        places.push_back({"cell " + std::to_string(i + 1), cells[static_cast<std::size_t>(i)], 64 + 72 * (i % 5),
                          96 + 40 * (i / 5), 65, 34});
    for (int i = 0; i < 6; ++i)
        places.push_back(
            {"swatch " + std::to_string(i + 1), swatches[static_cast<std::size_t>(i)], 480 + 24 * i, 96, 25, 23});
    EXPECT_NEAR(debut->right - debut->left, Scaled(97), 1);
    EXPECT_NEAR(debut->bottom - debut->top, Scaled(25), 1);
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        ASSERT_TRUE(place.window.has_value());
        EXPECT_NEAR(place.window->left - debut->left, Scaled(place.left) - Scaled(40), 1);
        EXPECT_NEAR(place.window->top - debut->top, Scaled(place.top) - Scaled(16), 1);
        if (place.width > 0) {
            EXPECT_NEAR(place.window->right - place.window->left, Scaled(place.width), 1);
            EXPECT_NEAR(place.window->bottom - place.window->top, Scaled(place.height), 1);
        }
    }
}

// The numbers are drawn in a 19-pixel font at 96 dpi: its digits stand
// about 13 pixels tall, and as much more at a higher density. Each cell's
// digits read back, by OCR, as its number, whole.
TEST_F(WindowsProgramTest, TheNumbersReadBackAtTheirSizeForTheDensity)
{
    NewExercise();
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 10U);
    const Screenshot shot = desktop_->Capture();
    for (const Window& cell : cells) {
        SCOPED_TRACE(cell.text);
        int top = cell.bottom, bottom = cell.top;
        for (int y = cell.top + Scaled(3); y < cell.bottom - Scaled(3); ++y)
            for (int x = cell.left + Scaled(3); x < cell.right - Scaled(3); ++x)
                if (Dark(shot.At(x, y))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_NEAR(bottom - top + 1, 13.0 * Dpi() / 96, 1.5) << "the digits' height in pixels";
        // Every digit is there; OCR may mistake one for another now and then.
        const int edge = Scaled(3);  // the sunken edge, which OCR would take for strokes
        // Read at two sizes: a digit misread at one is read right at the
        // other, while a missing one is missing at both.
        const Rect inside{cell.left + edge, cell.top + edge, cell.right - cell.left - 2 * edge,
                          cell.bottom - cell.top - 2 * edge};
        std::string readings;
        bool whole = false;
        for (const int height : {0, 80}) {
            const std::string read = ReadText(shot, inside, "0123456789", height);
            readings += " \"" + read + "\"";
            whole = whole || (read.size() == cell.text.size() && Distance(read, cell.text) <= 1);
        }
        EXPECT_TRUE(whole) << "read" << readings;
    }
}

// The instruction line is drawn whole, to its final "fois.", in every new
// exercise: OCR reads the sentence that the window holds, and its ink runs
// to the label's end.
TEST_F(WindowsProgramTest, TheInstructionIsDrawnWholeInEveryNewExercise)
{
    constexpr int exercises = 8;
    for (int round = 0; round < exercises; ++round) {
        SCOPED_TRACE("exercise " + std::to_string(round + 1));
        NewExercise();
        // OCR reads no full stop at the end of a line: the ink below
        // answers for it.
        const auto withoutStop = [](std::string text) {
            if (!text.empty() && text.back() == '.')
                text.pop_back();
            return text;
        };
        std::optional<Window> line;
        std::string read;
        const bool whole = WaitFor(
            [&] {
                line = Instruction();
                if (!line)
                    return false;
                read = withoutStop(ReadText(
                    desktop_->Capture(), {line->left, line->top, line->right - line->left, line->bottom - line->top}));
                return read.size() >= 4 && read.substr(read.size() - 4) == "fois";
            },
            3s);
        ASSERT_TRUE(line.has_value());
        EXPECT_TRUE(whole) << "read \"" << read << "\" where the window holds \"" << line->text << "\"";
        EXPECT_LE(Distance(read, withoutStop(line->text)), 3U) << "read \"" << read << "\"";
        const Screenshot shot = desktop_->Capture();
        int rightmost = line->left;
        for (int y = line->top; y < line->bottom; ++y)
            for (int x = line->left; x < line->right + Scaled(8); ++x)
                if (Dark(shot.At(x, y)))
                    rightmost = std::max(rightmost, x);
        EXPECT_GE(rightmost, line->right - Scaled(6)) << "the ink stops short of the label's end";
        EXPECT_LT(rightmost, line->right + Scaled(2)) << "nothing is drawn past it";
    }
}

// A click anywhere on a box counts, on its edge as in its middle: each
// swatch at its left edge, each cell at its corners.
TEST_F(WindowsProgramTest, ClicksOnTheEdgeOfABoxCount)
{
    NewExercise();
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 10U);
    const auto swatches = Swatches();
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        desktop_->Click({swatches[i].left + 1, swatches[i].top + (swatches[i].bottom - swatches[i].top) / 2});
        EXPECT_TRUE(WaitFor([&] { return Control("Static", choiceTexts[i]).has_value(); }, 3s)) << choiceTexts[i];
    }
    const int width = cells[0].right - cells[0].left, height = cells[0].bottom - cells[0].top;
    const int swatchWidth = swatches[0].right - swatches[0].left, swatchHeight = swatches[0].bottom - swatches[0].top;
    Paint(cells, 0, 0, Point{1, 1}, Point{0, 0});
    Paint(cells, 1, 1, Point{1, swatchHeight - 1}, Point{width - 1, height - 1});
    Paint(cells, 2, 2, Point{swatchWidth / 2, 0}, Point{width - 1, 0});
    Paint(cells, 3, 3, Point{swatchWidth / 2, swatchHeight - 1}, Point{0, height - 1});
}

// A screen reader, reading the windows from another program, hears each
// cell's number and color, the swatches by their colors and the buttons by
// their captions; each change of a cell's name is announced once.
TEST_F(WindowsProgramTest, AScreenReaderHearsEachCellsNumberAndColorAndEveryChange)
{
    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    const auto cells = Cells();
    std::map<std::string, Heard> heard = Accessibles();
    for (const Window& cell : cells) {
        SCOPED_TRACE(cell.text);
        const Heard& h = heard[cell.handle];
        EXPECT_EQ(h.name, cell.text + ", blanc");
        EXPECT_EQ(h.role, 43) << "a push button";
        EXPECT_EQ(h.state & 0x40, 0) << "not read-only text";
        EXPECT_EQ(h.value, "") << "its number is its name already";
        EXPECT_EQ(h.description, cellHint);
        EXPECT_EQ(h.action, "Colorier");
    }
    const auto swatches = Swatches();
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        EXPECT_EQ(heard[swatches[i].handle].name, swatchWords[i]);
        EXPECT_EQ(heard[swatches[i].handle].role, 45) << "a radio button";
        EXPECT_EQ(heard[swatches[i].handle].action, "Choisir");
    }
    for (const char* caption : {"Nouvelle liste", "Quitter"}) {
        EXPECT_EQ(heard[Control("Button", caption)->handle].name, caption);
        EXPECT_EQ(heard[Control("Button", caption)->handle].role, 43) << "push button";
        EXPECT_EQ(heard[Control("Button", caption)->handle].action, "Appuyer");
    }

    const std::string choice = Control("Static", "Aucune")->handle;  // the selection label
    NameChanges changes(*desktop_);
    ASSERT_TRUE(changes.Ready()) << "the listener did not start";
    const int wrong = rule.SwatchFor(numbers[0]) == 0 ? 1 : 0;
    Paint(cells, 0, wrong);
    ASSERT_TRUE(WaitFor([&] { return !changes.Heard().empty(); }, 5s)) << "no change announced";
    std::this_thread::sleep_for(500ms);
    const std::string painted = cells[0].text + ", " + swatchWords[static_cast<std::size_t>(wrong)];
    // The order in which a listener in another program hears them is not
    // the program's to keep.
    const auto sorted = [](std::vector<std::pair<std::string, std::string>> heard) {
        std::sort(heard.begin(), heard.end());
        return heard;
    };
    EXPECT_EQ(sorted(changes.Heard()),
              sorted({{choice, choiceTexts[static_cast<std::size_t>(wrong)]}, {cells[0].handle, painted}}))
        << "the choice and the painted cell, each once";
    EXPECT_EQ(Accessibles()[cells[0].handle].name, painted);

    // The correction renames every cell whose color it changes, once each.
    desktop_->Click(Control("Button", "Contrôler")->Center());
    const auto box = WaitForBox();
    ASSERT_TRUE(box.has_value());
    desktop_->Click(box->button.Center());
    std::vector<std::pair<std::string, std::string>> expected{{choice, choiceTexts[static_cast<std::size_t>(wrong)]},
                                                              {cells[0].handle, painted}};
    for (std::size_t i = 0; i < 10; ++i) {
        const int swatch = rule.SwatchFor(numbers[i]);
        if (i == 0 ? swatch != wrong : swatch != 5)
            expected.emplace_back(cells[i].handle,
                                  cells[i].text + ", " + swatchWords[static_cast<std::size_t>(swatch)]);
    }
    EXPECT_TRUE(WaitFor([&] { return changes.Heard().size() >= expected.size(); }, 5s));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(sorted(changes.Heard()), sorted(expected));
}

// The keyboard alone, as a pupil without a mouse plays: Tab and Shift+Tab
// to move, Space and Enter to press, each move checked on what a screen
// reader says has the focus; the paint read back from the screen.
TEST_F(WindowsProgramTest, AnExerciseIsSolvedWithTheKeysAloneToBravo)
{
    ASSERT_TRUE(pupil_.FocusIsOn("Nouvelle liste"));
    pupil_.Press();
    const auto [numbers, rule] = ShownExercise();
    ASSERT_EQ(numbers.size(), 10U);
    ASSERT_TRUE(pupil_.Paint(numbers, [&rule](int n) { return rule.SwatchFor(n); }));
    std::vector<Rgb> want;
    for (const int n : numbers)
        want.push_back(swatchColors[static_cast<std::size_t>(rule.SwatchFor(n))]);
    const auto cells = Cells();
    EXPECT_TRUE(WaitFor([&] { return CellColors(cells) == want; })) << "the screen shows the paint";
    desktop_->Keys({"Return"});
    const auto box = WaitForBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, bravo);
    desktop_->Keys({"Return"});
    EXPECT_TRUE(WaitFor([&] { return !WaitForBox(); }, 5s)) << "Enter closed the box";
    EXPECT_TRUE(pupil_.FocusIsOn("Nouvelle liste"));
    desktop_->Keys({"space", "space"});
    EXPECT_TRUE(WaitFor([&] { return Control("Button", "Contrôler")->visible; }));
    EXPECT_TRUE(program_->Running()) << "two presses after the verdict do not end the program";
}

// A whole exercise through the program's accessible objects alone, as a
// screen reader does it from another program: each swatch, cell and button
// pressed by its default action, the choice checked. The verdict's box is
// Windows' own, whose button Wine's object cannot press: Enter closes it,
// as a screen reader's user does.
TEST_F(WindowsProgramTest, AnExerciseIsSolvedThroughTheAccessibleObjectsAlone)
{
    ASSERT_TRUE(Press("Nouvelle liste"));
    const auto [numbers, rule] = ShownExercise();
    ASSERT_EQ(numbers.size(), 10U);
    const auto swatches = Swatches();
    for (const int number : numbers) {
        const int swatch = rule.SwatchFor(number);
        if (swatch == 5)
            continue;
        const std::string& word = swatchWords[static_cast<std::size_t>(swatch)];
        SCOPED_TRACE(std::to_string(number) + " " + word);
        ASSERT_TRUE(Press(word));
        EXPECT_TRUE(WaitFor([&] {
            return (Accessibles()[swatches[static_cast<std::size_t>(swatch)].handle].state & 0x10) != 0;
        })) << "the swatch is checked";
        ASSERT_TRUE(Press(std::to_string(number) + ", blanc"));
        EXPECT_TRUE(WaitFor([&] {
            for (const auto& [handle, heard] : Accessibles())
                if (heard.name == std::to_string(number) + ", " + word)
                    return true;
            return false;
        }));
    }
    ASSERT_TRUE(Press("Contrôler"));
    const auto box = WaitForBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, bravo);
    desktop_->Keys({"Return"});
    EXPECT_TRUE(WaitFor([&] { return !Control("Button", "Contrôler")->visible; }));
}

// The focus ring, read from the screen: the pixels of a control that
// change, with a contrast of at least 3:1, when the focus comes to it by
// Tab, on a cell of every paint, on every swatch and on a button.
TEST_F(WindowsProgramTest, EveryCellSwatchAndButtonShowsItsFocus)
{
    // Tab from the stop before the control's: how much of it rings, at
    // least `least` pixels once the ring is drawn.
    const auto ringed = [&](int stop, const Window& w, int least) {
        const Rect area{w.left, w.top, w.right - w.left, w.bottom - w.top};
        pupil_.MoveTo(stop - 1);
        const Screenshot before = desktop_->Settled(area);
        pupil_.MoveTo(stop);
        return desktop_->ChangesFrom(before, area, least);
    };
    ASSERT_TRUE(pupil_.FocusIsOn("Nouvelle liste"));
    pupil_.Press();
    ASSERT_TRUE(WaitFor([&] { return Control("Button", "Contrôler")->visible; }));
    constexpr int cell = 5;
    const Window box = Cells()[cell];
    const auto swatches = Swatches();
    const auto perimeter = [](const Window& w) { return 2 * (w.right - w.left + w.bottom - w.top); };
    for (int swatch = 0; swatch < 6; ++swatch) {
        SCOPED_TRACE("a cell painted " + swatchWords[static_cast<std::size_t>(swatch)]);
        ASSERT_TRUE(pupil_.PaintCell(swatch, cell, Cells()[cell].text));
        ASSERT_TRUE(WaitFor([&] { return CellColors({box})[0] == swatchColors[static_cast<std::size_t>(swatch)]; }));
        EXPECT_GE(ringed(KeyboardPupil::firstCell + cell, box, perimeter(box)), perimeter(box));
    }
    for (int swatch = 0; swatch < 6; ++swatch) {
        SCOPED_TRACE("the swatch " + swatchWords[static_cast<std::size_t>(swatch)]);
        const Window& w = swatches[static_cast<std::size_t>(swatch)];
        EXPECT_GE(ringed(KeyboardPupil::firstSwatch + swatch, w, perimeter(w) - Scaled(8)), perimeter(w) - Scaled(8));
    }
    const Window quitter = *Control("Button", "Quitter");
    EXPECT_GE(ringed(KeyboardPupil::quitter, quitter, perimeter(quitter)), perimeter(quitter)) << "Quitter";
}

}  // namespace
}  // namespace e2e
