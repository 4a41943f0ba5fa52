// SPDX-License-Identifier: GPL-3.0-or-later
// The facts of a swatch, for tests that name colors by the program's
// codes: the palette's n-th swatch, left to right, is the facts' n-th, so
// that a code reaches its facts through the swatch that stands for it, and
// what the test expects of a color comes from the facts alone.
#pragma once

#include "TestFacts.h"
#include "ui/Painting.h"

#include <cstddef>
#include <iterator>
#include <optional>

static_assert(std::size(palette) == facts::swatches.size(), "one fact for each swatch of the palette");

// A color of the facts as the platform's color value, 0x00BBGGRR.
inline TColor ColorOf(const facts::Swatch& swatch)
{
    return static_cast<TColor>(swatch.r | (swatch.g << 8U) | (swatch.b << 16U));
}

// The facts of the swatch that stands for a code.
inline const facts::Swatch& FactsOf(TColorCode code)
{
    std::size_t at = 0;
    while (at + 1 < std::size(palette) && palette[at].code != code)
        ++at;
    return facts::swatches[at];
}

// Which swatch, of the facts and of the palette alike, shows a color; none
// for a color of no swatch.
inline std::optional<std::size_t> SwatchShowing(TColor color)
{
    for (std::size_t at = 0; at < facts::swatches.size(); ++at)
        if (ColorOf(facts::swatches[at]) == color)
            return at;
    return std::nullopt;
}
