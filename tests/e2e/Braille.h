// SPDX-License-Identifier: GPL-3.0-or-later
// A braille display under the pupil's keyboard, with no hardware: BRLTTY
// drives it through its virtual driver, whose far end is this object, and
// serves it to the screen reader through BrlAPI. Every line of cells the
// display gets is kept, decoded with the French computer-braille table
// BRLTTY writes with; the display's keys pan the line as a pupil's thumbs
// do.
#pragma once

#include "e2e/Process.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// Cells (each the raised dots of one, "1235") read back as text through a
// BRLTTY text table.
class BrailleTable {
public:
    explicit BrailleTable(const std::string& file);
    bool Loaded() const { return !text_.empty(); }
    // A cell the table has no character for reads as '?'.
    std::string Text(const std::vector<std::string>& cells) const;

private:
    void Load(const std::filesystem::path& file);
    std::map<std::string, std::string> text_;  // dots, in order, to UTF-8
};

class Braille {
public:
    Braille();
    ~Braille();
    Braille(const Braille&) = delete;
    Braille& operator=(const Braille&) = delete;

    bool Started() const { return started_; }
    // What a screen reader needs in its environment to write to it.
    std::vector<std::string> Environment() const;

    // The display's line now, decoded, without its blank end.
    std::string Line();
    // Waits until the line shows text and has not changed for a moment
    // (a screen reader's message flashed over it has gone too, where the
    // line holds it that long): the line then.
    std::string SteadyLine(const std::string& text, std::chrono::milliseconds longest);
    // The whole of the line, read by panning to its left end and then to
    // its right end, a display's width at a time: what a pupil reads from
    // where the line stands.
    std::string WholeLine();
    // Reads on from where the line stands, a display's width at a time,
    // and past its end where the screen reader goes on to the next line (a
    // page's), until the words are read or so many windows on; then pans
    // back as far. What it read.
    std::string ReadOn(const std::string& words, int farthest);
    // How many lines it has shown so far, to look back from.
    std::size_t Shown() const;
    // Whether, since then, it showed the text, or as much of its start as
    // one display's width holds (a message flashed over the line).
    bool Flashed(const std::string& text, std::size_t since) const;
    // Every line it showed, for a failure's message.
    std::string History() const;

private:
    // Sends a key of the display's ("FWINLT") and waits for the line to
    // change: whether it did.
    bool Press(const std::string& key);
    // The last line as it came, blank end and all.
    std::string RawLine();
    void Read();

    std::unique_ptr<TemporaryFolder> folder_;
    std::unique_ptr<Process> brltty_;
    BrailleTable table_;
    int socket_ = -1;
    int host_ = 0;
    bool started_ = false;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;  // every line shown, kept whole
    std::chrono::steady_clock::time_point changed_;
};

}  // namespace e2e
