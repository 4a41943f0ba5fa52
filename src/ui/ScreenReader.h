// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader announces for the window's controls, beyond their
// own texts: the swatches by their colors, as one group of choices whose
// chosen one is checked; each number cell by its number and the color it
// shows ("405, rouge"), kept current as cells change, as a button to press;
// the selection label's every change. Given a button's role, swatches and
// cells are pressed by Space and Enter too, as a button is: the keyboard
// alone does what the mouse does.
#pragma once

#include "vcl/Controls.h"

class Tfm;

void NameControlsForScreenReaders(Tfm& form);
