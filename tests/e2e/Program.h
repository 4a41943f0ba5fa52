// SPDX-License-Identifier: GPL-3.0-or-later
// The program under test, as the end-to-end scenarios use it on every
// platform: a window on the private desktop (Desktop.h), seen and used from
// outside as a pupil and a screen reader would. Each platform has its
// backend, which knows only how to read and reach its windows:
//
//   linux/Program.cpp  the Qt program under openbox: places from the
//                      window's layout, names from the accessibility bus
//                      (AT-SPI);
//   wine/Program.cpp   trompila.exe under Wine with openbox: places, texts
//                      and names from the window system and the program's
//                      accessible objects (window_probe, run beside it);
//   web/Program.cpp    trompila.html in Chromium's window under openbox:
//                      names, states and places from the browser's
//                      accessibility tree (probe.mjs, run beside it).
//
// Scenarios.cpp holds the scenarios that all three run; each backend's
// folder holds the tests that only its platform has (the X window's icon, a
// dark desktop, the screen's density, ...). What is the browser's alone
// (screens and zoom, other engines, the site, contrast themes) is tested
// in web/, in the browsers' terms (see there).
//
// The answers are worked out from what the window shows (Facts.h), never
// from the program's own sources.
#pragma once

#include "e2e/Desktop.h"
#include "e2e/Facts.h"
#include "e2e/Keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class ProgramUnderTest {
public:
    virtual ~ProgramUnderTest() = default;

    Desktop& Screen() const { return *desktop_; }
    Process& Running() const { return *process_; }
    unsigned long Window() const { return window_; }
    // Whether the window came up ready to be read; where it did not, the
    // test has failed saying why.
    bool Started() const { return started_; }
    // Told apart in the names of a failure's screenshots (a density).
    virtual std::string Variant() const { return ""; }

    // A length of the window's layout (pixels at 96 dpi) on this screen.
    virtual int Scaled(int pixels) const = 0;

    // ---- Where things are on the screen -----------------------------------

    // The ten cells, upper row first; the six swatches, red to white; a
    // button by its caption, shown or not.
    virtual std::vector<Rect> CellPlaces() const = 0;
    virtual std::vector<Rect> SwatchPlaces() const = 0;
    virtual Rect ButtonPlace(const std::string& caption) const = 0;
    // An empty spot of the window: the pointer rests there out of the way
    // (no hint over a control), and a click there does nothing.
    virtual Point Away() const = 0;

    // ---- What the window holds, as the window system or a screen reader reads it

    // The ten numbers, upper row first; none until all ten are shown.
    virtual std::vector<int> Numbers() const = 0;
    // What a screen reader calls each of the ten cells, upper row first.
    virtual std::vector<std::string> CellNames() const = 0;
    // The texts of the window's labels; where the one showing a text is.
    virtual std::vector<std::string> Labels() const = 0;
    virtual std::optional<Rect> LabelPlace(const std::string& text) const = 0;
    // Whether a button is on the screen; nothing while what the screen
    // shows and what the window system says still differ.
    virtual std::optional<bool> Shown(const std::string& caption) const = 0;
    // A tool tip on the screen with this text: where it is.
    virtual std::optional<Rect> Hint(const std::string& text) const = 0;

    // The open message box.
    struct Box {
        std::string caption, text, button;
        Rect textArea;   // where its text is drawn
        Point onButton;  // the middle of its one button
    };
    virtual std::optional<Box> OpenBox() const = 0;

    // ---- A screen reader ------------------------------------------------

    // The default action ("Press") on the control a screen reader calls
    // so, whether or not it is showing; whether the control took it.
    virtual bool Press(const std::string& name) const = 0;
    // What a screen reader says of the control with the keyboard focus.
    virtual std::string Focused() const = 0;
    // Whether the swatch a screen reader calls so is the chosen one.
    virtual bool Checked(const std::string& swatch) const = 0;
    // What a screen reader says the control called so does when pressed;
    // only where the platform names a control's actions (a page does not:
    // a screen reader just says it can be pressed).
    virtual bool NamesActions() const { return true; }
    virtual std::vector<std::string> Actions(const std::string& name) const = 0;
    // Whether some control of the window is called so.
    virtual bool Named(const std::string& name) const = 0;
    // Closes the open box as a screen reader's user does.
    virtual void AnswerBox() const = 0;
    // Whether a screen reader reads the window as a web page: whole as it
    // loads, in its browse mode, where Tab past either end leads on to the
    // browser's own controls.
    virtual bool ReadAsPage() const { return false; }

    // The names a screen reader hears announced as changed, from the
    // listener's start while it lives.
    class Listener {
    public:
        virtual ~Listener() = default;
        // What has been heard since the last call.
        virtual std::vector<std::string> Heard() = 0;
    };
    virtual std::unique_ptr<Listener> Listen() const = 0;

protected:
    // Waits for the started program's window, titled as the program, then
    // for its frame to settle in its place; where it does not come, the
    // test fails saying how the program and the desktop stand.
    bool WindowShownAndSettled(std::chrono::seconds patience);

    Desktop* desktop_ = nullptr;
    std::unique_ptr<Process> process_;
    unsigned long window_ = 0;
    bool started_ = false;
};

