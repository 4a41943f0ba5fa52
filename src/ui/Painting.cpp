// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Painting.h"

#include <algorithm>

TEdit* SwatchOf(const Tfm& form, TColorCode code)
{
    return form.*std::find_if(std::begin(palette), std::end(palette), [code](const SwatchRow& row) {
                     return row.code == code;
                 })->swatch;
}

void SelectColor(TColorCode code, const String& text)
{
    selectedColor = code;
    fm->Label2->SetCaption(text);
}

void PaintCell(TEdit* cell) { PaintWith(cell, ColorValue(selectedColor)); }
