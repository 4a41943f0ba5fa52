// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/NewExercise.h"

#include "exercise/ColorCodes.h"
#include "exercise/ExerciseState.h"
#include "ui/Tfm.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Prepares an exercise in the shared state and shows it in the window. FillNumbers and MakeRule
// are independent steps: the first reads no divisor, the second no cell. The cell controls and fm
// must already be set, except for DrawRule and the functions it calls, which work on plain values.
inline constexpr std::int32_t numberRange = largestNumber - smallestNumber + 1;

// 1 + a draw over the five rule colors, drawn again while it equals one of
// the codes already taken.
TColorCode DrawRuleCode(std::initializer_list<TColorCode> taken)
{
    // At most two codes are ever taken, so three of the five remain and the redrawing comes to an
    // end.
    TColorCode code = 0;
    do
        code = static_cast<TColorCode>(firstRuleCode + Random(ruleCodeCount));
    while (std::find(taken.begin(), taken.end(), code) != taken.end());
    return code;
}

String Word(TColorCode code)
{
    String word;
    ColorName(code, word);
    return word;
}

}  // namespace

void ClearCells()
{
    for (TEdit* cell : numberCells)
        PaintWith(cell, clWhite);
    selectedColor = ccWhite;
    fm->Label2->SetCaption("Aucune");
}

void FillNumbers()
{
    for (std::uint8_t position = 1; position <= cellCount; ++position) {
        TEdit* cell = numberCells[position];
        // The candidate goes into the Tag before the test, as the cell's own
        // Tag is never compared.
        do
            cell->SetTag(DrawNumber());
        while (!IsNewNumber(position, cell->Tag()));
        cell->SetText(IntToStr(cell->Tag()));
    }
}

bool IsNewNumber(std::uint8_t position, std::int32_t candidate)
{
    // For position 1 the loop starts at 0 and does not run, so the first number is accepted at
    // once; for position 4 it looks at cells 3, 2 and 1.
    for (std::uint8_t earlier = position - 1; earlier >= 1; --earlier)
        if (numberCells[earlier]->Tag() == candidate)
            return false;
    return true;
}

// The range is 9999 - 11 + 1 = 9989, so a draw of 0 gives 11 and a draw of 9988 gives 9999.
std::int32_t DrawNumber() { return smallestNumber + Random(numberRange); }

void MakeRule()
{
    DrawRule();
    fm->Label3->SetCaption(InstructionSentence());
}

void DrawRule()
{
    ChooseDivisors();
    color1 = DrawRuleCode({});
    color2 = DrawRuleCode({color1});
    colorBoth = DrawRuleCode({color1, color2});
    SetExpectedColors();
}

void ChooseDivisors()
{
    const DivisorPair& row =
        divisorPairs[static_cast<std::size_t>(Random(static_cast<std::int32_t>(divisorPairs.size())))];
    divisor1 = row.divisor1;
    divisor2 = row.divisor2;
}

void SetExpectedColors()
{
    // Must follow the three color draws: run earlier, it would keep the colors of the previous
    // rule.
    expected1 = ColorValue(color1);
    expected2 = ColorValue(color2);
    expectedBoth = ColorValue(colorBoth);
}

String InstructionSentence()
{
    String sentence = "Coloriez en ";
    sentence += Word(color1);
    sentence += " les multiples de ";
    sentence += IntToStr(divisor1);
    sentence += ", en ";
    sentence += Word(color2);
    sentence += " les multiples de ";
    sentence += IntToStr(divisor2);
    sentence += " et en ";
    sentence += Word(colorBoth);
    sentence += " les multiples des deux à la fois.";
    return sentence;
}