// The places of things that have one (controls, nodes of a tree).
template <class Placed>
std::vector<Rect> PlacesOf(const std::vector<Placed>& things)
{
    std::vector<Rect> places;
    for (const Placed& thing : things)
        places.push_back(thing.place);
    return places;
}

// A picture of the project's (an XPM file of 32 by 32 pixels) as ARGB
// pixels, brought to size by repeating its pixels, as Windows enlarges an
// icon for a higher density.
std::vector<std::uint32_t> IconPixels(const std::string& xpm, int size);

// The program as its platform starts it, its window shown and ready to be
// read (see Started()).
std::unique_ptr<ProgramUnderTest> StartProgram();

// A test of the program started afresh, with what the scenarios share:
// the exercise as the window shows it, painting by the mouse, the screen's
// colors, and a picture of the screen kept when the test fails.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ProgramUnderTest& Program() const { return *program_; }
    Desktop& Screen() const { return program_->Screen(); }
    // Where what the failed test leaves for a developer goes: the test's
    // name and the backend's variant, then the kind ("ppm", "orca.log").
    std::filesystem::path FailureFile(const std::string& kind) const;

    // A click in the middle of a place.
    void Click(const Rect& place) const;
    void Click(const std::string& button) const { Click(Program().ButtonPlace(button)); }
    // Presses "Nouvelle liste" and moves the pointer on, as a pupil's
    // does; then waits for the new exercise.
    std::pair<std::vector<int>, Rule> NewExercise() const;
    // The exercise once the window shows one: its ten numbers and the rule
    // of its instruction.
    std::pair<std::vector<int>, Rule> ShownExercise() const;
    // The instruction line; "" when there is none.
    std::string Instruction() const;
    // A swatch, then a cell, each clicked at a point given from its top
    // left corner (its middle by default); waits for the cell's paint.
    void Paint(int cell, int swatch, std::optional<Point> onSwatch = std::nullopt,
               std::optional<Point> onCell = std::nullopt) const;
    // Each cell's color on the screen, read at its paint spot, clear of its
    // number, its mark and a focus ring (at the places given, where the
    // window stays put while it is waited for); each swatch's, at its own.
    std::vector<Rgb> CellColors() const;
    std::vector<Rgb> CellColors(const std::vector<Rect>& cells) const;
    std::vector<Rgb> SwatchColors() const;
    // A box's mark squares, the area they span, or a spot of the box, on
    // this screen.
    std::vector<Rect> MarkSquares(const Rect& box, std::span<const facts::MarkSquare> squares) const;
    Rect MarkArea(const Rect& box, std::span<const facts::MarkSquare> squares) const;
    Point Spot(const Rect& box, const facts::Spot& spot) const;
    // The colors the rule gives the numbers.
    static std::vector<Rgb> Answer(const std::vector<int>& numbers, const Rule& rule);
    // Waits for the message box.
    std::optional<ProgramUnderTest::Box> WaitForBox() const;
    // The hint that shows once the pointer rests at a point (moved by a
    // pixel now and then, as a hand moves, until it shows): where it is.
    std::optional<Rect> HintAfterResting(Point at, const std::string& hint) const;
    // The focus ring, read from the screen: Tab from the stop before the
    // control's, and how many pixels of the control's place (and of the
    // ring's reach round it) change then with a contrast of at least 3:1,
    // waited for until at least least do.
    // The pixels around and over a control that change as the focus comes
    // to it by Tab, and none in the areas that must show whole.
    int Ringed(int stop, const Rect& control, int least, const std::vector<Rect>& whole = {});
    // Whether the window manager makes the window the active one, which
    // the keys go to.
    ::testing::AssertionResult TheKeysGoToTheWindow() const;
    // From the focus on Nouvelle liste: draws an exercise by the keys,
    // paints a cell of every color and checks the cell's ring each time,
    // then each swatch's and Quitter's.
    void EveryFocusRingShows();
    // Under a desktop's theme: whether the window's background is dark (or
    // else white), as it must be once the theme is in force.
    ::testing::AssertionResult TheThemeIsInForce(bool darkWindow) const;
    // Draws an exercise by the mouse and paints a cell with each color:
    // the numbers stay dark on their white and colored cells, the swatches
    // and the paint keep the exercise's colors, and every painted cell and
    // swatch shows its mark.
    void TheNumbersStayDarkOnTheirPaint();
    // Where a cell's number is drawn: its inside, away from its frame, up
    // to its mark's square.
    Rect NumberArea(const Rect& cell) const;
    // The pixels of an area darker than its paint by a contrast that is
    // seen: the strokes of a number, the ink of a mark.
    static int InkPixels(const Screenshot& shot, const Rect& area, const Rgb& paint);
    // The strokes of a cell's number as drawn on its paint. Every digit has
    // some, whatever its shape and however it falls on the pixels; a number
    // drawn light has none.
    int DarkStrokePixels(int cell, const Rgb& paint) const;

    std::unique_ptr<ProgramUnderTest> program_;
    KeyboardPupil pupil_{[this](const std::vector<std::string>& keys) { Screen().Keys(keys); },
                         [this] { return Program().Focused(); }};
};

}  // namespace e2e
