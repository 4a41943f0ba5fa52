// SPDX-License-Identifier: GPL-3.0-or-later
// What only the Linux program has to show end to end: the X window's own
// icon, a dark desktop and contrast themes, what a screen reader reaches that a pupil cannot,
// its frame under a window manager, and a start with no display.
#include "e2e/linux/Program.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <thread>

namespace e2e {
namespace {

class LinuxProgramTest : public ProgramTest {
protected:
    LinuxProgram& Linux() const { return static_cast<LinuxProgram&>(Program()); }
};

// A screen reader can reach every button, also one that is hidden and one
// under the open verdict. Neither must act: no check before an exercise
// (its divisors are still zero), no second check of a judged exercise, and
// no new exercise drawn under the verdict.
TEST_F(LinuxProgramTest, AScreenReadersPressOnAHiddenOrBlockedButtonDoesNothing)
{
    const auto pressed = [&](const std::string& button) {
        Program().Press(button);
        std::this_thread::sleep_for(400ms);  // a moment for whatever it would set off
    };
    pressed(facts::captions::check);
    EXPECT_TRUE(Program().Running().Running()) << "ended with status " << Program().Running().Wait(0ms).value_or(-1);
    ASSERT_FALSE(Program().OpenBox()) << "no verdict before any exercise";
    EXPECT_EQ(Program().Shown(facts::captions::check), false);
    EXPECT_TRUE(Program().Numbers().empty()) << "the cells are still empty";

    const auto [numbers, rule] = NewExercise();
    ASSERT_EQ(numbers.size(), 10U);
    const std::string instruction = Instruction();
    Paint(0, rule.SwatchFor(numbers[0]) == 0 ? 1 : 0);
    Click(facts::captions::check);
    const auto box = WaitForBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, correction);
    pressed(facts::captions::newList);
    pressed(facts::captions::quit);
    EXPECT_TRUE(Program().Running().Running()) << "Quitter did not act under the verdict";
    EXPECT_EQ(Program().Numbers(), numbers) << "no new exercise under the verdict";
    EXPECT_EQ(Instruction(), instruction);
    Screen().Click(box->onButton);

    EXPECT_TRUE(WaitFor([&] { return CellColors() == Answer(numbers, rule); }))
        << "the correction is that of the judged exercise";
    EXPECT_TRUE(WaitFor([&] { return Program().Shown(facts::captions::check) == false; }));
    pressed(facts::captions::check);
    EXPECT_FALSE(Program().OpenBox()) << "a judged exercise is not judged again";
    EXPECT_TRUE(Program().Running().Running());
}

// A screen reader keeps its own copy of each control's states, kept up by
// the state-changed events as they arrive (Orca reads a control's states
// from it, and finds a control shown again but never told visible "not
// showing and visible"): each event must carry the state the control is
// in. Listened to from before the program starts, as a screen reader
// already running listens.
class StatesAsTheyArriveTest : public LinuxProgramTest {
protected:
    void SetUp() override
    {
        Desktop::Get();
        events_ = std::make_unique<Desktop::Events>(std::vector<std::string>{visible, showing, checked});
        LinuxProgramTest::SetUp();
    }
    // What the screen reader was last told of a state of the control so
    // called; -1 where it was told nothing.
    int Told(const std::string& name, const std::string& kind)
    {
        for (const Desktop::Events::Event& event : events_->Heard())
            told_[event.name][event.kind] = event.detail;
        const auto control = told_.find(name);
        if (control == told_.end())
            return -1;
        const auto state = control->second.find(kind);
        return state == control->second.end() ? -1 : state->second;
    }

