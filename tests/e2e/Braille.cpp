// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Braille.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace e2e {

namespace {

// BRLTTY's tables, and the one it writes French computer braille with.
const std::filesystem::path tables = "/etc/brltty/Text";
const std::string frenchTable = "fr.ttb";
// Where BrlAPI serves a host ":N" (BRLTTY's socket path).
const std::filesystem::path brlapiSockets = "/var/lib/BrlAPI";
// The cells of the display: a common one under a pupil's keyboard.
constexpr int displayCells = 40;
// How long a pan of the line may take to show.
constexpr auto panShows = std::chrono::milliseconds(1500);
// Quiet enough for a line to be taken as the one that stays.
constexpr auto steadyFor = std::chrono::milliseconds(700);

// A character as a table writes it: "\x41", "\u00E9", "\s", "\\", or itself.
std::string Character(const std::string& written)
{
    if (written.size() > 2 && written[0] == '\\' &&
        (written[1] == 'x' || written[1] == 'X' || written[1] == 'u' || written[1] == 'U')) {
        const unsigned long code = std::stoul(written.substr(2), nullptr, 16);
        std::string utf8;
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (code >> 18));
            utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
        return utf8;
    }
    if (written == "\\s")
        return " ";
    if (written.size() == 2 && written[0] == '\\')
        return written.substr(1);
    return written;
}

// A cell's dots in one order, whatever order they were written in.
std::string Dots(std::string dots)
{
    dots.erase(std::remove_if(dots.begin(), dots.end(), [](char c) { return c < '1' || c > '8'; }), dots.end());
    std::sort(dots.begin(), dots.end());
    return dots;
}

}  // namespace

BrailleTable::BrailleTable(const std::string& file)
{
    Load(tables / file);
    if (Loaded())
        text_.emplace("", " ");
}

// The first character a table gives a cell is the one read back: a
// table's own characters come before those of what it includes after them.
void BrailleTable::Load(const std::filesystem::path& file)
{
    static const std::regex include(R"(^\s*include\s+(\S+))");
    static const std::regex character(R"(^\s*(?:char|glyph)\s+(\S+)\s+\(([1-8 ]*)\))");
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (std::regex_search(line, match, include))
            Load(file.parent_path() / match[1].str());
        else if (std::regex_search(line, match, character))
            text_.emplace(Dots(match[2].str()), Character(match[1].str()));
    }
}

std::string BrailleTable::Text(const std::vector<std::string>& cells) const
{
    std::string text;
    for (const std::string& cell : cells) {
        const auto found = text_.find(Dots(cell));
        text += found != text_.end() ? found->second : "?";
    }
    return text;
}

namespace {

// A line of cells as the virtual driver sends it: Braille "1235|13| |…".
std::optional<std::vector<std::string>> Cells(const std::string& line)
{
    static const std::string mark = "Braille ";
    if (!line.starts_with(mark))
        return std::nullopt;
    std::string dots = line.substr(mark.size());
    dots.erase(std::remove(dots.begin(), dots.end(), '"'), dots.end());
    std::vector<std::string> cells;
    std::stringstream in(dots);
    for (std::string cell; std::getline(in, cell, '|');)
        cells.push_back(cell);
    return cells;
}

// Characters of a UTF-8 text, one a cell, and back.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    const auto start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

// A window of cells read after what was read before it: the cells both
// show, where a pan overlaps the last window, are read once.
void Join(std::vector<std::string>& read, const std::vector<std::string>& window)
{
    std::size_t overlap = std::min(read.size(), window.size());
    while (overlap > 0 && !std::equal(window.begin(), window.begin() + static_cast<long>(overlap),
                                      read.end() - static_cast<long>(overlap)))
        --overlap;
    read.insert(read.end(), window.begin() + static_cast<long>(overlap), window.end());
}

std::string Joined(const std::vector<std::string>& characters)
{
    std::string text;
    for (const std::string& character : characters)
        text += character;
    return text;
}

}  // namespace

