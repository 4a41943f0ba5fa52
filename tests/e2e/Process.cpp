// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program. It is a list of "NAME=value" strings closed by a
// null pointer, which is where the loop in MergedEnvironment stops.
extern char** environ;

namespace e2e {

namespace {

// The current environment with some variables replaced, added or (named
// without a value) removed, built
// before fork so that the child only calls exec.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides)
{
    // With A=0, B=2 and C=3 in the environment and the overrides "A=1" and "B", the first loop
    // keeps only C=3 and the second adds A=1; B is gone because it has no equals sign.
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string line(*entry);
        const std::string key = line.substr(0, line.find('='));
        bool replaced = false;
        // Whole names are compared, so "DISPLAY=:5" does not touch a variable called DISPLAY_X.
        // For a bare name find gives npos and substr takes all of it.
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

// Builds the null-terminated array that exec expects. The pointers lead into the strings' own
// buffers, so the vector passed in must stay alive and unchanged for as long as they are used.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& overrides, int keepFd, int stderrFd,
            bool newGroup)
{
    std::vector<std::string> environment = MergedEnvironment(overrides);
    // argv was taken by value, so these pointers lead into this call's own copy, which the child
    // still has at exec.
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (newGroup) {
            // The child becomes leader of a group whose number is its own pid, which is why
            // StopGroup can signal the negative pid.
            setpgid(0, 0);
            // The setting survives exec. The kernel sends the signal when the thread that forked
            // ends, so a service must be spawned from a thread that lives as long as it is needed.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
        }
        // This must come before the closing loop, which closes the original descriptor; its
        // duplicate as standard error stays open.
        if (stderrFd >= 0)
            dup2(stderrFd, STDERR_FILENO);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        if (keepFd < 0)
            dup2(devNull, STDOUT_FILENO);  // the tools' chatter stays out of the test log
        // Inherited descriptors such as pipe ends opened for other children would otherwise stay
        // open here, and their readers would never see an end of file.
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd)
                close(fd);
        execvpe(args[0], args.data(), envp.data());
        // Reached only when exec failed; 127 is the shell's status for a command not found. _exit
        // skips the exit handlers and buffered output copied from the test program.
        _exit(127);
    }
    return pid;
}

// The wait polls with WNOHANG, since a blocking waitpid could not be bounded. After SIGKILL the
// blocking call is short, and it reaps the child so that no zombie remains. The tool's exit status
// is not looked at.
void Finish(pid_t pid, const char* what)
{
    const bool ended = WaitFor([pid] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 10s);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        throw std::runtime_error(std::string(what) + " did not end within 10 s");
    }
}

