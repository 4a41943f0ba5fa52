// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the widget tests, above the platform driver: the
// window under test, created as the program creates it, its controls by
// name, and the cells' colors and numbers.
#pragma once

#include "exercise/ExerciseState.h"
#include "support/Driver.h"
#include "ui/Tfm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Puts the shared exercise state back to its start-up zeros, as a new start
// of the program finds it.
void ResetExerciseState();

// Each test gets a new window, created as the program creates it: fm set
// first, then the layout, then FormCreate; it is shown and its first
// events handled.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The control of the main window with this name, or null.
const TControl* ControlNamed(const std::string& name);

std::vector<TColor> CellColors();
std::vector<TMark> CellMarks();
// The swatch of the main window that stands for a code.
TEdit* SwatchOf(TColorCode code);
std::vector<std::int32_t> CellNumbers();
