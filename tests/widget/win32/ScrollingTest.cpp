// SPDX-License-Identifier: GPL-3.0-or-later
// A window shorter than its controls (a small screen, a high density)
// scrolls them: each control's own window is where the scroll bar says,
// its place in the layout less how far the window is scrolled, at every
// step of the wheel, down and back up; so that what the pupil sees is what
// a click there reaches.
#include "support/ProgramFixture.h"

#include <cstdlib>

namespace {

class ScrollingTest : public WindowTest {};

// A pixel of the screen's density either way, from rounding back to 96 dpi.
constexpr int rounding = 1;

TEST_F(ScrollingTest, EachControlsWindowIsWhereTheScrollBarSays)
{
    ClickOn(fm->debut);
    ResizeWindow(*fm, 700, 120);
    for (const int delta : {-120, -120, -120, 120, 120, 120}) {
        TurnWheel(*fm, delta);
        const int scrolled = Shown(*fm).scrolledDown;
        for (const auto& control : fm->Controls())
            EXPECT_LE(std::abs(Shown(control.get()).top - (control->Top() - scrolled)), rounding)
                << control->Name() << ", scrolled down " << scrolled;
    }
}

}  // namespace
