#include "ui/Painting.h"

#include "exercise/ColorCodes.h"
#include "ui/Tfm.h"

void SelectColor(TColorCode code, const String& text)
{
    selectedColor = code;
    fm->Label2->SetCaption(text);
}

void PaintCell(TEdit* cell) { cell->SetColor(ColorValue(selectedColor)); }
