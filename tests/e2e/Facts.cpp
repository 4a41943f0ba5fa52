// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Facts.h"

#include <map>
#include <regex>

namespace e2e {

std::optional<Rule> Rule::Of(const std::string& instruction)
{
    static const std::regex sentence("Coloriez en (\\w+) les multiples de (\\d), en (\\w+) les multiples de (\\d) "
                                     "et en (\\w+) les multiples des deux à la fois\\.");
    static const std::map<std::string, int> swatchOfWord{
        {"rouge", 0}, {"vert", 1}, {"jaune", 2}, {"rose", 3}, {"bleu", 4}};
    std::smatch m;
    if (!std::regex_match(instruction, m, sentence) || !swatchOfWord.contains(m[1]) || !swatchOfWord.contains(m[3]) ||
        !swatchOfWord.contains(m[5]))
        return std::nullopt;
    return Rule{std::stoi(m[2]), std::stoi(m[4]), swatchOfWord.at(m[1]), swatchOfWord.at(m[3]), swatchOfWord.at(m[5])};
}

}  // namespace e2e