std::string ReadLine(int fd)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        // Waiting in slices of 100 ms lets the loop look at its deadline even when the child
        // writes nothing.
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        // One byte is read at a time so that nothing after the newline is taken from the pipe. End
        // of file or an error also ends the line, and the caller gets what came so far, without
        // the newline.
        if (read(fd, &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    return line;
}

void StopGroup(pid_t leader)
{
    // A leader of 0 would make kill signal the test's own group, and -1, which marks a process
    // never started, would turn into pid 1.
    if (leader <= 0)
        return;
    kill(-leader, SIGTERM);
    // Two seconds at most, 200 times 10 ms. waitpid gives 0 only while the leader still runs, so
    // its end, or an error, stops the loop.
    for (int i = 0; i < 200 && waitpid(leader, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(10ms);
    // Sent even when the leader has ended, for members of the group that outlived SIGTERM.
    kill(-leader, SIGKILL);
    waitpid(leader, nullptr, WNOHANG);
}

std::pair<int, std::string> Shell(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {-1, ""};
    char buffer[4096];
    // The output is read to its end before pclose, since a command that fills the pipe would
    // otherwise be stuck or lose its reader.
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

bool WaitFor(const std::function<bool()>& predicate, std::chrono::milliseconds timeout)
{
    // The predicate is tried before the clock is looked at, so a timeout of zero still tests it
    // once; Process::Wait(0ms) relies on that. The steady clock is not moved by changes of the
    // system time.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

Process::Process(const std::string& path, const std::vector<std::string>& environment, bool captureStderr,
                 const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The second entry is the child's standard error in both modes: the write end of a pipe, or
    // the temporary file. If the file cannot be made it stays -1 and the child keeps the test's
    // own standard error.
    int pipeFds[2] = {-1, -1};
    if (captureStderr && pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    if (!captureStderr) {
        char name[] = "/tmp/trompila-e2e-stderr-XXXXXX";
        pipeFds[1] = mkstemp(name);
        if (pipeFds[1] >= 0)
            stderrFile_ = name;
    }
    pid_ = Spawn(argv, environment, -1, pipeFds[1]);
    // The child has its own copy by now. If this one stayed open, a read of the pipe would never
    // come to an end of file.
    if (pipeFds[1] >= 0)
        close(pipeFds[1]);
    if (captureStderr)
        stderrPipe_ = pipeFds[0];
}

Process::~Process()
{
    // Running also reaps a process that has already ended, so no signal goes to a pid that may
    // have been reused. SIGTERM gets two seconds before SIGKILL.
    if (Running()) {
        kill(pid_, SIGTERM);
        if (!Wait(2s)) {
            kill(pid_, SIGKILL);
            Wait(2s);
        }
    }
    if (stderrPipe_ >= 0)
        close(stderrPipe_);
    if (!stderrFile_.empty())
        unlink(stderrFile_.c_str());
}

std::optional<int> Process::Wait(std::chrono::milliseconds timeout)
{
    WaitFor(
        [this] {
            // A process can be reaped only once, so the status is kept and later calls answer from
            // it without asking the kernel again.
            if (status_)
                return true;
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                coreDumped_ = WIFSIGNALED(raw) && WCOREDUMP(raw);
                // Signal 11, for instance, is reported as 139.
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            }
            return status_.has_value();
        },
        timeout);
    return status_;
}

bool Process::Running() { return !Wait(0ms).has_value(); }

std::string Process::Story()
{
    constexpr std::size_t tailBytes = 2000;
    std::string story;
    if (const auto status = Wait(0ms); !status) {
        story = "it still runs (" + Waits() + ")";
        // where a debugger is at hand, its threads' stacks
        const auto [traced, stacks] = Shell("command -v gdb >/dev/null && timeout 30 gdb -p " + std::to_string(pid_) +
                                            " -batch -ex 'thread apply all bt 12' 2>/dev/null | grep '^#\\|^Thread'");
        // The pipeline's status is that of grep, 0 only when stack lines were found; without a
        // debugger the story simply goes on without them.
        if (traced == 0 && !stacks.empty())
            story += "; its threads' stacks:\n" + stacks;
    } else if (*status > 128)
        story = "it was ended by signal " + std::to_string(*status - 128) + (coreDumped_ ? " (core dumped)" : "");
    else
        story = "it ended with status " + std::to_string(*status);
    std::ifstream file(stderrFile_);
    const std::string output((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    story += output.empty() ? "; it printed nothing on its standard error"
                            : "; the end of its standard error:\n" +
                                  output.substr(output.size() > tailBytes ? output.size() - tailBytes : 0);
    return story;
}

// Where each of its threads waits, as the kernel says: a poll on a socket, a
// lock, or running.
std::string Process::Waits() const
{
    std::string waits;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
    // With an error code, a process whose folder cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream name(task.path() / "comm"), channel(task.path() / "wchan");
        std::string thread, wait;
        std::getline(name, thread);
        std::getline(channel, wait);
        // The kernel writes "0" in wchan for a thread that is not blocked.
        waits += (waits.empty() ? "" : ", ") + thread + ": " + (wait == "0" || wait.empty() ? "running" : wait);
    }
    return waits.empty() ? "its threads unread" : "its threads wait in " + waits;
}

std::string Process::Stderr()
{
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    // read blocks until each holder of the write end has closed it, so a call while the program
    // still runs waits for it. Without a captured pipe the loop is skipped and the text is empty.
    while (stderrPipe_ >= 0 && (n = read(stderrPipe_, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

TemporaryFolder::TemporaryFolder(const std::string& purpose)
{
    std::string pattern = (std::filesystem::temp_directory_path() / ("trompila-" + purpose + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so the pattern then holds the real name. On failure path_
    // stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
    else
        ADD_FAILURE() << "no folder for the " << purpose;
}

TemporaryFolder::~TemporaryFolder()
{
    // Errors of the removal go into this code, because an exception must not leave a destructor.
    std::error_code ignored;
    if (Made())
        std::filesystem::remove_all(path_, ignored);
}

}  // namespace e2e
