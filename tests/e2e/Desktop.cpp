// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <atspi/atspi.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace e2e {

namespace {

Display* X(void* display) { return static_cast<Display*>(display); }

// The current environment with some variables replaced, added or (named
// without a value) removed, built
// before fork so that the child only calls exec.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string line(*entry);
        const std::string key = line.substr(0, line.find('='));
        bool replaced = false;
        for (const std::string& o : overrides)
            replaced = replaced || o.substr(0, o.find('=')) == key;
        if (!replaced)
            merged.push_back(line);
    }
    for (const std::string& o : overrides)
        if (o.find('=') != std::string::npos)
            merged.push_back(o);
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts argv[0] (looked up in PATH). The child may keep keepFd open, gets
// stderrFd as its standard error when given, and leads its own process
// group when newGroup is set, so that it can be stopped with all it starts;
// such a service (the X server, the bus) also ends if the test program
// dies without stopping it, rather than outliving it with the test log's
// pipe open, which would keep CTest waiting until its time-out.
pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& overrides, int keepFd = -1,
            int stderrFd = -1, bool newGroup = false)
{
    std::vector<std::string> environment = MergedEnvironment(overrides);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (newGroup) {
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
        }
        if (stderrFd >= 0)
            dup2(stderrFd, STDERR_FILENO);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        if (keepFd < 0)
            dup2(devNull, STDOUT_FILENO);  // the tools' chatter stays out of the test log
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd)
                close(fd);
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// Waits for a tool started for one input (xdotool) to end; one that has
// not within ten seconds is stopped and the test fails saying which.
void Finish(pid_t pid, const char* what)
{
    const bool ended = WaitFor([pid] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 10s);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        throw std::runtime_error(std::string(what) + " did not end within 10 s");
    }
}

// Reads one line that a child writes to a pipe, within a few seconds.
std::string ReadLine(int fd)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    return line;
}

void StopGroup(pid_t leader)
{
    if (leader <= 0)
        return;
    kill(-leader, SIGTERM);
    for (int i = 0; i < 200 && waitpid(leader, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(10ms);
    kill(-leader, SIGKILL);
    waitpid(leader, nullptr, WNOHANG);
}

Accessible Copy(AtspiAccessible* node, int depth)
{
    Accessible copy;
    GError* error = nullptr;
    if (gchar* role = atspi_accessible_get_role_name(node, &error)) {
        copy.role = role;
        g_free(role);
    }
    g_clear_error(&error);
    if (gchar* name = atspi_accessible_get_name(node, &error)) {
        copy.name = name;
        g_free(name);
    }
    g_clear_error(&error);
    if (AtspiText* text = atspi_accessible_get_text_iface(node)) {
        if (gchar* contents = atspi_text_get_text(text, 0, -1, &error)) {
            copy.text = contents;
            g_free(contents);
        }
        g_clear_error(&error);
        g_object_unref(text);
    }
    if (AtspiComponent* component = atspi_accessible_get_component_iface(node)) {
        if (AtspiRect* r = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error)) {
            copy.x = r->x;
            copy.y = r->y;
            copy.width = r->width;
            copy.height = r->height;
            g_free(r);
        }
        g_clear_error(&error);
        g_object_unref(component);
    }
    if (AtspiStateSet* states = atspi_accessible_get_state_set(node)) {
        copy.showing = atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
        copy.focused = atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
        copy.checked = atspi_state_set_contains(states, ATSPI_STATE_CHECKED);
        g_object_unref(states);
    }
    if (AtspiAction* actions = atspi_accessible_get_action_iface(node)) {
        const int count = atspi_action_get_n_actions(actions, &error);
        g_clear_error(&error);
        for (int i = 0; i < count; ++i)
            for (auto [get, into] : {std::pair{&atspi_action_get_action_name, &copy.actions},
                                     std::pair{&atspi_action_get_action_description, &copy.actionLabels}})
                if (gchar* name = get(actions, i, &error)) {
                    into->push_back(name);
                    g_free(name);
                } else {
                    g_clear_error(&error);
                }
        g_object_unref(actions);
    }
    const int count = depth > 12 ? 0 : atspi_accessible_get_child_count(node, &error);
    g_clear_error(&error);
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
        g_clear_error(&error);
        if (child != nullptr) {
            copy.children.push_back(Copy(child, depth + 1));
            g_object_unref(child);
        }
    }
    return copy;
}

