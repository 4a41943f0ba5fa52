// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <atspi/atspi.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

namespace e2e {

namespace {

Display* X(void* display) { return static_cast<Display*>(display); }

// A window read back may be gone by the time it is asked about (a program
// ending, a tool tip closing): the read comes back empty, which the caller
// takes as it is, instead of Xlib's ending the test program.
int IgnoreVanishedWindows(Display*, XErrorEvent*) { return 0; }

}  // namespace

// ---- Desktop --------------------------------------------------------------

Desktop& Desktop::Get()
{
    // Made at the first call and shared by the whole test program. It is destroyed at exit, which
    // stops the servers.
    static Desktop desktop;
    return desktop;
}

// Starts things in the order in which they depend on each other: the X server, the session bus on
// its display, then this process's own connections to both. Each server reports through a pipe
// once it has something to connect to.
Desktop::Desktop()
{
    // Services the session bus starts are reparented here when it stops,
    // and reaped in Stop(): nothing is left behind, not even a zombie.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    // The screen's size and depth: TROMPILA_SCREEN where a test needs a
    // larger one (a window at 144 dpi).
    const char* screen = std::getenv("TROMPILA_SCREEN");
    // With -displayfd the server picks a free display number itself and writes it to the pipe, so
    // no number has to be agreed on beforehand.
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                   screen != nullptr ? screen : "1024x768x24", "-nolisten", "tcp", "-noreset"},
                  {}, pipeFds[1], -1, true);
    // Once this copy of the writing end is closed, the pipe ends if the server dies. Left open
    // here, it would keep the read below waiting for a line that cannot come.
    close(pipeFds[1]);
    const std::string number = ReadLine(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    // The number read, say 99, becomes the display name ":99".
    display_ = ":" + number;

    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    // --nofork keeps the daemon in the process started here, so that busDaemon_ is the one to stop
    // later.
    busDaemon_ = Spawn({"dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(pipeFds[1])},
                       {"DISPLAY=" + display_}, pipeFds[1], -1, true);
    close(pipeFds[1]);
    bus_ = ReadLine(pipeFds[0]);
    close(pipeFds[0]);
    if (bus_.empty())
        throw std::runtime_error("dbus-daemon did not start");

    // Set in this process too, and before the calls below, because libatspi finds its display and
    // bus through the environment.
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_.c_str(), 1);
    XSetErrorHandler(IgnoreVanishedWindows);
    x_ = XOpenDisplay(display_.c_str());
    if (x_ == nullptr)
        throw std::runtime_error("cannot open " + display_);
    atspi_init();
    // Both are in milliseconds: how long a call may take, and how long a newly started application
    // may leave calls unanswered.
    atspi_set_timeout(3000, 10000);
}

Desktop::~Desktop() { Stop(); }

// Takes things down in the reverse order: the window manager, this process's connections, the bus,
// and the X server last. The connections must close while their servers still run.
void Desktop::Stop()
{
    windowManager_.reset();
    if (x_ != nullptr) {
        atspi_exit();
        XCloseDisplay(X(x_));
        // Null marks the connection as closed, so a second call, such as the destructor's after an
        // explicit Stop, passes over this part.
        x_ = nullptr;
    }
    StopGroup(busDaemon_);
    busDaemon_ = -1;
    StopGroup(xvfb_);
    xvfb_ = -1;
    // Each try reaps one ended child at most, and ECHILD says that none is left. This takes the
    // exit status of any child of the process, so it has to come after the steps that stop
    // particular ones. It gives up after three seconds.
    WaitFor([] { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }, 3s);
}

::testing::AssertionResult Desktop::StartWindowManager()
{
    // Only the first call starts openbox. Later ones go straight to the check that it still runs.
    if (!windowManager_) {
        windowManager_ = std::make_unique<Process>("openbox", std::vector<std::string>{"DISPLAY=" + display_});
        // Window 0 stands for the root window, where a window manager announces itself. The
        // property holds a window, not a number, but CardinalProperty takes any type of format 32.
        if (!WaitFor([&] { return !CardinalProperty(0, "_NET_SUPPORTING_WM_CHECK").empty(); }))
            return ::testing::AssertionFailure() << "openbox did not start";
        // openbox says it is there early in its start: a window mapped
        // before it has entered its loop can stay unmanaged and never show.
        // It has started once it frames a window of the desktop's own; a
        // probe it has not framed within a second is made anew.
        constexpr int probes = 10;
        // Counts the probes that failed. If the third is framed, probe is 2 and the message says
        // 3; it reaches 10 only when all have failed.
        int probe = 0;
        while (probe < probes && !FramesAWindow(1s))
            ++probe;
        if (probe == probes)
            return ::testing::AssertionFailure() << "openbox framed no window";
        if (probe > 0)
            std::fprintf(stderr, "openbox framed only probe %d\n", probe + 1);
    }
    if (!windowManager_->Running())
        return ::testing::AssertionFailure() << "openbox ended with status " << windowManager_->Wait(0ms).value_or(-1);
    return ::testing::AssertionSuccess();
}

