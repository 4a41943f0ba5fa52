// Choosing a paint color and painting number cells. The choice lives in
// selectedColor and is named by the selection label; a painted color lives
// only in the cell's Color. Neither operation looks at the exercise.
#pragma once

#include "exercise/ExerciseState.h"
#include "vcl/System.h"

// Makes code the paint choice and shows text in the selection label. Touches
// no cell, no swatch and no keyboard focus.
void SelectColor(TColorCode code, const String& text);

// Paints one number cell with the display color of the current choice.
void PaintCell(TEdit* cell);