// The running application's root node for this process id, or null; the
// caller unrefs it.
AtspiAccessible* ApplicationOf(pid_t pid)
{
    AtspiAccessible* desktop = atspi_get_desktop(0);
    GError* error = nullptr;
    AtspiAccessible* found = nullptr;
    const int count = atspi_accessible_get_child_count(desktop, &error);
    g_clear_error(&error);
    for (int i = 0; i < count && found == nullptr; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
        g_clear_error(&error);
        if (app == nullptr)
            continue;
        if (atspi_accessible_get_process_id(app, &error) == static_cast<guint>(pid)) {
            atspi_accessible_clear_cache(app);
            found = app;
        } else {
            g_object_unref(app);
        }
        g_clear_error(&error);
    }
    g_object_unref(desktop);
    return found;
}

std::string RoleAndName(AtspiAccessible* node)
{
    std::string text;
    GError* error = nullptr;
    if (gchar* role = atspi_accessible_get_role_name(node, &error)) {
        text = role;
        g_free(role);
    }
    g_clear_error(&error);
    text += '\n';
    if (gchar* name = atspi_accessible_get_name(node, &error)) {
        text += name;
        g_free(name);
    }
    g_clear_error(&error);
    return text;
}

// Depth-first search for a node by role and name; the caller unrefs it.
AtspiAccessible* FindNode(AtspiAccessible* node, const std::string& roleAndName, int depth)
{
    if (RoleAndName(node) == roleAndName)
        return static_cast<AtspiAccessible*>(g_object_ref(node));
    GError* error = nullptr;
    const int count = depth > 12 ? 0 : atspi_accessible_get_child_count(node, &error);
    g_clear_error(&error);
    AtspiAccessible* found = nullptr;
    for (int i = 0; i < count && found == nullptr; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
        g_clear_error(&error);
        if (child != nullptr) {
            found = FindNode(child, roleAndName, depth + 1);
            g_object_unref(child);
        }
    }
    return found;
}

}  // namespace

