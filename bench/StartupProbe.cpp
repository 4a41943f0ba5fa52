// SPDX-License-Identifier: GPL-3.0-or-later
// startup_probe PROGRAM [ARGUMENT...]: starts PROGRAM (for instance wine
// with a Windows program file) on $DISPLAY and prints, on one line,
// the milliseconds from exec until the X server maps its first top-level
// window, and the program's resident memory in kilobytes half a second
// later, once the window is shown and painted. Then it ends the program.
// Everything is seen from outside the process.
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double milliseconds = -1;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (milliseconds < 0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                milliseconds =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        if (milliseconds < 0 && poll(&connection, 1, 10000) <= 0) {
            std::fprintf(stderr, "startup_probe: no window mapped within 10 s\n");
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return 1;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long resident = ResidentKilobytes(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::printf("%.1f %ld\n", milliseconds, resident);
    XCloseDisplay(display);
    return 0;
}
