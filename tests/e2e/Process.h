// SPDX-License-Identifier: GPL-3.0-or-later
// Processes for end-to-end tests: tools and programs started from the test,
// command lines run through the shell, and bounded waits.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// Polls until the predicate holds or the time is up; says which.
bool WaitFor(const std::function<bool()>& predicate, std::chrono::milliseconds timeout = 10s);

// Runs a command line through the shell: its exit status (-1 where it could
// not run or did not exit) and what it printed on its standard output.
std::pair<int, std::string> Shell(const std::string& command);

// Starts argv[0] (looked up in PATH) with this process's environment, each
// "NAME=value" of overrides set and each bare "NAME" removed. The child
// may keep keepFd open, gets stderrFd as its standard error when given,
// and leads its own process group when newGroup is set, so that it can be
// stopped with all it starts; such a service (the X server, the bus) also
// ends if the test program dies without stopping it, rather than outliving
// it with the test log's pipe open, which would keep CTest waiting until
// its time-out.
pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& overrides, int keepFd = -1,
            int stderrFd = -1, bool newGroup = false);
// Waits for a tool started for one input (xdotool) to end; one that has
// not within ten seconds is stopped and the test fails saying which.
void Finish(pid_t pid, const char* what);
// Reads one line that a child writes to a pipe, within a few seconds.
std::string ReadLine(int fd);
// Stops a process group started with newGroup, its leader reaped.
void StopGroup(pid_t leader);

// A program started on the desktop, killed if still running when destroyed.
// Its environment is this process's with each "NAME=value" set and each
// bare "NAME" removed.
class Process {
public:
    // captureStderr: its standard error is read back with Stderr() once it
    // has ended; else it is kept in a file, of which Story() tells the end.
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
    // For a failure's message: whether it still runs, or how it ended, and
    // the last lines of its standard error.
    std::string Story();

private:
    std::string Waits() const;

    pid_t pid_ = -1;
    int stderrPipe_ = -1;
    std::string stderrFile_;
    std::optional<int> status_;
    bool coreDumped_ = false;
};

// A folder of the test's own under the system's temporary folder, named
// after what it holds ("/tmp/trompila-orca-…"), removed with all it holds;
// empty where none could be made, which the test is told.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& purpose);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace e2e