bool Desktop::FramesAWindow(std::chrono::milliseconds patience) const
{
    Display* d = X(x_);
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
    XStoreName(d, probe, "window manager probe");
    XMapWindow(d, probe);
    XFlush(d);
    // The window manager sets this property on a window it frames, with four values: the widths of
    // the left, right, top and bottom borders. Until then the read comes back empty.
    const bool framed = WaitFor([&] { return CardinalProperty(probe, "_NET_FRAME_EXTENTS").size() == 4; }, patience);
    // The probe goes whether it was framed or not, so that none stays on the screen for a later
    // capture. Xlib only queues the request, and the flush sends it.
    XDestroyWindow(d, probe);
    XFlush(d);
    return framed;
}

Screenshot Desktop::Capture() const
{
    Display* d = X(x_);
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attributes{};
    XGetWindowAttributes(d, root, &attributes);
    XImage* image = XGetImage(d, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(attributes.width * attributes.height));
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            // Takes the pixel as 0xRRGGBB, so 0x336699 gives 51, 102, 153. This needs a screen of
            // depth 24, which a size given in TROMPILA_SCREEN must keep. The pixels are stored row
            // by row.
            const unsigned long p = XGetPixel(image, x, y);
            pixels.push_back({static_cast<int>((p >> 16U) & 0xFFU), static_cast<int>((p >> 8U) & 0xFFU),
                              static_cast<int>(p & 0xFFU)});
        }
    XDestroyImage(image);
    return Screenshot(attributes.width, attributes.height, std::move(pixels));
}

Screenshot Desktop::Settled(const Rect& area) const
{
    Screenshot shot = Capture();
    // Compares captures at least 100 ms apart until two in a row are alike within the area;
    // changes elsewhere do not count. If the area is still moving after five seconds, the last
    // capture is returned all the same.
    WaitFor(
        [&] {
            std::this_thread::sleep_for(100ms);
            Screenshot next = Capture();
            const bool alike = ChangedPixels(shot, next, area) == 0;
            shot = std::move(next);
            return alike;
        },
        5s);
    return shot;
}

int Desktop::ChangesFrom(const Screenshot& before, const Rect& area, int least) const
{
    int changed = 0;
    // The count is stored within the condition, so the last one is returned even when the wait
    // runs out. The caller has to compare it with least itself.
    WaitFor([&] { return (changed = ChangedPixels(before, Capture(), area)) >= least; }, 5s);
    return changed;
}

void Desktop::MoveMouse(Point where) const
{
    const pid_t pid = Spawn({"xdotool", "mousemove", "--sync", std::to_string(where.x), std::to_string(where.y)},
                            {"DISPLAY=" + display_});
    Finish(pid, "xdotool mousemove");
}

void Desktop::Click(Point where) const
{
    // One xdotool command does both steps, and --sync holds the click back until the pointer has
    // moved.
    const pid_t pid =
        Spawn({"xdotool", "mousemove", "--sync", std::to_string(where.x), std::to_string(where.y), "click", "1"},
              {"DISPLAY=" + display_});
    Finish(pid, "xdotool click");
}

void Desktop::DoubleClick(Point where) const
{
    // The two clicks come 60 ms apart, which has to stay below the toolkit's double-click time to
    // count as one double click.
    const pid_t pid = Spawn({"xdotool", "mousemove", "--sync", std::to_string(where.x), std::to_string(where.y),
                             "click", "--repeat", "2", "--delay", "60", "1"},
                            {"DISPLAY=" + display_});
    Finish(pid, "xdotool click --repeat 2");
}

void Desktop::Keys(const std::vector<std::string>& keys) const
{
    std::vector<std::string> command{"xdotool", "key", "--delay", "40"};
    command.insert(command.end(), keys.begin(), keys.end());
    const pid_t pid = Spawn(command, {"DISPLAY=" + display_});
    Finish(pid, "xdotool key");
}

std::string Desktop::WindowTitle(unsigned long window) const
{
    Display* d = X(x_);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length is counted in units of four bytes, so up to 4096 bytes of the title are read. A
    // window without this property, or with one of another type, has an empty title.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

// A window manager puts each top-level window inside a frame window of its
// own, so the walk goes a few levels down from the root, through the
// windows that show (or all of them); it stops where visit says so.
void Desktop::VisitWindows(const std::function<bool(unsigned long)>& visit, bool viewableOnly) const
{
    // The root's children are visited at depth 0 and the last descent is to depth 3, so windows up
    // to four levels below the root are reached.
    constexpr int deepest = 3;
    Display* d = X(x_);
    std::function<bool(Window, int)> walk = [&](Window parentWindow, int depth) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        bool done = false;
        // Zero means that the window is gone. Returning false lets the walk go on with its
        // siblings.
        if (XQueryTree(d, parentWindow, &root, &parent, &children, &count) == 0)
            return false;
        for (unsigned int i = 0; i < count && !done; ++i) {
            XWindowAttributes attributes{};
            // A window that has vanished is skipped with all below it. So is one that does not
            // show when only viewable ones are wanted, since nothing inside it can show either.
            if (XGetWindowAttributes(d, children[i], &attributes) == 0 ||
                (viewableOnly && attributes.map_state != IsViewable))
                continue;
            // A window is visited before its children. Once visit returns true, done ends the loop
            // at every level, and each level still frees its list of children.
            done = visit(children[i]) || (depth < deepest && walk(children[i], depth + 1));
        }
        XFree(children);
        return done;
    };
    walk(DefaultRootWindow(d), 0);
}

