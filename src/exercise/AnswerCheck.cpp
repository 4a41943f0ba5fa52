// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/AnswerCheck.h"

#include "exercise/ColorCodes.h"
#include "exercise/ExerciseState.h"
#include "vcl/Controls.h"

// Judges a cell by reading its number and paint back from the control and working out the right
// color afresh from the current rule; check and correction share that one calculation, so they
// agree on the answer.
TColor ExpectedColor(std::int32_t number)
{
    if (divisor1 == 0 || divisor2 == 0)
        return clWhite;  // no rule drawn yet: nothing is a multiple, and nothing divides by zero
    // With divisors 2 and 9, 14 gives expected1, 27 expected2 and 36 expectedBoth.
    const bool ofFirst = number % std::int32_t{divisor1} == 0;
    const bool ofSecond = number % std::int32_t{divisor2} == 0;
    if (ofFirst && !ofSecond)
        return expected1;
    if (!ofFirst && ofSecond)
        return expected2;
    if (ofFirst && ofSecond)
        return expectedBoth;
    return clWhite;
}

void CheckCell(std::uint8_t index)
{
    const TEdit* cell = numberCells[index];
    cellCorrect[index] = cell->Color() == ExpectedColor(cell->Tag());
}

void ShowCorrectColor(std::uint8_t index)
{
    TEdit* cell = numberCells[index];
    PaintWith(cell, ExpectedColor(cell->Tag()));
}
