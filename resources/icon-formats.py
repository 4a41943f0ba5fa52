#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns one of the program's XPM icons into the files that desktops and
Windows want, scaling by whole or half steps without blending so that the
16-color pixels stay sharp:

  icon-formats.py png SIZE in.xpm out.png   (the hicolor theme's PNG)
  icon-formats.py ico in.xpm out.ico        (32x32, 16 colors, for Windows)

Only the standard library is used."""

import struct
import sys
import zlib


def read_xpm(path):
    """Returns (width, height, palette as key -> (r, g, b), rows of keys)."""
    strings = []
    with open(path, encoding="ascii") as xpm:
        for line in xpm:
            if '"' in line:
                strings.append(line[line.index('"') + 1:line.rindex('"')])
    width, height, colors, chars = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for entry in strings[1:1 + colors]:
        key, value = entry[:chars], entry[chars:].split()[-1]
        palette[key] = tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
    rows = strings[1 + colors:1 + colors + height]
    return width, height, palette, [[row[x * chars:(x + 1) * chars] for x in range(width)] for row in rows]


def write_png(path, size, xpm):
    width, height, palette, rows = xpm
    raw = bytearray()
    for y in range(size):
        raw.append(0)  # no filter
        source = rows[y * height // size]
        for x in range(size):
            raw.extend(palette[source[x * width // size]])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def write_ico(path, xpm):
    """A 32x32 icon in 16 colors (4 bits a pixel), fully opaque."""
    width, height, palette, rows = xpm
    keys = sorted(palette)
    if (width, height) != (32, 32) or len(keys) > 16:
        raise SystemExit("the Windows icon must be 32x32 in at most 16 colors")
    index = {key: i for i, key in enumerate(keys)}
    colors = b"".join(bytes((b, g, r, 0)) for r, g, b in (palette[k] for k in keys))
    colors += b"\0" * (64 - len(colors))
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        for x in range(0, width, 2):
            pixels.append(index[row[x]] << 4 | index[row[x + 1]])
    mask = b"\0" * (4 * height)  # 1 bit a pixel, all opaque
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 4, 0, len(pixels) + len(mask), 0, 0, 16, 0)
    image = header + colors + bytes(pixels) + mask
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1))
        out.write(struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 6 + 16))
        out.write(image)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "png":
        write_png(sys.argv[4], int(sys.argv[2]), read_xpm(sys.argv[3]))
    elif len(sys.argv) == 4 and sys.argv[1] == "ico":
        write_ico(sys.argv[3], read_xpm(sys.argv[2]))
    else:
        raise SystemExit(__doc__)
