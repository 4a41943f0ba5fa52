// SPDX-License-Identifier: GPL-3.0-or-later
// The state every handler of the window shares: one exercise, its rule, the
// paint choice and the number cells. All of it starts at zero and lives in
// memory only; nothing is ever saved.
//
// Three facts of each number cell live in the cell itself, not here: its
// number (the cell's Tag), its text, and its painted color (the cell's
// Color). Checking reads them back from the cells.
#pragma once

#include "vcl/Graphics.h"

#include <array>
#include <cstddef>
#include <cstdint>

class Tfm;
class TEdit;

// A color code names one palette color: 0 white (no color), 1 to 5 the
// colors a rule may ask for.
using TColorCode = std::uint8_t;

// A fixed table indexed from 1 to N, as the cells are numbered on screen.
template <class T, std::size_t N>
class OneBasedArray {
public:
    static constexpr std::size_t size() { return N; }
    T& operator[](std::size_t index) { return items_.at(index - 1); }
    const T& operator[](std::size_t index) const { return items_.at(index - 1); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::array<T, N> items_{};
};

inline constexpr std::size_t cellCount = 10;

// The state in one record, so that it starts at zero in one place (and a
// new window in the same process, as tests make, can return to that).
// Each part is reached by its own name below.
struct TExerciseState {
    Tfm* fm = nullptr;             // the one window, set before its layout is built
    TColorCode selectedColor = 0;  // the current paint choice
    TColorCode color1 = 0;         // for multiples of divisor1 only
    TColorCode color2 = 0;         // for multiples of divisor2 only
    TColorCode colorBoth = 0;      // for multiples of both
    std::uint8_t divisor1 = 0;
    std::uint8_t divisor2 = 0;
    OneBasedArray<TEdit*, cellCount> numberCells;  // 1-5 upper row, 6-10 lower, left to right
    TColor expected1 = 0;                          // ColorValue(color1)
    TColor expected2 = 0;                          // ColorValue(color2)
    TColor expectedBoth = 0;                       // ColorValue(colorBoth)
    OneBasedArray<bool, cellCount> cellCorrect;    // verdict of the last check, per cell
};

inline TExerciseState exerciseState;

inline Tfm*& fm = exerciseState.fm;
inline TColorCode& selectedColor = exerciseState.selectedColor;
inline TColorCode& color1 = exerciseState.color1;
inline TColorCode& color2 = exerciseState.color2;
inline TColorCode& colorBoth = exerciseState.colorBoth;
inline std::uint8_t& divisor1 = exerciseState.divisor1;
inline std::uint8_t& divisor2 = exerciseState.divisor2;
inline OneBasedArray<TEdit*, cellCount>& numberCells = exerciseState.numberCells;
inline TColor& expected1 = exerciseState.expected1;
inline TColor& expected2 = exerciseState.expected2;
inline TColor& expectedBoth = exerciseState.expectedBoth;
inline OneBasedArray<bool, cellCount>& cellCorrect = exerciseState.cellCorrect;
