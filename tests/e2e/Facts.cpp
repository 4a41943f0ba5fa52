// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Facts.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace e2e {

// The instruction is read by its pattern, then written again from what was
// read: only a text equal to that rewriting is an instruction.
std::optional<Rule> Rule::Of(const std::string& instruction)
{
    static const char* const sentence = "Coloriez en %s les multiples de %d, en %s les multiples de %d et en %s les "
                                        "multiples des deux à la fois.";
    std::array<char, 16> word1{}, word2{}, word3{};
    int divisor1 = 0, divisor2 = 0;
    if (std::sscanf(instruction.c_str(),
                    "Coloriez en %15[a-z] les multiples de %d, en %15[a-z] les multiples de %d et en %15[a-z]",
                    word1.data(), &divisor1, word2.data(), &divisor2, word3.data()) != 5)
        return std::nullopt;
    std::array<char, 256> rewritten{};
    std::snprintf(rewritten.data(), rewritten.size(), sentence, word1.data(), divisor1, word2.data(), divisor2,
                  word3.data());
    const auto swatchOf = [](const std::string& word) {
        const auto found = std::find(swatchWords.begin(), swatchWords.end() - 1, word);  // white is no rule's
        return found != swatchWords.end() - 1 ? static_cast<int>(found - swatchWords.begin()) : -1;
    };
    const Rule rule{divisor1, divisor2, swatchOf(word1.data()), swatchOf(word2.data()), swatchOf(word3.data())};
    if (instruction != rewritten.data() || divisor1 < 1 || divisor1 > 9 || divisor2 < 1 || divisor2 > 9 ||
        rule.swatch1 < 0 || rule.swatch2 < 0 || rule.swatchBoth < 0)
        return std::nullopt;
    return rule;
}

}  // namespace e2e