Braille::Braille() : table_(frenchTable)
{
    if (!table_.Loaded()) {
        ADD_FAILURE() << "no braille table " << (tables / frenchTable).string() << " (is brltty installed?)";
        return;
    }
    folder_ = std::make_unique<TemporaryFolder>("braille");
    if (!folder_->Made())
        return;
    // A host of its own, so that displays of tests side by side never meet.
    for (host_ = 100 + getpid() % 800; std::filesystem::exists(brlapiSockets / std::to_string(host_)); ++host_) {
    }
    const std::filesystem::path socket = folder_->Path() / "display";
    const std::string folder = folder_->Path().string();
    brltty_ = std::make_unique<Process>("brltty", std::vector<std::string>{}, false,
                                        std::vector<std::string>{"-n",
                                                                 "-e",
                                                                 "-q",
                                                                 "-b",
                                                                 "vr",
                                                                 "-d",
                                                                 "server:" + socket.string(),
                                                                 "-x",
                                                                 "no",
                                                                 "-s",
                                                                 "no",
                                                                 "-t",
                                                                 frenchTable.substr(0, frenchTable.find('.')),
                                                                 "-A",
                                                                 "host=:" + std::to_string(host_) + ",auth=none",
                                                                 "-o",
                                                                 "show-screen-cursor=no",
                                                                 "-P",
                                                                 folder + "/brltty.pid",
                                                                 "-W",
                                                                 folder,
                                                                 "-U",
                                                                 folder});
    socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const bool connected =
        WaitFor([&] { return ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0; });
    if (!connected) {
        ADD_FAILURE() << "BRLTTY's virtual display never listened: " << brltty_->Story();
        return;
    }
    const std::string cells = "cells " + std::to_string(displayCells) + "\n";
    started_ = ::send(socket_, cells.data(), cells.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(cells.size());
    changed_ = std::chrono::steady_clock::now();
    reader_ = std::thread([this] { Read(); });
    if (started_ && !WaitFor([&] { return std::filesystem::exists(brlapiSockets / std::to_string(host_)); }))
        ADD_FAILURE() << "BrlAPI never served host :" << host_ << ": " << brltty_->Story();
}

// BRLTTY goes first: it ignores an end asked of it while it waits for a
// display, and the reader ends as its socket closes.
Braille::~Braille()
{
    brltty_.reset();
    if (socket_ >= 0)
        ::shutdown(socket_, SHUT_RDWR);
    if (reader_.joinable())
        reader_.join();
    if (socket_ >= 0)
        ::close(socket_);
}

std::vector<std::string> Braille::Environment() const
{
    return {"BRLAPI_HOST=:" + std::to_string(host_), "BRLAPI_AUTH=none"};
}

void Braille::Read()
{
    std::string pending;
    char buffer[4096];
    for (ssize_t got; (got = ::recv(socket_, buffer, sizeof buffer, 0)) > 0;) {
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            std::string line = pending.substr(0, end);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (const auto cells = Cells(line)) {
                const std::string text = table_.Text(*cells);
                const std::lock_guard lock(mutex_);
                if (lines_.empty() || lines_.back() != text) {
                    lines_.push_back(text);
                    changed_ = std::chrono::steady_clock::now();
                }
            }
        }
    }
}

std::string Braille::Line()
{
    const std::lock_guard lock(mutex_);
    return lines_.empty() ? std::string() : Trimmed(lines_.back());
}

std::string Braille::SteadyLine(const std::string& text, std::chrono::milliseconds longest)
{
    WaitFor(
        [&] {
            const std::lock_guard lock(mutex_);
            return !lines_.empty() && lines_.back().find(text) != std::string::npos &&
                   std::chrono::steady_clock::now() - changed_ >= steadyFor;
        },
        longest);
    return Line();
}

bool Braille::Press(const std::string& key)
{
    std::size_t shown = 0;
    {
        const std::lock_guard lock(mutex_);
        shown = lines_.size();
    }
    const std::string line = key + "\n";
    if (::send(socket_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
        return false;
    return WaitFor(
        [&] {
            const std::lock_guard lock(mutex_);
            return lines_.size() != shown;
        },
        panShows);
}

// Each window of the line overlaps the one before it by what the screen
// reader shows again to keep a word whole.
std::string Braille::RawLine()
{
    const std::lock_guard lock(mutex_);
    return lines_.empty() ? std::string() : lines_.back();
}

std::string Braille::WholeLine()
{
    constexpr int farthest = 30;  // pans to an end, more than any line needs
    for (int pan = 0; pan < farthest && Press("FWINLT"); ++pan) {
    }
    std::vector<std::string> whole = Characters(RawLine());
    for (int pan = 0; pan < farthest && Press("FWINRT"); ++pan)
        Join(whole, Characters(RawLine()));
    return Trimmed(Joined(whole));
}

std::string Braille::ReadOn(const std::string& words, int farthest)
{
    std::vector<std::string> read = Characters(RawLine());
    int panned = 0;
    while (panned < farthest && Joined(read).find(words) == std::string::npos && Press("FWINRT")) {
        ++panned;
        Join(read, Characters(RawLine()));
    }
    for (int pan = 0; pan < panned && Press("FWINLT"); ++pan) {
    }
    return Trimmed(Joined(read));
}

std::size_t Braille::Shown() const
{
    const std::lock_guard lock(mutex_);
    return lines_.size();
}

bool Braille::Flashed(const std::string& text, std::size_t since) const
{
    const std::vector<std::string> characters = Characters(text);
    // (a line cut at a display's width ends at a word's end, a few cells
    // short of it)
    constexpr std::size_t wordsCut = 12;
    const std::size_t least = std::min(characters.size(), static_cast<std::size_t>(displayCells) - wordsCut);
    const std::lock_guard lock(mutex_);
    for (std::size_t line = since; line < lines_.size(); ++line) {
        const std::string shown = Trimmed(lines_[line]);
        if (text.starts_with(shown) && Characters(shown).size() >= least)
            return true;
    }
    return false;
}

std::string Braille::History() const
{
    const std::lock_guard lock(mutex_);
    std::string history;
    constexpr std::size_t lately = 30;
    for (auto line = lines_.size() > lately ? lines_.end() - lately : lines_.begin(); line != lines_.end(); ++line)
        history += " [" + Trimmed(*line) + "]";
    return history;
}

}  // namespace e2e
