// SPDX-License-Identifier: GPL-3.0-or-later
// Colors, fonts, cursors and icons as the window's layout names them.
#pragma once

#include "vcl/System.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// A color value laid out 0x00BBGGRR: 0x0000FF is pure red. Values with the
// top byte set name a color of the system's palette instead, looked up when
// the control is drawn; a control's Color reads back whatever was written.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clBtnFace = clSystemColor | 1U;     // buttons and dialog backgrounds
inline constexpr TColor clWindow = clSystemColor | 2U;      // background of text fields
inline constexpr TColor clWindowText = clSystemColor | 3U;  // text in text fields and windows

constexpr bool IsSystemColor(TColor color) { return (color & clSystemColor) == clSystemColor; }

struct TFont {
    String Name;
    // Negative: the height of the characters in pixels at 96 pixels per
    // inch, without the line's internal leading (the em height). Positive
    // values are taken the same way; the program's layout uses none.
    int Height = -11;
    TColor Color = clWindowText;

    bool operator==(const TFont&) const = default;
    // The em height in pixels at 96 pixels per inch, never less than one.
    int EmPixels() const { return std::max(1, std::abs(Height)); }
};

// A shape a painted control shows beside its color, drawn in the color of
// its text: what tells its paint from another without seeing hue. The
// platform draws it (vcl/Marks.h); which goes with which paint is the
// program's to say.
enum class TMark { None, Cross, Triangle, Disc, Heart, Waves };

enum class TCursor { crDefault, crArrow };

// An icon named by the resource that holds its picture.
struct TIcon {
    String ResourceName;
};
