// SPDX-License-Identifier: GPL-3.0-or-later
// The screen as end-to-end tests read it back: pictures of it, the pixels
// that change, and the words that OCR reads off them.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::string ToString(const Rgb& color);
inline void PrintTo(const Rgb& color, std::ostream* out) { *out << ToString(color); }

struct Point {
    int x = 0, y = 0;
};

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

class Screenshot {
public:
    Screenshot(int width, int height, std::vector<Rgb> pixels);
    Rgb At(int x, int y) const { return pixels_.at(static_cast<std::size_t>(y * width_ + x)); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SavePpm(const std::string& path) const;

private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

// A color's relative luminance, and the contrast of two colors, as WCAG
// reckons them; seenContrast is its least for what must be seen (a focus
// ring, the strokes of a glyph).
double Luminance(const Rgb& color);
double Contrast(const Rgb& a, const Rgb& b);
constexpr double seenContrast = 3;

// The pixels of an area of the screen that change from one picture to the
// next with a contrast that is seen.
int ChangedPixels(const Screenshot& before, const Screenshot& after, const Rect& area);

// How OCR takes the text of a place: as one line, as one word (a number),
// or as a block of lines (a message a box wraps), read on as one line.
enum class TextLayout { line, word, block };
// The text that OCR (tesseract, in French) reads in one line of the
// screen, as a person reads it off the pixels; allowed, when given, limits
// the characters it may see (digits, say). Spaces at either end are cut.
// The line is brought to about 120 pixels high, which suits tesseract, or
// to height where one is given (reading again at another size tells a
// misread glyph from a missing one). In two tones, each pixel is made the
// background or the darkest ink, whichever it is nearer: thin strokes
// side by side (two 1s after two 5s) then stand apart as they do to an eye.
std::string ReadText(const Screenshot& shot, const Rect& line, const std::string& allowed = "", int height = 0,
                     TextLayout layout = TextLayout::line, bool twoTones = false);
// How many characters (bytes) must change to turn one text into the other.
std::size_t Distance(const std::string& a, const std::string& b);
// OCR misreads a glyph now and then, and differently at each size it reads
// a line at (the touching "lt" of the program's face reads "h" or "fi" at
// one size and "lt" at the next, as the glyphs fall on the pixels), and in
// each of its ways of reading a number (as a line, two 5s side by side may
// read 9s at every size; as a word, a 1 may go unread); a glyph that is
// missing or cut is missing in every reading. The reading closest to what
// the line must say, of three sizes, a number's as a line and as a word, a
// text's as a line and as a block (where the window system wraps it on a
// second line, whatever the program asked), in its shades and then in two
// tones, the first exact one ending the search.
std::string ClosestReading(const Screenshot& shot, const Rect& line, const std::string& expected,
                           const std::string& allowed = "");

}  // namespace e2e
