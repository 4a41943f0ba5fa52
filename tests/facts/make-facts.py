#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""make-facts.py: the tests' table of what the program must show
(facts.json) written out as a C++ header, namespace facts, for the unit,
widget and end-to-end tests; the page's tests read the table itself.

  make-facts.py --output TestFacts.h facts.json
"""
import argparse
import json
import os


def text(value):
    return json.dumps(value, ensure_ascii=False)


def place(values):
    return "Place{%d, %d, %d, %d}" % tuple(values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    parser.add_argument("table")
    options = parser.parse_args()
    with open(options.table, encoding="utf-8") as file:
        facts = json.load(file)

    lines = [
        "// Written by make-facts.py from facts.json, which is the one to edit.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <string>",
        "",
        "namespace facts {",
        "",
        "// A place of the window's layout: pixels at 96 dpi, from the client area's",
        "// top left corner.",
        "struct Place {",
        "    int left, top, width, height;",
        "};",
        "struct Swatch {",
        "    const char* word;    // what a screen reader calls it",
        "    const char* choice;  // the selection label's text once it is chosen",
        "    unsigned char r, g, b;",
        "    Place place;",
        "    const char* mark;  // the shape it shows; \"\" for none",
        "};",
        "// A square of a box's mark (from the box's top left corner).",
        "struct MarkSquare {",
        "    int left, top, side;",
        "};",
        "// Where a box's paint is read (from its top left corner).",
        "struct Spot {",
        "    int x, y;",
        "};",
        "",
    ]
    for key, value in facts.items():
        if isinstance(value, str) and not key.startswith("//"):
            lines.append("inline const std::string %s = %s;" % (key, text(value)))
        elif isinstance(value, int) and not isinstance(value, bool):
            lines.append("inline constexpr int %s = %d;" % (key, value))
    for group in ("captions", "actions"):
        lines.append("namespace %s {" % group)
        for key, value in facts[group].items():
            lines.append("inline const std::string %s = %s;" % (key, text(value)))
        lines.append("}  // namespace %s" % group)
    lines.append("// The least and the greatest number a list may show.")
    lines.append("namespace numbers {")
    for key, value in facts["numbers"].items():
        lines.append("inline constexpr int %s = %d;" % (key, value))
    lines.append("}  // namespace numbers")
    lines.append("inline constexpr Place window = %s;" % place(facts["window"]))
    lines.append("namespace fontPixels {")
    for key, value in facts["fontPixels"].items():
        lines.append("inline constexpr int %s = %d;" % (key, value))
    lines.append("}  // namespace fontPixels")
    swatches = facts["swatches"]
    lines.append("inline constexpr std::array<Swatch, %d> swatches{{" % len(swatches))
    for swatch in swatches:
        lines.append("    {%s, %s, %d, %d, %d, %s, %s}," % ((text(swatch["word"]), text(swatch["choice"])) +
                                                          tuple(swatch["rgb"]) +
                                                          (place(swatch["place"]), text(swatch["mark"]))))
    lines.append("}};")
    words = [swatch["word"] for swatch in swatches]
    lines.append("// The swatch of no paint, which no rule names.")
    lines.append("inline constexpr int unpaintedSwatch = %d;" % words.index(facts["unpainted"]))
    lines.append("inline constexpr std::array<Place, %d> cells{{%s}};" % (
        len(facts["cells"]), ", ".join(place(cell) for cell in facts["cells"])))
    lines.append("namespace marks {")
    for key, value in facts["marks"].items():
        lines.append("inline constexpr std::array<MarkSquare, %d> %s{{%s}};" % (
            len(value), key, ", ".join("{%d, %d, %d}" % tuple(square) for square in value)))
    lines.append("}  // namespace marks")
    lines.append("namespace paintSpots {")
    for key, value in facts["paintSpots"].items():
        lines.append("inline constexpr Spot %s{%d, %d};" % ((key,) + tuple(value)))
    lines.append("}  // namespace paintSpots")
    lines.append("namespace buttons {")
    for key, value in facts["buttons"].items():
        lines.append("inline constexpr Place %s = %s;" % (key, place(value)))
    lines.append("}  // namespace buttons")
    lines.append("// Where the labels of these texts stand; they fit their texts (no size, but")
    lines.append("// for the instruction's while it is empty).")
    lines.append("namespace labelPlaces {")
    for key, value in facts["labelPlaces"].items():
        lines.append("inline constexpr Place %s = %s;" % (key, place((value + [0, 0])[:4])))
    lines.append("}  // namespace labelPlaces")
    lines.append("// Windows' accessible objects (MSAA): the roles and state bits read.")
    lines.append("namespace msaa {")
    for key, value in facts["msaa"]["roles"].items():
        lines.append("inline constexpr long %sRole = %d;" % (key, value))
    for key, value in facts["msaa"]["states"].items():
        lines.append("inline constexpr long %sState = 0x%x;" % (key, value))
    lines.append("}  // namespace msaa")
    lines += ["", "}  // namespace facts", ""]
    os.makedirs(os.path.dirname(os.path.abspath(options.output)), exist_ok=True)
    with open(options.output, "w", encoding="utf-8") as file:
        file.write("\n".join(lines))


if __name__ == "__main__":
    main()
