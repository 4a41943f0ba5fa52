// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Screen.h"

#include "e2e/Process.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {

// Works on captured pixels in two ways: it measures how far colours differ to the eye, and it
// reads text back through tesseract. Luminance feeds Contrast, and Contrast decides which pixels
// ChangedPixels counts. ReadText makes one attempt at a piece of the screen with given settings;
// ClosestReading repeats it with varied settings and uses Distance to keep the attempt nearest the
// expected text.
std::string ToString(const Rgb& c)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

Screenshot::Screenshot(int width, int height, std::vector<Rgb> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels))
{
}

void Screenshot::SavePpm(const std::string& path) const
{
    // Binary mode matters: the samples after the header are raw bytes, and a newline translation
    // would shift them.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width_ << ' ' << height_ << "\n255\n";
    for (const Rgb& p : pixels_)
        out << static_cast<char>(p.r) << static_cast<char>(p.g) << static_cast<char>(p.b);
}

double Luminance(const Rgb& c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// Symmetric in its arguments, from 1 for equal luminance to 21 for black on white: (1 + 0.05) / (0
// + 0.05). The 0.05 also keeps the divisor above zero for black.
double Contrast(const Rgb& a, const Rgb& b)
{
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Both captures are read at the same coordinates, so they must share an origin and both cover the
// area. A change of hue at nearly equal luminance is not counted.
int ChangedPixels(const Screenshot& before, const Screenshot& after, const Rect& area)
{
    int changed = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            changed += Contrast(before.At(x, y), after.At(x, y)) >= seenContrast ? 1 : 0;
    return changed;
}

// Edit distance over bytes, not letters: in UTF-8, "é" read as "e" costs 2.
std::size_t Distance(const std::string& a, const std::string& b)
{
    // One row of the table suffices: before step i, row[j] is the distance from the first i - 1
    // bytes of a to the first j of b. The value overwritten at j is saved, as j + 1 needs it as
    // its diagonal.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The line is turned grey, framed with its own background and enlarged
// smoothly (bilinear) to about 120 pixels, which suits tesseract's reading
// of screen text.
std::string ReadText(const Screenshot& shot, const Rect& line, const std::string& allowed, int height,
                     TextLayout layout, bool twoTones)
{
    const int enlarge =
        height > 0 ? std::max(1, height / std::max(line.height, 1)) : std::clamp(120 / std::max(line.height, 1), 2, 4);
    constexpr int frame = 6;
    const auto grey = [&](int x, int y) {
        x = std::clamp(x, 0, line.width - 1);
        y = std::clamp(y, 0, line.height - 1);
        const Rgb c = shot.At(line.left + x, line.top + y);
        return (c.r * 30 + c.g * 59 + c.b * 11) / 100.0;
    };
    // The top left pixel stands for the background, so the area must start beside the text, not on
    // it.
    const double background = grey(0, 0);
    double darkest = background;
    for (int y = 0; y < line.height; ++y)
        for (int x = 0; x < line.width; ++x)
            darkest = std::min(darkest, grey(x, y));
    // With background 240 and darkest 40, a shade of 100 becomes 40 and one of 180 becomes 240.
    // Only text darker than its background survives this.
    const auto toned = [&](double shade) {
        return !twoTones ? shade : background - shade > shade - darkest ? darkest : background;
    };
    const auto framed = [&](double x, double y) {
        // floor, not a plain cast: in the frame the coordinates are negative, and rounding toward
        // zero would make the weights fx and fy negative.
        const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        const auto at = [&](int px, int py) {
            return px < 0 || py < 0 || px >= line.width || py >= line.height ? background : grey(px, py);
        };
        const double fx = x - ix, fy = y - iy;
        return (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
               (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
    };
    char path[] = "/tmp/trompila-ocr-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return "";
    // Only the unique name is needed; the stream below reopens the file by its path. Its block
    // ends before tesseract runs, so that the image is flushed and closed by then.
    close(fd);
    {
        const int width = (line.width + 2 * frame) * enlarge, height = (line.height + 2 * frame) * enlarge;
        std::ofstream out(path, std::ios::binary);
        out << "P5\n" << width << ' ' << height << "\n255\n";
        // Pixel centres are mapped back to the source: enlarged 4 times, x = 26 falls at 26.5 / 4
        // - 0.5 - 6 = 0.125. Toning comes after the blending, so two tones leave no intermediate
        // greys at the edges.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.put(static_cast<char>(static_cast<int>(
                    toned(framed((x + 0.5) / enlarge - 0.5 - frame, (y + 0.5) / enlarge - 0.5 - frame)) + 0.5)));
    }
    // (tesseract's page segmentation modes: 7 a line, 8 a word, 6 a block)
    const char* mode = layout == TextLayout::word ? "8" : layout == TextLayout::block ? "6" : "7";
    std::string command = std::string("tesseract ") + path + " stdout -l fra --psm " + mode;
    if (!allowed.empty())
        command += " -c tessedit_char_whitelist=" + allowed;
    command += " 2>/dev/null";
    std::string text = Shell(command).second;
    unlink(path);
    if (layout == TextLayout::block) {
        // the lines read on, one space between them
        std::string joined;
        std::istringstream lines(text);
        for (std::string read; std::getline(lines, read);)
            if (read.find_first_not_of(" \f\r\t") != std::string::npos)
                joined += (joined.empty() ? "" : " ") + read;
        text = joined;
    }
    // tesseract ends its output with line and page breaks; left in, they would defeat the exact
    // comparison in ClosestReading. Blank output gives an empty string.
    const auto first = text.find_first_not_of(" \n\f\r\t");
    const auto last = text.find_last_not_of(" \n\f\r\t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Up to 12 runs of tesseract, ended early by an exact match; otherwise the earliest of the equally
// near readings wins.
std::string ClosestReading(const Screenshot& shot, const Rect& line, const std::string& expected,
                           const std::string& allowed)
{
    std::string best;
    bool first = true;
    for (const bool twoTones : {false, true})
        for (const TextLayout layout : {TextLayout::line, allowed.empty() ? TextLayout::block : TextLayout::word})
            for (const int height : {0, 150, 200}) {
                std::string read = ReadText(shot, line, allowed, height, layout, twoTones);
                if (read == expected)
                    return read;
                // Without first, the empty initial best would compete as a reading and beat any
                // that is farther from the expected text than nothing at all.
                if (first || Distance(read, expected) < Distance(best, expected))
                    best = std::move(read);
                first = false;
            }
    return best;
}

}  // namespace e2e
