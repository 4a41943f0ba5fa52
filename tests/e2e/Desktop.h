// SPDX-License-Identifier: GPL-3.0-or-later
// A private desktop for end-to-end tests: a virtual X server (Xvfb) and a
// session bus that carries the accessibility interface, both started once
// per test program and stopped with it. The program under test is started
// on it as a separate process and used only from outside: the mouse
// (xdotool), the screen's pixels, window properties, and what the window
// tells a screen reader (AT-SPI). The X11 side is in Desktop.cpp, the
// accessibility side in Accessibility.cpp; starting processes is
// Process.h's, reading the screen's pixels and words Screen.h's.
#pragma once

#include "e2e/Process.h"
#include "e2e/Screen.h"

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

// One node of an application's accessibility tree, copied out.
struct Accessible {
    std::string role;  // AT-SPI role name: "push button", "text", "label", "alert", ...
    std::string name;
    std::string text;                         // contents of a text field
    int x = 0, y = 0, width = 0, height = 0;  // on the screen
    bool showing = false;
    bool visible = false;  // with showing, what a screen reader's review reads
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

// What a screen reader on this desktop says in English for a role of the
// tests' names ("push button"): the role's name in the desktop's
// accessibility library, which changes between its releases ("button"
// since 2.56).
std::string SpokenRole(const std::string& role);

class Desktop {
public:
    static Desktop& Get();  // started on first use
    void Stop();

    const std::string& DisplayName() const { return display_; }
    const std::string& BusAddress() const { return bus_; }

    // Starts a window manager (openbox) on the desktop for the rest of its
    // life, as a pupil's desktop has one, unless one runs already; whether
    // one runs. Programs started afterwards are framed and given the
    // keyboard focus.
    ::testing::AssertionResult StartWindowManager();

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
    // The titles of the windows, and which of them do not show, for a
    // failure's message.
    std::string ShownWindowTitles() const;
    // Whether the window manager still runs, or how it ended.
    std::string WindowManagerStory() const;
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

    // What a screen reader is told while it listens: the events of the
    // kinds given ("object:state-changed:checked", ...), from any program
    // of the desktop, in the order they arrive.
    class Events {
    public:
        explicit Events(std::vector<std::string> kinds);
        ~Events();
        Events(const Events&) = delete;
        Events& operator=(const Events&) = delete;
        struct Event {
            std::string role, name;  // of its node, once arrived
            std::string kind;        // "object:state-changed:checked"
            std::string carried;     // the text it carried, if any
            int detail = 0;          // its first number: a state's new value
        };
        // Takes what has arrived.
        std::vector<Event> Heard();

    private:
        // An event as it arrived: its node (a reference held) and what it
        // carried.
        struct Arrived {
            void* node;
            std::string kind, carried;
            int detail;
        };

        std::vector<std::string> kinds_;
        void* listener_ = nullptr;
        std::vector<Arrived> arrived_;
    };

    // What a screen reader hears announced while it lives: the new names of
    // the nodes whose name changes, with their roles.
    class Announcements {
    public:
        // Takes what has arrived; "role: name" each, where a name the event
        // did not carry is the node's name now.
        std::vector<std::string> Heard();

    private:
        Events events_{{"object:property-change:accessible-name"}};
    };

private:
    Desktop();
    ~Desktop();
    void VisitWindows(const std::function<bool(unsigned long)>& visit, bool viewableOnly = true) const;
    // Whether the window manager frames a window mapped now, within patience.
    bool FramesAWindow(std::chrono::milliseconds patience) const;
    std::string display_;
    std::string bus_;
    pid_t xvfb_ = -1;
    pid_t busDaemon_ = -1;
    std::unique_ptr<Process> windowManager_;
    void* x_ = nullptr;  // Display*
};

}  // namespace e2e
