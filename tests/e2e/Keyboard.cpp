// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Keyboard.h"

#include "e2e/Desktop.h"

#include <cstdlib>

namespace e2e {

void KeyboardPupil::MoveTo(int stop)
{
    std::vector<std::string> keys(static_cast<std::size_t>(std::abs(stop - at_)), stop > at_ ? "Tab" : "shift+Tab");
    if (!keys.empty())
        keys_(keys);
    at_ = stop;
}

void KeyboardPupil::Press() { keys_({++presses_ % 2 == 0 ? "space" : "Return"}); }

::testing::AssertionResult KeyboardPupil::FocusIsOn(const std::string& name) const
{
    std::string seen;
    if (WaitFor([&] { return (seen = focused_()) == name; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the focus is on \"" << seen << "\", not on \"" << name << "\"";
}

::testing::AssertionResult KeyboardPupil::Paint(const std::vector<int>& numbers,
                                                const std::function<int(int)>& swatchFor)
{
    at_ = 0;
    for (std::size_t cell = 0; cell < numbers.size(); ++cell) {
        const int swatch = swatchFor(numbers[cell]);
        if (swatch == 5)
            continue;
        const std::string& word = swatchWords[static_cast<std::size_t>(swatch)];
        MoveTo(firstSwatch + swatch);
        if (auto on = FocusIsOn(word); !on)
            return on;
        Press();
        MoveTo(firstCell + static_cast<int>(cell));
        if (auto on = FocusIsOn(std::to_string(numbers[cell]) + ", blanc"); !on)
            return on;
        Press();
        if (auto painted = FocusIsOn(std::to_string(numbers[cell]) + ", " + word); !painted)
            return painted << " (the cell's name after the key)";
    }
    MoveTo(controler);
    return FocusIsOn("Contrôler");
}

}  // namespace e2e
