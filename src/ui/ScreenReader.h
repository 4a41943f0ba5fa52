// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader announces for the window's controls, beyond their
// own texts: the swatches by their colors, as one group of choices
// ("Couleurs") whose chosen one is checked and whose arrow keys move the
// choice; each number cell by its number and the color it shows ("405,
// rouge"), kept current as cells change (and said as a focused cell is
// painted), as a button to press; the selection label's every new text; the
// instruction as each new list brings it, which stays the cells'
// description for "where am I" and heads the window's content (a braille
// line shows it beside the focused control). Given a button's role,
// swatches and cells are pressed by Space and Enter too, as a button is:
// the keyboard alone does what the mouse does.
#pragma once

#include "exercise/ColorCodes.h"
#include "exercise/ExerciseState.h"
#include "vcl/Controls.h"

#include <array>

class Tfm;

void NameControlsForScreenReaders(Tfm& form);

// Told before the choice is shown, so that a screen reader that hears the
// new choice finds its swatch checked: a code chosen (its swatch checked),
// or the choice set back to none by a new list (no swatch checked).
void TellChoice(Tfm& form, TColorCode code);
void TellChoiceCleared(Tfm& form);
// Told once a new list's instruction is shown: it is said whole, once,
// wherever the focus is, and becomes each cell's description, which a
// screen reader says as the focus comes to the cell and "where am I" reads.
// (The window's description is left alone: a screen reader that says an
// ancestor's new description would say the instruction twice.)
void TellRule(Tfm& form);

// The colors the number cells show, in the window's order.
using CellColors = std::array<TColor, cellCount>;
CellColors PaintedColors();
// After a correction: says briefly which cells it repainted, in the
// window's order, and how ("Corrigé : 5865 bleu, 74 rouge"); nothing when
// none changed.
void AnnounceCorrection(const CellColors& before);