// Gives the first window of exactly this title in the order of the walk, or 0, which is no
// window's id in X.
unsigned long Desktop::FindWindow(const std::string& title) const
{
    unsigned long found = 0;
    VisitWindows([&](unsigned long window) {
        if (WindowTitle(window) == title)
            found = window;
        return found != 0;
    });
    return found;
}

std::string Desktop::WindowManagerStory() const
{
    if (!windowManager_)
        return "none was started";
    return windowManager_->Running() ? "openbox runs" : "openbox: " + windowManager_->Story();
}

std::string Desktop::ShownWindowTitles() const
{
    std::string titles;
    VisitWindows(
        [&](unsigned long window) {
            XWindowAttributes attributes{};
            XGetWindowAttributes(X(x_), window, &attributes);
            // Windows without a title are left out. The result reads like "A", "B" (unmapped).
            if (const std::string title = WindowTitle(window); !title.empty())
                titles += (titles.empty() ? "\"" : ", \"") + title + "\"" +
                          (attributes.map_state == IsViewable     ? ""
                           : attributes.map_state == IsUnviewable ? " (mapped, under an unmapped window)"
                                                                  : " (unmapped)");
            // Returning false keeps the walk going through all the windows, and the false below
            // takes in the unmapped ones too.
            return false;
        },
        false);
    return titles.empty() ? "none" : titles;
}

Point Desktop::ClientOrigin(unsigned long window) const
{
    Display* d = X(x_);
    int x = 0, y = 0;
    Window child = 0;
    // Translates the window's own corner to the root. The position among its attributes would be
    // relative to its parent, which is the frame when a window manager runs.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y};
}

Point Desktop::ClientSize(unsigned long window) const
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(X(x_), window, &attributes);
    return {attributes.width, attributes.height};
}

// Reads a property of format 32 and of any type as a list of numbers; window 0 means the root. A
// missing property, one of another format and a vanished window all give an empty list.
std::vector<long> Desktop::CardinalProperty(unsigned long window, const std::string& name) const
{
    Display* d = X(x_);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(d, window != 0 ? window : DefaultRootWindow(d), XInternAtom(d, name.c_str(), False), 0,
                           1 << 20, False, AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Format-32 properties come back as longs, one value each.
        if (format == 32)
            values.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
        XFree(data);
    }
    return values;
}

std::vector<std::string> Desktop::StringsProperty(unsigned long window, const std::string& name) const
{
    Display* d = X(x_);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> strings;
    if (XGetWindowProperty(d, window, XInternAtom(d, name.c_str(), False), 0, 1 << 16, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 8) {
            const std::string all(reinterpret_cast<const char*>(data), count);
            for (std::size_t start = 0; start < all.size();) {
                // Where no further zero byte is found, the string runs to the end. "ab\0cd\0"
                // gives "ab" and "cd": after the second, start is 6, the size, so the closing zero
                // adds no empty string.
                const std::size_t end = std::min(all.find('\0', start), all.size());
                strings.push_back(all.substr(start, end - start));
                start = end + 1;
            }
        }
        XFree(data);
    }
    return strings;
}

std::vector<Desktop::Icon> Desktop::WindowIcons(unsigned long window) const
{
    const std::vector<long> values = CardinalProperty(window, "_NET_WM_ICON");
    std::vector<Icon> icons;
    // The icons follow one another, each as width, height and then its pixels. The values 2, 1, p,
    // q, 1, 1, r give a 2 by 1 icon with p and q, and a 1 by 1 icon with r.
    for (std::size_t i = 0; i + 2 <= values.size();) {
        Icon icon{static_cast<int>(values[i]), static_cast<int>(values[i + 1]), {}};
        i += 2;
        const auto size = static_cast<std::size_t>(icon.width * icon.height);
        // Also stops at the end of the values, so a property that was cut short gives an icon with
        // fewer pixels than its size says.
        for (std::size_t k = 0; k < size && i < values.size(); ++k, ++i)
            icon.argb.push_back(static_cast<std::uint32_t>(values[i]));
        icons.push_back(std::move(icon));
    }
    return icons;
}

// Asks the program to close its window, as a window manager does for the close button. The program
// decides what follows, unlike with XDestroyWindow.
void Desktop::SendDeleteWindow(unsigned long window) const
{
    Display* d = X(x_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask, the server delivers the message to the client that made the window.
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
}

void Desktop::MoveWindow(unsigned long window, Point topLeft) const
{
    XMoveWindow(X(x_), window, topLeft.x, topLeft.y);
    // The move is only queued until the flush, and nothing here waits for it to take effect.
    XFlush(X(x_));
}

}  // namespace e2e
