// SPDX-License-Identifier: GPL-3.0-or-later
// What the program must show, as every end-to-end test of it reads it: its
// texts, its colors and the rule of an exercise, written once here and
// never taken from the program's own sources.
#pragma once

#include "e2e/Desktop.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {

const Rgb white{255, 255, 255};
// The swatches' colors, 0 red to 5 white, as drawn.
const std::vector<Rgb> swatchColors{{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}, white};
// The swatches' color words, as a screen reader names them.
inline const std::vector<std::string> swatchWords{"rouge", "vert", "jaune", "rose", "bleu", "blanc"};
// The selection label's text once a swatch is chosen.
const std::vector<std::string> choiceTexts{"Rouge", "Vert", "Jaune", "Rose", "Bleu", "Aucune (blanc)"};

const std::string cellHint = "Cliquez sur chaque nombre que vous voulez colorier";
const std::string swatchHint = "Cliquez sur la couleur que vous voulez utiliser";
const std::string bravo = "Bravo !";
const std::string correction = "Non, tout n'est pas bon. Voici les réponses correctes.";

// An exercise's rule, as its instruction tells it.
struct Rule {
    int divisor1, divisor2;
    int swatch1, swatch2, swatchBoth;

    // The swatch a number must be painted with; 5 (white) for neither.
    int SwatchFor(int n) const
    {
        const bool a = n % divisor1 == 0, b = n % divisor2 == 0;
        return a && b ? swatchBoth : a ? swatch1 : b ? swatch2 : 5;
    }

    // The rule of an instruction such as "Coloriez en rouge les multiples
    // de 2, en jaune les multiples de 9 et en bleu les multiples des deux à
    // la fois."; none for any other text.
    static std::optional<Rule> Of(const std::string& instruction);
};

}  // namespace e2e
