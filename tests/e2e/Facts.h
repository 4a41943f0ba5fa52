// SPDX-License-Identifier: GPL-3.0-or-later
// What the program must show, as the end-to-end tests read it: the tests'
// table of facts (TestFacts.h, from tests/facts/facts.json) in the terms of
// the screen, and the rule of an exercise; never taken from the program's
// own sources.
#pragma once

#include "TestFacts.h"
#include "e2e/Desktop.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {

const Rgb white{255, 255, 255};
// The swatches' colors, 0 red to 5 white, as drawn.
inline const std::vector<Rgb> swatchColors = [] {
    std::vector<Rgb> colors;
    for (const facts::Swatch& swatch : facts::swatches)
        colors.push_back({swatch.r, swatch.g, swatch.b});
    return colors;
}();
// The swatches' color words, as a screen reader names them.
inline const std::vector<std::string> swatchWords = [] {
    std::vector<std::string> words;
    for (const facts::Swatch& swatch : facts::swatches)
        words.emplace_back(swatch.word);
    return words;
}();
// The selection label's text once a swatch is chosen.
inline const std::vector<std::string> choiceTexts = [] {
    std::vector<std::string> texts;
    for (const facts::Swatch& swatch : facts::swatches)
        texts.emplace_back(swatch.choice);
    return texts;
}();

using facts::bravo;
using facts::cellHint;
using facts::correction;
using facts::swatchHint;

// A place of the window's layout as a rectangle.
inline Rect LayoutPlace(const facts::Place& place) { return {place.left, place.top, place.width, place.height}; }

// An exercise's rule, as its instruction tells it.
struct Rule {
    int divisor1, divisor2;
    int swatch1, swatch2, swatchBoth;

    // The swatch a number must be painted with; the unpainted one for
    // neither.
    int SwatchFor(int n) const
    {
        const bool a = n % divisor1 == 0, b = n % divisor2 == 0;
        return a && b ? swatchBoth : a ? swatch1 : b ? swatch2 : facts::unpaintedSwatch;
    }

    // The rule of an instruction such as "Coloriez en rouge les multiples
    // de 2, en jaune les multiples de 9 et en bleu les multiples des deux à
    // la fois."; none for any other text.
    static std::optional<Rule> Of(const std::string& instruction);
};

}  // namespace e2e
