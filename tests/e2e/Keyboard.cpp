// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Keyboard.h"

#include "e2e/Desktop.h"
#include "e2e/Facts.h"

#include <cstdlib>

namespace e2e {

// Plays the exercise by counting Tab stops: at_ holds the stop the pupil should be on, and MoveTo
// turns the distance to the next one into key presses. Nothing here reads the position back, so
// PaintCell follows its moves and its second press with FocusIsOn, which compares the focused
// control's spoken name. Paint runs PaintCell over the cells and stops at the first failure, whose
// message it returns.
void KeyboardPupil::MoveTo(int stop)
{
    // From stop 1 to 7 this is six Tabs; from 7 back to 2, five shift+Tabs.
    std::vector<std::string> keys(static_cast<std::size_t>(std::abs(stop - at_)), stop > at_ ? "Tab" : "shift+Tab");
    if (!keys.empty())
        keys_(keys);
    at_ = stop;
}

// The count runs on across exercises: the first press is Return, the second space.
void KeyboardPupil::Press() { keys_({++presses_ % 2 == 0 ? "space" : "Return"}); }

::testing::AssertionResult KeyboardPupil::FocusIsOn(const std::string& name, bool prefix) const
{
    std::string seen;
    if (WaitFor([&] {
            seen = focused_();
            return prefix ? seen.rfind(name, 0) == 0 : seen == name;
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the focus is on \"" << seen << "\", not on \"" << name
                                         << (prefix ? "...\"" : "\"");
}

::testing::AssertionResult KeyboardPupil::PaintCell(int swatch, int cell, const std::string& number)
{
    const std::string& word = swatchWords[static_cast<std::size_t>(swatch)];
    MoveTo(firstSwatch + swatch);
    if (auto on = FocusIsOn(word); !on)
        return on;
    Press();
    MoveTo(firstCell + cell);
    // Only the number is matched, as the cell's colour word may be any before the paint.
    if (auto on = FocusIsOn(number + ", ", true); !on)
        return on;
    Press();
    if (auto painted = FocusIsOn(number + ", " + word); !painted)
        return painted << " (the cell's name after the key)";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult KeyboardPupil::Paint(const std::vector<int>& numbers,
                                                const std::function<int(int)>& swatchFor)
{
    // Holds only if the focus really is on the first stop when Paint is called.
    at_ = 0;
    for (std::size_t cell = 0; cell < numbers.size(); ++cell) {
        const int swatch = swatchFor(numbers[cell]);
        if (swatch == facts::unpaintedSwatch)
            continue;
        if (auto painted = PaintCell(swatch, static_cast<int>(cell), std::to_string(numbers[cell])); !painted)
            return painted;
    }
    MoveTo(controler);
    return FocusIsOn(facts::captions::check);
}

}  // namespace e2e
