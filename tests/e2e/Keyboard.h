// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil who plays with the keyboard alone, on any of the programs: Tab
// and Shift+Tab to move, Space and Enter (taking turns) to press, and the
// focused control read as a screen reader reads it, to check each move.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

class KeyboardPupil {
public:
    // keys presses the named keys (xdotool's names) on the focused window;
    // focused tells what a screen reader calls the control with the focus.
    KeyboardPupil(std::function<void(const std::vector<std::string>&)> keys, std::function<std::string()> focused)
        : keys_(std::move(keys)), focused_(std::move(focused))
    {
    }

    // The window's stops in Tab's order: Nouvelle liste, the six swatches,
    // the ten cells, Contrôler, Quitter.
    static constexpr int firstSwatch = 1, firstCell = 7, controler = 17, quitter = 18;

    // Moves the focus from the stop it is on to another.
    void MoveTo(int stop);
    // Presses the focused control with Space or Enter, in turn.
    void Press();
    // From "Nouvelle liste" just pressed: paints every cell that must not
    // stay white with its swatch (swatchFor a number gives 0 to 5, 5 for
    // white), each move checked on what a screen reader says has the
    // focus; ends on Contrôler, not pressed.
    ::testing::AssertionResult Paint(const std::vector<int>& numbers, const std::function<int(int)>& swatchFor);
    // Paints one cell (0 to 9, showing number) with one swatch (0 to 5),
    // each move checked on what a screen reader says has the focus.
    ::testing::AssertionResult PaintCell(int swatch, int cell, const std::string& number);
    // Waits until the focus is on the control a screen reader calls so
    // (or, given a prefix, a name that starts so).
    ::testing::AssertionResult FocusIsOn(const std::string& name, bool prefix = false) const;

private:
    std::function<void(const std::vector<std::string>&)> keys_;
    std::function<std::string()> focused_;
    int at_ = 0;
    int presses_ = 0;
};

}  // namespace e2e
