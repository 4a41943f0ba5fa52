// SPDX-License-Identifier: GPL-3.0-or-later
// The marks (TMark) as every platform draws them: where in its control a
// mark lies and its outline, so that a mark looks the same wherever it is
// shown and a pupil matches a painted cell to its swatch by the mark alone.
#pragma once

#include "vcl/Graphics.h"

#include <vector>

namespace vcl {

// A box at least half again as wide as it is high holds a text at its
// left and its mark at its right end, up to its edge: its focus ring
// lies outside it, in the room around it, so that it never runs into the
// text or the mark. A box about as wide as it is high shows its mark in
// its middle, and its ring over its edge.
bool HoldsText(int width, int height);
// The width of the focus ring, at 96 dpi: its two bands, a dark one on the
// box's edge side and a light one, each half of it.
constexpr int focusRingWidth = 4;

// A point of a mark's outline, in its box's own pixels at 96 dpi.
struct MarkPoint {
    double x, y;
};
using MarkPolygon = std::vector<MarkPoint>;

// The closed polygons of a mark as a box of this size shows it (none for
// TMark::None): what an odd number of them encloses is inked (the
// even-odd rule), so that one polygon within another makes a hole. A box
// that holds a text shows its mark twice, one above the other, in the
// narrow room its text leaves it.
std::vector<MarkPolygon> MarkShape(TMark mark, int width, int height);

}  // namespace vcl