std::pair<int, std::string> Shell(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {-1, ""};
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

bool WaitFor(const std::function<bool()>& predicate, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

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
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width_ << ' ' << height_ << "\n255\n";
    for (const Rgb& p : pixels_)
        out << static_cast<char>(p.r) << static_cast<char>(p.g) << static_cast<char>(p.b);
}

int ChangedPixels(const Screenshot& before, const Screenshot& after, const Rect& area)
{
    const auto luminance = [](const Rgb& c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    constexpr double seen = 3;
    int changed = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x) {
            const double a = luminance(before.At(x, y)), b = luminance(after.At(x, y));
            changed += (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= seen ? 1 : 0;
        }
    return changed;
}

std::size_t Distance(const std::string& a, const std::string& b)
{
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
std::string ReadText(const Screenshot& shot, const Rect& line, const std::string& allowed, int height)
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
    const double background = grey(0, 0);
    const auto framed = [&](double x, double y) {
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
    close(fd);
    {
        const int width = (line.width + 2 * frame) * enlarge, height = (line.height + 2 * frame) * enlarge;
        std::ofstream out(path, std::ios::binary);
        out << "P5\n" << width << ' ' << height << "\n255\n";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.put(static_cast<char>(static_cast<int>(
                    framed((x + 0.5) / enlarge - 0.5 - frame, (y + 0.5) / enlarge - 0.5 - frame) + 0.5)));
    }
    std::string command = std::string("tesseract ") + path + " stdout -l fra --psm 7";
    if (!allowed.empty())
        command += " -c tessedit_char_whitelist=" + allowed;
    command += " 2>/dev/null";
    const std::string text = Shell(command).second;
    unlink(path);
    const auto first = text.find_first_not_of(" \n\f\r\t");
    const auto last = text.find_last_not_of(" \n\f\r\t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

const Accessible* Accessible::Find(const std::function<bool(const Accessible&)>& match) const
{
    if (match(*this))
        return this;
    for (const Accessible& child : children)
        if (const Accessible* found = child.Find(match))
            return found;
    return nullptr;
}

std::vector<const Accessible*> Accessible::FindAll(const std::function<bool(const Accessible&)>& match) const
{
    std::vector<const Accessible*> found;
    if (match(*this))
        found.push_back(this);
    for (const Accessible& child : children)
        for (const Accessible* f : child.FindAll(match))
            found.push_back(f);
    return found;
}

// ---- Desktop --------------------------------------------------------------

Desktop& Desktop::Get()
{
    static Desktop desktop;
    return desktop;
}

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
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                   screen != nullptr ? screen : "1024x768x24", "-nolisten", "tcp", "-noreset"},
                  {}, pipeFds[1], -1, true);
    close(pipeFds[1]);
    const std::string number = ReadLine(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    display_ = ":" + number;

    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    busDaemon_ = Spawn({"dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(pipeFds[1])},
                       {"DISPLAY=" + display_}, pipeFds[1], -1, true);
    close(pipeFds[1]);
    bus_ = ReadLine(pipeFds[0]);
    close(pipeFds[0]);
    if (bus_.empty())
        throw std::runtime_error("dbus-daemon did not start");

    setenv("DISPLAY", display_.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_.c_str(), 1);
    x_ = XOpenDisplay(display_.c_str());
    if (x_ == nullptr)
        throw std::runtime_error("cannot open " + display_);
    atspi_init();
    atspi_set_timeout(3000, 10000);
}

Desktop::~Desktop() { Stop(); }

void Desktop::Stop()
{
    if (x_ != nullptr) {
        atspi_exit();
        XCloseDisplay(X(x_));
        x_ = nullptr;
    }
    StopGroup(busDaemon_);
    busDaemon_ = -1;
    StopGroup(xvfb_);
    xvfb_ = -1;
    WaitFor([] { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }, 3s);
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
    const pid_t pid =
        Spawn({"xdotool", "mousemove", "--sync", std::to_string(where.x), std::to_string(where.y), "click", "1"},
              {"DISPLAY=" + display_});
    Finish(pid, "xdotool click");
}

void Desktop::DoubleClick(Point where) const
{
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
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

unsigned long Desktop::FindWindow(const std::string& title) const
{
    // A window manager puts each top-level window inside a frame window of
    // its own, so the search goes a few levels down from the root.
    Display* d = X(x_);
    std::function<unsigned long(Window, int)> search = [&](Window parentWindow, int depth) -> unsigned long {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        unsigned long found = 0;
        if (XQueryTree(d, parentWindow, &root, &parent, &children, &count) == 0)
            return 0;
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(d, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;
            if (WindowTitle(children[i]) == title)
                found = children[i];
            else if (depth < 3)
                found = search(children[i], depth + 1);
        }
        XFree(children);
        return found;
    };
    return search(DefaultRootWindow(d), 0);
}

Point Desktop::ClientOrigin(unsigned long window) const
{
    Display* d = X(x_);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y};
}

Point Desktop::ClientSize(unsigned long window) const
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(X(x_), window, &attributes);
    return {attributes.width, attributes.height};
}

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
    for (std::size_t i = 0; i + 2 <= values.size();) {
        Icon icon{static_cast<int>(values[i]), static_cast<int>(values[i + 1]), {}};
        i += 2;
        const auto size = static_cast<std::size_t>(icon.width * icon.height);
        for (std::size_t k = 0; k < size && i < values.size(); ++k, ++i)
            icon.argb.push_back(static_cast<std::uint32_t>(values[i]));
        icons.push_back(std::move(icon));
    }
    return icons;
}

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
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
}

void Desktop::MoveWindow(unsigned long window, Point topLeft) const
{
    XMoveWindow(X(x_), window, topLeft.x, topLeft.y);
    XFlush(X(x_));
}

std::optional<Accessible> Desktop::AccessibleTree(pid_t pid) const
{
    AtspiAccessible* app = ApplicationOf(pid);
    if (app == nullptr)
        return std::nullopt;
    Accessible tree = Copy(app, 0);
    g_object_unref(app);
    return tree;
}

bool Desktop::DoAction(pid_t pid, const std::string& role, const std::string& name, const std::string& action) const
{
    AtspiAccessible* app = ApplicationOf(pid);
    if (app == nullptr)
        return false;
    AtspiAccessible* node = FindNode(app, role + '\n' + name, 0);
    g_object_unref(app);
    if (node == nullptr)
        return false;
    bool done = false;
    if (AtspiAction* actions = atspi_accessible_get_action_iface(node)) {
        GError* error = nullptr;
        const int count = atspi_action_get_n_actions(actions, &error);
        g_clear_error(&error);
        for (int i = 0; i < count && !done; ++i) {
            gchar* actionName = atspi_action_get_action_name(actions, i, &error);
            g_clear_error(&error);
            if (actionName != nullptr && action == actionName)
                done = atspi_action_do_action(actions, i, &error) != FALSE;
            g_clear_error(&error);
            g_free(actionName);
        }
        g_object_unref(actions);
    }
    g_object_unref(node);
    return done;
}

// The listener runs whenever GLib's main context turns on the tests'
// thread: in Heard, and also from inside any blocking call to the
// accessibility bus (reading the tree), where libatspi delivers the events
// it meets. So it only keeps what arrived, and asks the bus nothing: a
// call made from there leaked libatspi's answer (a sanitized run found
// it). Heard asks for the roles and names afterwards.
Desktop::Announcements::Announcements()
{
    listener_ = atspi_event_listener_new(
        [](AtspiEvent* event, void* self) {
            const gchar* carried =
                G_VALUE_HOLDS_STRING(&event->any_data) ? g_value_get_string(&event->any_data) : nullptr;
            static_cast<std::vector<Arrived>*>(self)->push_back(
                {g_object_ref(event->source), carried != nullptr ? carried : ""});
            g_boxed_free(ATSPI_TYPE_EVENT, event);
        },
        &arrived_, nullptr);
    GError* error = nullptr;
    atspi_event_listener_register(static_cast<AtspiEventListener*>(listener_), "object:property-change:accessible-name",
                                  &error);
    g_clear_error(&error);
}

Desktop::Announcements::~Announcements()
{
    GError* error = nullptr;
    atspi_event_listener_deregister(static_cast<AtspiEventListener*>(listener_),
                                    "object:property-change:accessible-name", &error);
    g_clear_error(&error);
    g_object_unref(listener_);
    for (const Arrived& arrived : arrived_)
        g_object_unref(arrived.node);
}

// Each arrived event as "role: name", the new name as the event carried it
// or else as the node has it now.
std::vector<std::string> Desktop::Announcements::Heard()
{
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::vector<std::string> heard;
    for (const Arrived& arrived : std::exchange(arrived_, {})) {
        auto* node = static_cast<AtspiAccessible*>(arrived.node);
        GError* error = nullptr;
        std::string role;
        if (gchar* name = atspi_accessible_get_role_name(node, &error)) {
            role = name;
            g_free(name);
        }
        g_clear_error(&error);
        std::string name = arrived.carried;
        if (name.empty())
            if (gchar* now = atspi_accessible_get_name(node, &error)) {
                name = now;
                g_free(now);
            }
        g_clear_error(&error);
        heard.push_back(role + ": " + name);
        g_object_unref(node);
    }
    return heard;
}

// ---- Process --------------------------------------------------------------

Process::Process(const std::string& path, const std::vector<std::string>& environment, bool captureStderr,
                 const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int pipeFds[2] = {-1, -1};
    if (captureStderr && pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = Spawn(argv, environment, -1, captureStderr ? pipeFds[1] : -1);
    if (captureStderr) {
        close(pipeFds[1]);
        stderrPipe_ = pipeFds[0];
    }
}

Process::~Process()
{
    if (Running()) {
        kill(pid_, SIGTERM);
        if (!Wait(2s)) {
            kill(pid_, SIGKILL);
            Wait(2s);
        }
    }
    if (stderrPipe_ >= 0)
        close(stderrPipe_);
}

std::optional<int> Process::Wait(std::chrono::milliseconds timeout)
{
    WaitFor(
        [this] {
            if (status_)
                return true;
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                coreDumped_ = WIFSIGNALED(raw) && WCOREDUMP(raw);
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            }
            return status_.has_value();
        },
        timeout);
    return status_;
}

bool Process::Running() { return !Wait(0ms).has_value(); }

std::string Process::Stderr()
{
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while (stderrPipe_ >= 0 && (n = read(stderrPipe_, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

}  // namespace e2e
