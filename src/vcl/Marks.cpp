// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Marks.h"

#include <array>
#include <cmath>
#include <numbers>

namespace vcl {

namespace {

// The mark's side and, at a box's right end, its gap to the box's edge.
// A cell's widest number (5000 or 6000 in the program's face) ends two
// pixels short of the mark.
constexpr int markSide = 9;
constexpr int endGap = 4;

// Smooth outlines are drawn with this many points: at the sizes shown, no
// corner of them is seen.
constexpr int roundPoints = 40;

MarkPolygon Cross()
{
    constexpr double a = 1.0 / 3, b = 2.0 / 3;
    return {{a, 0}, {b, 0}, {b, a}, {1, a}, {1, b}, {b, b}, {b, 1}, {a, 1}, {a, b}, {0, b}, {0, a}, {a, a}};
}

MarkPolygon Triangle() { return {{0.5, 0}, {1, 1}, {0, 1}}; }

MarkPolygon Disc()
{
    MarkPolygon disc;
    for (int k = 0; k < roundPoints; ++k) {
        const double angle = 2 * std::numbers::pi * k / roundPoints;
        disc.push_back({0.5 + 0.5 * std::cos(angle), 0.5 + 0.5 * std::sin(angle)});
    }
    return disc;
}

// The classic heart curve, its point down, brought to the square, drawn
// as its outline: a hollow heart shares little with a cross, which a
// pupil who sees no hue at all must tell it from.
std::vector<MarkPolygon> Heart()
{
    constexpr double width = 32, top = 0.42, hole = 0.5;
    MarkPolygon outline, inside;
    for (int k = 0; k < roundPoints; ++k) {
        const double t = 2 * std::numbers::pi * k / roundPoints;
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        outline.push_back({0.5 + x / width, top - y / width});
        inside.push_back({0.5 + hole * x / width, 0.5 + hole * (top - y / width - 0.5)});
    }
    return {outline, inside};
}

// Two bands, each a wave and a half, one above the other: water.
std::vector<MarkPolygon> Waves()
{
    constexpr double thickness = 0.24, swing = 0.1, turns = 1.5;
    constexpr int points = 24;
    std::vector<MarkPolygon> waves;
    for (const double top : {0.12, 0.56}) {
        MarkPolygon band;
        for (int k = 0; k < points; ++k) {
            const double x = static_cast<double>(k) / (points - 1);
            band.push_back({x, top + swing * std::sin(2 * std::numbers::pi * turns * x)});
        }
        for (int k = points - 1; k >= 0; --k)
            band.push_back({band[static_cast<std::size_t>(k)].x, band[static_cast<std::size_t>(k)].y + thickness});
        waves.push_back(band);
    }
    return waves;
}

}  // namespace

bool HoldsText(int width, int height) { return 2 * width >= 3 * height; }

MarkSquare MarkPlace(int width, int height)
{
    const int top = (height - markSide) / 2;
    if (HoldsText(width, height))
        return {width - endGap - markSide, top, markSide};
    return {(width - markSide) / 2, top, markSide};
}

const std::vector<MarkPolygon>& MarkOutline(TMark mark)
{
    static const std::array<std::vector<MarkPolygon>, 6> outlines{{
        {},
        {Cross()},
        {Triangle()},
        {Disc()},
        Heart(),
        Waves(),
    }};
    return outlines.at(static_cast<std::size_t>(mark));
}

}  // namespace vcl
