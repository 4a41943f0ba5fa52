// SPDX-License-Identifier: GPL-3.0-or-later
// The screen as a pupil who sees colors differently sees it: the published
// simulation of Machado, Oliveira and Fernandes (2009) at full severity,
// applied in linear RGB, for the three dichromacies, and luminance alone
// for achromatopsia; what Chromium's own simulation shows agrees with it
// on the program's colors. Colors are told apart by their difference in
// CIE L*a*b* (1976, D65).
#pragma once

#include "e2e/Screen.h"

#include <array>
#include <string>

namespace e2e {

enum class Deficiency { Protanopia, Deuteranopia, Tritanopia, Achromatopsia };
inline constexpr std::array<Deficiency, 4> deficiencies{Deficiency::Protanopia, Deficiency::Deuteranopia,
                                                        Deficiency::Tritanopia, Deficiency::Achromatopsia};
std::string ToString(Deficiency deficiency);

Rgb SeenWith(Deficiency deficiency, const Rgb& color);
// The CIE76 difference of two colors.
double DeltaE(const Rgb& a, const Rgb& b);
// A difference no one takes for the same color.
constexpr double largeDeltaE = 20;

// The pixels of two areas of one size, pixel by pixel, that a pupil with
// this deficiency sees differ by a large difference.
int PixelsSeenApart(const Screenshot& a, const Rect& first, const Screenshot& b, const Rect& second,
                    Deficiency deficiency);

}  // namespace e2e
