#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""rename-font.py SOURCE TARGET FAMILY: a copy of the font SOURCE whose
family is FAMILY, for tests that need a font of that name installed (one
that no free font has, such as Comic Sans MS)."""
import sys

from fontTools.ttLib import TTFont

source, target, family = sys.argv[1:4]
font = TTFont(source)
names = font["name"]
for record in names.names:
    if record.nameID in (1, 16):  # family
        names.setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID in (4, 18):  # full name
        names.setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID == 6:  # PostScript name: no spaces
        names.setName(family.replace(" ", ""), record.nameID, record.platformID, record.platEncID, record.langID)
if "CFF " in font:
    cff = font["CFF "].cff
    cff.fontNames = [family.replace(" ", "")]
    top = cff.topDictIndex[0]
    top.FamilyName = family
    top.FullName = family
font.save(target)
