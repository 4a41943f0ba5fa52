// SPDX-License-Identifier: GPL-3.0-or-later
// Judging the painted cells against the rule, and the correction.
#pragma once

#include "vcl/Graphics.h"

#include <cstdint>

inline constexpr const char* bravoMessage = "Bravo !";
inline constexpr const char* correctionMessage = "Non, tout n'est pas bon. Voici les réponses correctes.";

// The color the rule asks of a number: expected1 for a multiple of divisor1
// only, expected2 for divisor2 only, expectedBoth for both, white for
// neither. Before any rule has been drawn (divisors zero) it is white.
TColor ExpectedColor(std::int32_t number);

// Sets cellCorrect[index] to whether cell index shows exactly (all 32 bits)
// its expected color. Changes nothing else.
void CheckCell(std::uint8_t index);

// Paints cell index with its expected color, whatever cellCorrect says.
void ShowCorrectColor(std::uint8_t index);
