// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a new exercise: ten distinct numbers into the cells, then a rule
// (a pair of divisors and three distinct colors), its expected colors and
// the instruction sentence. The numbers are drawn without regard to the
// rule, so an exercise promises no multiple of either divisor.
//
// Every draw comes from the run-time generator in a fixed order: the ten
// numbers cell by cell (a rejected number redrawn at once), the divisor row,
// color1, color2 with its redraws, colorBoth with its redraws. Seeding the
// generator is start-up's business, never this unit's.
#pragma once

#include "vcl/System.h"

#include <array>
#include <cstdint>

struct DivisorPair {
    std::uint8_t divisor1;
    std::uint8_t divisor2;
};

// Each row is drawn with the same chance. In every row the first divisor is
// the smaller and the two are coprime.
inline constexpr std::array<DivisorPair, 8> divisorPairs{
    {{2, 3}, {2, 5}, {2, 9}, {3, 4}, {3, 5}, {4, 5}, {4, 9}, {5, 9}}};

inline constexpr std::int32_t smallestNumber = 11;
inline constexpr std::int32_t largestNumber = 9999;

// Whitens the ten cells and resets the paint choice to none ("Aucune").
void ClearCells();
// Draws the ten numbers into the cells' Tag and shows each as text.
void FillNumbers();
// One candidate number, 11 to 9999, each equally likely.
std::int32_t DrawNumber();
// True when candidate differs from the Tag of every cell before position
// (cells position - 1 down to 1). The cell at position and those after it
// are not looked at.
bool IsNewNumber(std::uint8_t position, std::int32_t candidate);
// Draws the rule (DrawRule) and writes the instruction line.
void MakeRule();
// The part of MakeRule that touches no control: the divisors, the three
// colors and the expected colors.
void DrawRule();
void ChooseDivisors();
void SetExpectedColors();
// The instruction for the current rule, e.g. "Coloriez en rouge les
// multiples de 2, en jaune les multiples de 9 et en bleu les multiples des
// deux à la fois."
String InstructionSentence();
