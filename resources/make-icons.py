#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the program's two icons as XPM text: 32 by 32 pixels in the
standard 16-color palette, fully opaque.

  windowicon.xpm  multicolored speckles (the window's title bar)
  mainicon.xpm    the same speckles with a black 16 by 16 square in the
                  middle holding a lime digit 6 (the application icon)

The speckles come from a fixed seed, so running this again gives the same
files. Run it from this folder after changing the pictures."""

import random

SIZE = 32
PALETTE = {  # key: (name, RGB)
    "k": "#000000", "m": "#800000", "g": "#008000", "o": "#808000",
    "n": "#000080", "p": "#800080", "t": "#008080", "s": "#C0C0C0",
    "d": "#808080", "r": "#FF0000", "l": "#00FF00", "y": "#FFFF00",
    "b": "#0000FF", "f": "#FF00FF", "a": "#00FFFF", "w": "#FFFFFF",
}

# The digit 6, 8 wide and 12 high, drawn in lime on the black square.
SIX = [
    "..####..",
    ".##..##.",
    "##......",
    "##......",
    "##.###..",
    "###..##.",
    "##....##",
    "##....##",
    "##....##",
    "##....##",
    ".##..##.",
    "..####..",
]


def speckle(x, y, rng):
    """Color key of one speckle, by region of the picture."""
    if x + y < 12:                      # top left: red and fuchsia
        return rng.choice("rrffm")
    if y < 5 and x > 21:                # along the top right: blue and white
        return rng.choice("bbwn")
    if y > 27:                          # along the bottom: blue and white
        return rng.choice("bwwn")
    if abs(x + y - 31) < 8 or x < 6:    # broad purple band, top right down the left side
        return rng.choice("pppnf")
    if x + y > 38:                      # streaks toward the bottom right
        return "aylgt"[((x - y) // 2) % 5] if rng.random() < 0.8 else rng.choice("aylgt")
    return rng.choice("pfbtd")


def picture(with_digit):
    rng = random.Random(1995)
    rows = [[speckle(x, y, rng) for x in range(SIZE)] for y in range(SIZE)]
    if with_digit:
        for y in range(8, 24):
            for x in range(8, 24):
                rows[y][x] = "k"
        for dy, line in enumerate(SIX):
            for dx, c in enumerate(line):
                if c == "#":
                    rows[10 + dy][12 + dx] = "l"
    return ["".join(r) for r in rows]


def write_xpm(path, name, rows):
    used = sorted(PALETTE)
    with open(path, "w", encoding="ascii") as out:
        out.write("/* XPM */\n")
        out.write(f"static const char *const {name}[] = {{\n")
        out.write(f'"{SIZE} {SIZE} {len(used)} 1",\n')
        for key in used:
            out.write(f'"{key} c {PALETTE[key]}",\n')
        out.write(",\n".join(f'"{r}"' for r in rows))
        out.write("\n};\n")


if __name__ == "__main__":
    write_xpm("windowicon.xpm", "windowicon_xpm", picture(with_digit=False))
    write_xpm("mainicon.xpm", "mainicon_xpm", picture(with_digit=True))
