// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Vision.h"

#include <algorithm>
#include <cmath>

namespace e2e {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0.
constexpr Matrix protanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
// Rows give the seen red, green and blue, columns weigh the linear channels. Each row sums to 1
// within rounding, so greys stay grey.
constexpr Matrix deuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix tritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
constexpr double luminanceWeights[3] = {0.2126, 0.7152, 0.0722};

// Luminance in Screen.cpp switches at 0.03928 instead, with the same result for whole channels: 10
// / 255 is below both limits and 11 / 255 above both.
double Linear(int channel)
{
    const double s = channel / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

int Encoded(double linear)
{
    // The matrices have negative weights and can leave the range 0 to 1; clamping keeps the result
    // a channel from 0 to 255.
    const double l = std::clamp(linear, 0.0, 1.0);
    const double s = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(s * 255));
}

struct Lab {
    double l, a, b;
};

Lab ToLab(const Rgb& c)
{
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    // sRGB to XYZ, then to L*a*b* against the D65 white.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The cube root, with a straight line near zero that meets it at the limit. Black gives f = 16
    // / 116, hence l = 0; white gives l = 100, with a and b close to 0.
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

}  // namespace

std::string ToString(Deficiency deficiency)
{
    switch (deficiency) {
    case Deficiency::Protanopia:
        return "protanopia";
    case Deficiency::Deuteranopia:
        return "deuteranopia";
    case Deficiency::Tritanopia:
        return "tritanopia";
    case Deficiency::Achromatopsia:
        return "achromatopsia";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

Rgb SeenWith(Deficiency deficiency, const Rgb& color)
{
    const double in[3] = {Linear(color.r), Linear(color.g), Linear(color.b)};
    // This case must return before the matrix is chosen, since that choice takes whatever is
    // neither of the first two for tritanopia.
    if (deficiency == Deficiency::Achromatopsia) {
        const int grey =
            Encoded(luminanceWeights[0] * in[0] + luminanceWeights[1] * in[1] + luminanceWeights[2] * in[2]);
        return {grey, grey, grey};
    }
    const Matrix& m = deficiency == Deficiency::Protanopia     ? protanopia
                      : deficiency == Deficiency::Deuteranopia ? deuteranopia
                                                               : tritanopia;
    int out[3];
    for (int row = 0; row < 3; ++row)
        out[row] = Encoded(m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2]);
    return {out[0], out[1], out[2]};
}

double DeltaE(const Rgb& first, const Rgb& second)
{
    // The straight-line distance in L*a*b*: black and white are about 100 apart, five times
    // largeDeltaE.
    const Lab a = ToLab(first), b = ToLab(second);
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

int PixelsSeenApart(const Screenshot& a, const Rect& first, const Screenshot& b, const Rect& second,
                    Deficiency deficiency)
{
    int apart = 0;
    // Only the first area's size is used, so the second must be at least as large. Pixels are
    // paired by their offset from each area's corner, and both colors go through the simulation
    // before they are compared, so a difference that the deficiency hides is not counted.
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            apart += DeltaE(SeenWith(deficiency, a.At(first.left + x, first.top + y)),
                            SeenWith(deficiency, b.At(second.left + x, second.top + y))) >= largeDeltaE
                         ? 1
                         : 0;
    return apart;
}

}  // namespace e2e
