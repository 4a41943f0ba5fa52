// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader announces for the window's controls, beyond their
// own texts: the swatches by their colors, each number cell by its number
// and the color it shows ("405, rouge"), kept current as cells change. It
// changes nothing a sighted user sees.
#pragma once

#include "vcl/Controls.h"

class Tfm;

void NameControlsForScreenReaders(Tfm& form);
