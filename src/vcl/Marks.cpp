// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Marks.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace vcl {

namespace {

// A mark's square. At a box's right end it starts two pixels past where
// a cell's widest number (5000 or 6000 in the program's face) ends, and
// ends as far short of the box's edge; its two copies there stand apart
// by the gap.
constexpr int markSide = 11;
constexpr int endGap = 2;
constexpr int copyGap = 2;

// A point of an outline, in its square: 0 to 1 from its left and from its
// top.
struct UnitPoint {
    double x, y;
};
using UnitPolygon = std::vector<UnitPoint>;

struct MarkSquare {
    int left, top, side;
};

// Smooth outlines are drawn with this many points: at the sizes shown, no
// corner of them is seen.
constexpr int roundPoints = 40;

UnitPolygon Cross()
{
    constexpr double a = 1.0 / 3, b = 2.0 / 3;
    return {{a, 0}, {b, 0}, {b, a}, {1, a}, {1, b}, {b, b}, {b, 1}, {a, 1}, {a, b}, {0, b}, {0, a}, {a, a}};
}

UnitPolygon Triangle() { return {{0.5, 0}, {1, 1}, {0, 1}}; }

UnitPolygon Disc()
{
    UnitPolygon disc;
    for (int k = 0; k < roundPoints; ++k) {
        const double angle = 2 * std::numbers::pi * k / roundPoints;
        disc.push_back({0.5 + 0.5 * std::cos(angle), 0.5 + 0.5 * std::sin(angle)});
    }
    return disc;
}

// The classic heart curve, its point down, brought to the square, drawn
// as its outline: a hollow heart shares little with a cross, which a
// pupil who sees no hue at all must tell it from.
std::vector<UnitPolygon> Heart()
{
    constexpr double width = 32, top = 0.42, hole = 0.5;
    UnitPolygon outline, inside;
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
std::vector<UnitPolygon> Waves()
{
    constexpr double thickness = 0.24, swing = 0.1, turns = 1.5;
    constexpr int points = 24;
    std::vector<UnitPolygon> waves;
    for (const double top : {0.12, 0.56}) {
        UnitPolygon band;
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

const std::vector<UnitPolygon>& Outline(TMark mark)
{
    static const std::array<std::vector<UnitPolygon>, 6> outlines{{
        {},
        {Cross()},
        {Triangle()},
        {Disc()},
        Heart(),
        Waves(),
    }};
    return outlines.at(static_cast<std::size_t>(mark));
}

}  // namespace

bool HoldsText(int width, int height) { return 2 * width >= 3 * height; }

std::vector<MarkPolygon> MarkShape(TMark mark, int width, int height)
{
    std::vector<MarkSquare> squares;
    if (HoldsText(width, height)) {
        const int left = width - endGap - markSide, top = (height - 2 * markSide - copyGap) / 2;
        squares = {{left, top, markSide}, {left, top + markSide + copyGap, markSide}};
    } else {
        squares = {{(width - markSide) / 2, (height - markSide) / 2, markSide}};
    }
    std::vector<MarkPolygon> shape;
    for (const MarkSquare& square : squares)
        for (const UnitPolygon& outline : Outline(mark)) {
            MarkPolygon polygon;
            for (const UnitPoint& point : outline)
                polygon.push_back({square.left + point.x * square.side, square.top + point.y * square.side});
            shape.push_back(std::move(polygon));
        }
    return shape;
}

}  // namespace vcl
