// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a paint color and painting number cells. The choice lives in
// selectedColor and is named by the selection label; a painted color lives
// only in the cell's Color. Neither operation looks at the exercise.
#pragma once

#include "exercise/ColorCodes.h"
#include "exercise/ExerciseState.h"
#include "ui/Tfm.h"
#include "vcl/System.h"

// The palette as the window shows it, left to right: each swatch and the
// color code it stands for. The white swatch is the last on screen but
// carries code 0, no color. The layout, the click handlers and the
// screen-reader names all take the pairing from here.
using SwatchMember = TEdit* Tfm::*;
struct SwatchRow {
    SwatchMember swatch;
    TColorCode code;
};
inline constexpr SwatchRow palette[] = {
    {&Tfm::Edit1, ccRed},     {&Tfm::Edit2, ccLime}, {&Tfm::Edit3, ccYellow},
    {&Tfm::Edit4, ccFuchsia}, {&Tfm::Edit5, ccAqua}, {&Tfm::Edit6, ccWhite},
};

constexpr TColorCode CodeOfSwatch(SwatchMember swatch)
{
    for (const SwatchRow& row : palette)
        if (row.swatch == swatch)
            return row.code;
    return ccWhite;
}
// A swatch's color: its code's display color.
constexpr TColor SwatchColor(SwatchMember swatch) { return ColorValue(CodeOfSwatch(swatch)); }

// Makes code the paint choice and shows text in the selection label. Touches
// no cell, no swatch and no keyboard focus.
void SelectColor(TColorCode code, const String& text);

// Paints one number cell with the display color of the current choice.
void PaintCell(TEdit* cell);
