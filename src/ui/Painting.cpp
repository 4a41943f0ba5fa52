// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Painting.h"

// Stores the code PaintCell later reads; Label2, given its Status role, announces even repeated
// text.
void SelectColor(TColorCode code, const String& text)
{
    selectedColor = code;
    fm->Label2->SetCaption(text);
}

void PaintCell(TEdit* cell) { PaintWith(cell, ColorValue(selectedColor)); }
