// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProgramFixture.h"

#include "ui/Painting.h"

#include <algorithm>

// Assigns a value-initialized state over the shared one, so nothing a test changed there stays
// behind.
void ResetExerciseState() { exerciseState = {}; }

void WindowTest::SetUp()
{
    // Cleared before the form is created, so that creation already finds the start-up state.
    ResetExerciseState();
    Application->CreateForm(fm);
    // When this fails, GoogleTest skips the test's body but still calls TearDown.
    ASSERT_TRUE(WaitUntilShown(*fm));
}

void WindowTest::TearDown()
{
    Application->Release(fm);
    ResetExerciseState();
    // Handles what the release left waiting before the next test begins.
    ProcessEvents();
}

const TControl* ControlNamed(const std::string& name)
{
    for (const auto& control : fm->Controls())
        if (control->Name() == name)
            return control.get();
    return nullptr;
}

std::vector<TColor> CellColors()
{
    std::vector<TColor> colors;
    for (const TEdit* cell : numberCells)
        colors.push_back(cell->Color());
    return colors;
}

TEdit* SwatchOf(TColorCode code)
{
    // Finds the code's row and follows its member pointer into fm; the code must have a row in
    // palette.
    return fm->*std::find_if(std::begin(palette), std::end(palette), [code](const SwatchRow& row) {
                    return row.code == code;
                })->swatch;
}

std::vector<TMark> CellMarks()
{
    std::vector<TMark> marks;
    for (const TEdit* cell : numberCells)
        marks.push_back(cell->Mark());
    return marks;
}

std::vector<std::int32_t> CellNumbers()
{
    std::vector<std::int32_t> numbers;
    for (const TEdit* cell : numberCells)
        numbers.push_back(cell->Tag());
    return numbers;
}
