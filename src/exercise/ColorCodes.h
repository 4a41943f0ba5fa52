// SPDX-License-Identifier: GPL-3.0-or-later
// The six color codes with their display colors, marks and texts. The
// palette swatches, the painting of cells and the expected colors of a
// rule all take their values from this one table, which is what lets a
// cell painted from the swatch the instruction names compare equal to its
// expected color.
#pragma once

#include "exercise/ExerciseState.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/System.h"

#include <array>
#include <cstddef>
#include <optional>

enum : TColorCode { ccWhite = 0, ccRed = 1, ccLime = 2, ccYellow = 3, ccFuchsia = 4, ccAqua = 5 };

struct ColorCodeRow {
    TColor value;               // display color, 0x00BBGGRR
    TMark mark;                 // what tells the color without its hue: a red cross, a green fir, the yellow sun...
    const char* selectionText;  // what the selection label shows once its swatch is clicked
    const char* word;  // as a pupil names it: the instruction's word; white, which no instruction names, "blanc"
};

inline constexpr std::array<ColorCodeRow, 6> colorCodes{{
    {clWhite, TMark::None, "Aucune (blanc)", "blanc"},
    {clRed, TMark::Cross, "Rouge", "rouge"},
    {clLime, TMark::Triangle, "Vert", "vert"},
    {clYellow, TMark::Disc, "Jaune", "jaune"},
    {clFuchsia, TMark::Heart, "Rose", "rose"},
    {clAqua, TMark::Waves, "Bleu", "bleu"},
}};

// The lowest and highest code a rule may use: every color but white.
inline constexpr TColorCode firstRuleCode = ccRed;
inline constexpr TColorCode ruleCodeCount = 5;

constexpr TColor ColorValue(TColorCode code) { return colorCodes.at(code).value; }

// The code of a display color; none for a color of no code.
constexpr std::optional<TColorCode> CodeOf(TColor value)
{
    for (std::size_t code = 0; code < colorCodes.size(); ++code)
        if (colorCodes[code].value == value)
            return static_cast<TColorCode>(code);
    return std::nullopt;
}

// The mark of a display color; none for white, or for a color of no code.
constexpr TMark MarkOf(TColor value)
{
    const std::optional<TColorCode> code = CodeOf(value);
    return code ? colorCodes[*code].mark : TMark::None;
}

// Gives a control a display color and the mark that goes with it: every
// painting of a cell or a swatch goes through here, so that a cell's mark
// is always its color's.
inline void PaintWith(TControl* control, TColor color)
{
    control->SetColor(color);
    control->SetMark(MarkOf(color));
}

// Sets text to the instruction's lower-case word of a code; white, which no
// instruction names, leaves the text as it was.
inline void ColorName(TColorCode code, String& text)
{
    if (code != ccWhite)
        text = colorCodes.at(code).word;
}
