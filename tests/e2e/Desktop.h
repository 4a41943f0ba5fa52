// SPDX-License-Identifier: GPL-3.0-or-later
// A private desktop for end-to-end tests: a virtual X server (Xvfb) and a
// session bus that carries the accessibility interface, both started once
// per test program and stopped with it. The program under test is started
// on it as a separate process and used only from outside: the mouse
// (xdotool), the screen's pixels, window properties, and what the window
// tells a screen reader (AT-SPI).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// Polls until the predicate holds or the time is up; says which.
bool WaitFor(const std::function<bool()>& predicate, std::chrono::milliseconds timeout = 10s);

// Runs a command line through the shell: its exit status (-1 where it could
// not run or did not exit) and what it printed on its standard output.
std::pair<int, std::string> Shell(const std::string& command);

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

// The pixels of an area of the screen that change from one picture to the
// next with a contrast of at least 3:1 (WCAG's, for what must be seen,
// such as a focus ring).
int ChangedPixels(const Screenshot& before, const Screenshot& after, const Rect& area);

// The text that OCR (tesseract, in French) reads in one line of the
// screen, as a person reads it off the pixels; allowed, when given, limits
// the characters it may see (digits, say). Spaces at either end are cut.
// The line is brought to about 120 pixels high, which suits tesseract, or
// to height where one is given (reading again at another size tells a
// misread glyph from a missing one).
std::string ReadText(const Screenshot& shot, const Rect& line, const std::string& allowed = "", int height = 0);
// How many characters (bytes) must change to turn one text into the other.
std::size_t Distance(const std::string& a, const std::string& b);

// One node of an application's accessibility tree, copied out.
struct Accessible {
    std::string role;  // AT-SPI role name: "push button", "text", "label", "alert", ...
    std::string name;
    std::string text;                         // contents of a text field
    int x = 0, y = 0, width = 0, height = 0;  // on the screen
    bool showing = false;
    bool focused = false;
    bool checked = false;
    std::vector<std::string> actions;       // their names, as a screen reader performs them
    std::vector<std::string> actionLabels;  // what each does, as it says it
    std::vector<Accessible> children;

    // Depth-first search of this node and those under it.
    const Accessible* Find(const std::function<bool(const Accessible&)>& match) const;
    std::vector<const Accessible*> FindAll(const std::function<bool(const Accessible&)>& match) const;
    Point Center() const { return {x + width / 2, y + height / 2}; }
};

class Desktop {
public:
    static Desktop& Get();  // started on first use
    void Stop();

    const std::string& DisplayName() const { return display_; }
    const std::string& BusAddress() const { return bus_; }

    Screenshot Capture() const;
    // The screen once the area has stopped changing (alike in two captures
    // a tenth of a second apart), waited for at most a few seconds: a
    // loaded machine draws late.
    Screenshot Settled(const Rect& area) const;
    // How many pixels of the area differ from before, waited for until
    // they are at least least (or the few seconds run out).
    int ChangesFrom(const Screenshot& before, const Rect& area, int least) const;
    void MoveMouse(Point where) const;
    void Click(Point where) const;
    // Two left clicks at one point, as quick as a double click is.
    void DoubleClick(Point where) const;
    // Presses keys, one after the other, on whatever window has the
    // keyboard focus (xdotool's names: "Tab", "shift+Tab", "space",
    // "Return").
    void Keys(const std::vector<std::string>& keys) const;

    // The top-level window with this title that belongs to nobody else yet;
    // 0 if none is mapped.
    unsigned long FindWindow(const std::string& title) const;
    std::string WindowTitle(unsigned long window) const;
    Point ClientOrigin(unsigned long window) const;  // on the screen
    Point ClientSize(unsigned long window) const;
    // A property of 32-bit values (CARDINAL), empty when it is not set; the
    // root window when window is 0.
    std::vector<long> CardinalProperty(unsigned long window, const std::string& name) const;
    // A property of strings (STRING or UTF8_STRING, e.g. WM_CLASS), one
    // entry per null-terminated piece; empty when it is not set.
    std::vector<std::string> StringsProperty(unsigned long window, const std::string& name) const;
    // _NET_WM_ICON: each icon as width, height and ARGB pixels.
    struct Icon {
        int width, height;
        std::vector<std::uint32_t> argb;
    };
    std::vector<Icon> WindowIcons(unsigned long window) const;
    // Asks the window to close, as a window manager's close box does.
    void SendDeleteWindow(unsigned long window) const;
    // Asks for a top-level window to be moved, its frame's top left corner
    // to that point of the screen.
    void MoveWindow(unsigned long window, Point topLeft) const;

    // The accessibility tree of the application run by this process id.
    std::optional<Accessible> AccessibleTree(pid_t pid) const;
    // Performs an accessibility action ("Press", "SetFocus", ...) by name on
    // the first node of that application with this role and name, as a
    // screen reader would, whether or not the node is showing. Tells whether
    // the node offered the action and took the request; what the action
    // then does is for the caller to read back.
    bool DoAction(pid_t pid, const std::string& role, const std::string& name, const std::string& action) const;

    // What a screen reader hears announced while it lives: the new names of
    // the nodes whose name changes, with their roles.
    class Announcements {
    public:
        Announcements();
        ~Announcements();
        Announcements(const Announcements&) = delete;
        Announcements& operator=(const Announcements&) = delete;
        // Takes what has arrived; "role: name" each, where a name the event
        // did not carry is the node's name now.
        std::vector<std::string> Heard();

    private:
        // An event as it arrived: its node (a reference held) and the name
        // it carried, if any.
        struct Arrived {
            void* node;
            std::string carried;
        };

        void* listener_ = nullptr;
        std::vector<Arrived> arrived_;
    };

private:
    Desktop();
    ~Desktop();
    std::string display_;
    std::string bus_;
    pid_t xvfb_ = -1;
    pid_t busDaemon_ = -1;
    void* x_ = nullptr;  // Display*
};

// A program started on the desktop, killed if still running when destroyed.
// Its environment is this process's with each "NAME=value" set and each
// bare "NAME" removed.
class Process {
public:
    Process(const std::string& path, const std::vector<std::string>& environment, bool captureStderr = false,
            const std::vector<std::string>& arguments = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return pid_; }
    // The exit status once the process has ended, or nothing after timeout.
    // A process killed by a signal reports 128 + the signal number.
    std::optional<int> Wait(std::chrono::milliseconds timeout = 10s);
    bool Running();
    bool DumpedCore() const { return coreDumped_; }
    std::string Stderr();

private:
    pid_t pid_ = -1;
    int stderrPipe_ = -1;
    std::optional<int> status_;
    bool coreDumped_ = false;
};

}  // namespace e2e