    static constexpr const char* visible = "object:state-changed:visible";
    static constexpr const char* showing = "object:state-changed:showing";
    static constexpr const char* checked = "object:state-changed:checked";
    std::unique_ptr<Desktop::Events> events_;
    std::map<std::string, std::map<std::string, int>> told_;
};

TEST_F(StatesAsTheyArriveTest, EachStateChangeCarriesTheControlsNewState)
{
    // While the window was made, before it showed: no control it shows was
    // said to be invisible; Contrôler, hidden, may be.
    for (const std::string& name : {facts::captions::newList, facts::captions::quit, facts::emptyCell})
        EXPECT_NE(Told(name, visible), 0) << name << " was told invisible";
    for (const auto& [name, states] : told_) {
        if (const auto state = states.find(visible); state != states.end() && state->second == 0) {
            EXPECT_EQ(name, facts::captions::check) << name << " was told invisible";
        }
    }

    NewExercise();
    EXPECT_TRUE(WaitFor([&] {
        return Told(facts::captions::check, showing) == 1 && Told(facts::captions::check, visible) == 1;
    })) << "Contrôler, shown again, told showing "
        << Told(facts::captions::check, showing) << " and visible " << Told(facts::captions::check, visible);

    const std::vector<Rect> swatches = Program().SwatchPlaces();
    for (const std::size_t swatch : {1U, 0U}) {
        const std::string& word = swatchWords.at(swatch);
        Click(swatches.at(swatch));
        EXPECT_TRUE(WaitFor([&] { return Told(word, checked) == 1; }))
            << "the swatch " << word << ", chosen, told checked " << Told(word, checked);
    }
    EXPECT_EQ(Told(swatchWords.at(1), checked), 0) << "the swatch chosen before is told it is no longer";
}

// Two starts of the program a moment apart, as a pupil would start it on
// two days: the exercises differ.
TEST_F(LinuxProgramTest, TwoStartsShowDifferentExercises)
{
    const auto first = NewExercise();
    Click(facts::captions::quit);
    ASSERT_EQ(Program().Running().Wait(), std::optional<int>(0));
    std::this_thread::sleep_for(50ms);
    program_.reset();
    program_ = StartProgram();
    ASSERT_TRUE(program_->Started());
    const auto second = NewExercise();
    ASSERT_EQ(first.first.size(), 10U);
    EXPECT_NE(second.first, first.first);
}

// The title bar's icon is the speckled picture without the digit: the same
// pixels as the window icon's source, 32 by 32.
TEST_F(LinuxProgramTest, TheWindowIconIsTheSpeckledPictureWithoutTheDigit)
{
    std::vector<Desktop::Icon> icons;
    ASSERT_TRUE(WaitFor([&] { return !(icons = Screen().WindowIcons(Program().Window())).empty(); }));
    const auto icon = std::find_if(icons.begin(), icons.end(), [](const auto& i) { return i.width == 32; });
    ASSERT_NE(icon, icons.end());
    ASSERT_EQ(icon->height, 32);
    EXPECT_TRUE(icon->argb == IconPixels(WINDOW_ICON_XPM, 32)) << "the icon's pixels differ from its picture's";
}

// A contrast theme as Qt takes it through qt6ct, the settings Debian's Qt
// programs follow outside KDE: one ink on one paper, and a highlight. The
// palette's roles in qt6ct's order: window text, button, light, midlight,
// dark, mid, text, bright text, button text, base, window, shadow,
// highlight, highlighted text, link, visited link, alternate base, no
// role, tool tip base, tool tip text, placeholder text.
std::string ContrastScheme(const std::string& ink, const std::string& paper, const std::string& highlight)
{
    const std::string roles[] = {ink, paper,     ink,   ink, ink, ink,   ink, ink,   ink, paper, paper,
                                 ink, highlight, paper, ink, ink, paper, ink, paper, ink, ink};
    std::string colors;
    for (const std::string& role : roles)
        colors += (colors.empty() ? "" : ", ") + role;
    return "[ColorScheme]\nactive_colors=" + colors + "\ninactive_colors=" + colors + "\ndisabled_colors=" + colors +
           "\n";
}

struct DesktopTheme {
    const char* name;
    const char* gtkTheme;  // or, with none, a contrast scheme through qt6ct:
    const char* ink;
    const char* paper;
    bool darkWindow;
};

std::ostream& operator<<(std::ostream& out, const DesktopTheme& theme) { return out << theme.name; }

// On a dark desktop, and under a contrast theme light or dark, the window
// follows the desktop's palette, but the numbers on their white or colored
// cells stay dark enough to read, the swatches keep their colors, and
// every focus ring shows. Read from the screen alone: under another
// platform theme Qt does not join the accessibility bus.
class DesktopThemeTest : public LinuxProgramTest, public ::testing::WithParamInterface<DesktopTheme> {
protected:
    void SetUp() override
    {
        const DesktopTheme& theme = GetParam();
        std::vector<std::string> environment;
        if (theme.gtkTheme != nullptr) {
            environment = {"QT_QPA_PLATFORMTHEME=gtk3", std::string("GTK_THEME=") + theme.gtkTheme};
        } else {
            settings_ = std::make_unique<TemporaryFolder>("theme");
            ASSERT_TRUE(settings_->Made());
            const std::filesystem::path& settings = settings_->Path();
            std::filesystem::create_directories(settings / "qt6ct");
            std::ofstream(settings / "scheme.conf") << ContrastScheme(theme.ink, theme.paper, "#ff1aebff");
            std::ofstream(settings / "qt6ct" / "qt6ct.conf")
                << "[Appearance]\ncolor_scheme_path=" << (settings / "scheme.conf").string()
                << "\ncustom_palette=true\nstyle=Fusion\n";
            environment = {"QT_QPA_PLATFORMTHEME=qt6ct", "XDG_CONFIG_HOME=" + settings.string()};
        }
        program_ = std::make_unique<LinuxProgram>(environment, false);
        ASSERT_TRUE(program_->Started());
        ASSERT_TRUE(TheThemeIsInForce(theme.darkWindow));
    }

private:
    std::unique_ptr<TemporaryFolder> settings_;  // a contrast theme's, for qt6ct
};

const DesktopTheme themes[] = {
    {"AdwaitaDark", "Adwaita:dark", nullptr, nullptr, true},
    {"ContrastBlack", nullptr, "#ffffffff", "#ff000000", true},
    {"ContrastWhite", nullptr, "#ff000000", "#ffffffff", false},
};
INSTANTIATE_TEST_SUITE_P(Themes, DesktopThemeTest, ::testing::ValuesIn(themes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DesktopThemeTest, TheNumbersStayDarkOnTheirLightCells) { TheNumbersStayDarkOnTheirPaint(); }

TEST_P(DesktopThemeTest, EveryCellSwatchAndButtonShowsItsFocus)
{
    // (with no screen reader to ask where the focus is, the program's own
    // first focus, Nouvelle liste, is taken as it is)
    ASSERT_TRUE(TheKeysGoToTheWindow());
    EveryFocusRingShows();
}

// Under a window manager that draws a frame, the frame itself has the
// window's size and place, title bar included.
TEST_F(LinuxProgramTest, TheOuterFrameHasTheLayoutsSizeAndPlace)
{
    const unsigned long window = Program().Window();
    const std::vector<long> frame =
        Screen().CardinalProperty(window, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
    ASSERT_EQ(frame.size(), 4U);
    ASSERT_GT(frame[2], 0) << "the window manager draws a title bar";
    Point origin, size;
    EXPECT_TRUE(WaitFor([&] {
        origin = Screen().ClientOrigin(window);
        size = Screen().ClientSize(window);
        const facts::Place& place = facts::window;
        return origin.x - frame[0] == place.left && origin.y - frame[2] == place.top &&
               size.x + frame[0] + frame[1] == place.width && size.y + frame[2] + frame[3] == place.height;
    })) << "client at "
        << origin.x << "," << origin.y << " size " << size.x << "x" << size.y << ", frame " << frame[0] << " "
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
