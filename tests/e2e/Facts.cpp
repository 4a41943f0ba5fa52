// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Facts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace e2e {

namespace {

// The instruction's sentence with these in place of its words and divisors.
std::string Sentence(const std::string& word, const std::string& number)
{
    std::string sentence = facts::instruction;
    for (const auto& [mark, by] :
         {std::pair{"{word1}", word}, std::pair{"{word2}", word}, std::pair{"{wordBoth}", word},
          std::pair{"{divisor1}", number}, std::pair{"{divisor2}", number}})
        sentence.replace(sentence.find(mark), std::string(mark).size(), by);
    return sentence;
}

}  // namespace

// The instruction is read by its pattern, then written again from what was
// read: only a text equal to that rewriting is an instruction.
std::optional<Rule> Rule::Of(const std::string& instruction)
{
    static const std::string sentence = Sentence("%s", "%d");
    // read up to the last word: the sentence's end is checked by the rewriting
    static const std::string pattern = [] {
        const std::string word = "%15[a-z]", all = Sentence(word, "%d");
        return all.substr(0, all.rfind(word) + word.size());
    }();
    std::array<char, 16> word1{}, word2{}, word3{};
    int divisor1 = 0, divisor2 = 0;
    if (std::sscanf(instruction.c_str(), pattern.c_str(), word1.data(), &divisor1, word2.data(), &divisor2,
                    word3.data()) != 5)
        return std::nullopt;
    std::array<char, 256> rewritten{};
    std::snprintf(rewritten.data(), rewritten.size(), sentence.c_str(), word1.data(), divisor1, word2.data(), divisor2,
                  word3.data());
    const auto swatchOf = [](const std::string& word) {
        const auto found = std::find(swatchWords.begin(), swatchWords.end(), word);
        const int swatch = static_cast<int>(found - swatchWords.begin());
        return found != swatchWords.end() && swatch != facts::unpaintedSwatch ? swatch : -1;  // no rule's
    };
    const Rule rule{divisor1, divisor2, swatchOf(word1.data()), swatchOf(word2.data()), swatchOf(word3.data())};
    if (instruction != rewritten.data() || divisor1 < 1 || divisor1 > 9 || divisor2 < 1 || divisor2 > 9 ||
        rule.swatch1 < 0 || rule.swatch2 < 0 || rule.swatchBoth < 0)
        return std::nullopt;
    return rule;
}

}  // namespace e2e
