// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Orca.h"

#include "e2e/Desktop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>
#include <thread>

namespace e2e {

namespace {

// The files of the speech server's and Orca's settings.
const std::filesystem::path files = ORCA_FILES;

// The silence that ends an utterance's wait starts again at each new one; the longest wait bounds
// a whole call of Said.
constexpr auto quietFor = std::chrono::milliseconds(600);
constexpr auto longestWait = std::chrono::seconds(15);

// Whether text is one group in braces or brackets, nested as may be, with
// nothing after it but spaces: the settings Orca logs after an utterance.
bool OneGroup(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty() || (text.front() != '{' && text.front() != '['))
        return false;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        depth += (text[i] == '{' || text[i] == '[') - (text[i] == '}' || text[i] == ']');
        if (depth == 0)
            return i + 1 == text.size();
    }
    return false;
}

}  // namespace

// The text is not escaped: it ends at the last quote that only the voice's
// settings follow.
std::optional<std::string> Utterance(const std::string& line)
{
    static const std::string mark = "SPEECH OUTPUT: '";
    const auto start = line.find(mark);
    if (start == std::string::npos)
        return std::nullopt;
    const std::size_t from = start + mark.size();
    for (std::size_t end = line.rfind('\''); end != std::string::npos && end >= from;
         end = end == 0 ? std::string::npos : line.rfind('\'', end - 1)) {
        const std::string_view rest = std::string_view(line).substr(end + 1);
        if (rest.find_first_not_of(' ') != std::string_view::npos && !OneGroup(rest))
            continue;
        std::string said = line.substr(from, end - from);
        while (!said.empty() && said.back() == ' ')
            said.pop_back();
        return said;
    }
    return std::nullopt;
}

namespace {

// A command's output goes to a file: the speech server talks a lot, and a
// pipe left unread would stop it.
std::unique_ptr<Process> Start(const std::vector<std::string>& environment, const std::vector<std::string>& command,
                               const std::filesystem::path& output)
{
    // exec puts the command in the shell's place, so the Process holds the command itself and not
    // a shell waiting for it. Each word goes between single quotes, so it must contain none.
    std::string line = "exec";
    for (const std::string& word : command)
        line += " '" + word + "'";
    line += " >'" + output.string() + "' 2>&1";
    return std::make_unique<Process>("/bin/sh", environment, false, std::vector<std::string>{"-c", line});
}

// At most the last 2000 bytes; a file that can't be opened gives an empty text.
std::string Tail(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr std::size_t shown = 2000;
    return text.size() > shown ? text.substr(text.size() - shown) : text;
}

}  // namespace

Orca::Orca(const std::vector<std::string>& given)
{
    // Orca reads the desktop's windows: it needs the desktop, and a window
    // manager to give them the keyboard.
    if (const auto framed = Desktop::Get().StartWindowManager(); !framed) {
        ADD_FAILURE() << framed.message();
        return;
    }
    folder_ = std::make_unique<TemporaryFolder>("orca");
    if (!folder_->Made())
        return;
    const std::filesystem::path& folder = folder_->Path();
    const std::filesystem::path home = folder / "home", runtime = folder / "run";
    const std::filesystem::path speechSettings = home / ".config" / "speech-dispatcher";
    std::filesystem::create_directories(speechSettings);
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::filesystem::copy_file(files / "asoundrc", home / ".asoundrc");
    std::filesystem::copy_file(files / "speechd.conf", speechSettings / "speechd.conf");
    const std::string log = (folder / "orca.log").string();
    // Orca reads in English under C.UTF-8; the program's names stay French.
    // It starts its speech server itself, as on a desktop, from the user's
    // settings, and starts it again should it end: Debian 12's (0.11) may
    // crash as speech is cancelled, and Orca then speaks on through a new
    // one. Nothing of the test's own environment chooses another server.
    std::vector<std::string> environment{"HOME=" + home.string(),
                                         "LANG=C.UTF-8",
                                         "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                         "XDG_CACHE_HOME=" + (home / ".cache").string(),
                                         "XDG_RUNTIME_DIR=" + runtime.string(),
                                         "SPEECHD_ADDRESS=unix_socket:" +
                                             (runtime / "speech-dispatcher" / "speechd.sock").string(),
                                         "SPEECHD_CMD",
                                         "SPEECHD_SOCKET",
                                         "SPEECHD_PORT"};
    environment.insert(environment.end(), given.begin(), given.end());
    // Orca will not start while any process of the user's is named orca,
    // on any desktop: this one runs where it sees only its own processes
    // (a namespace of its own, which ends with it), so that a user's own
    // Orca or another run's never stands in its way.
    std::vector<std::string> command{"unshare", "--pid", "--fork", "--kill-child", "--mount-proc"};
    if (geteuid() != 0)
        command.insert(command.begin() + 1, "--map-current-user");
    command.insert(command.end(), {"/usr/bin/python3", (files / "line-by-line.py").string(), "-u",
                                   (folder / "settings").string(), "--debug-file", log});
    orca_ = Start(environment, command, folder / "orca.out");
    if (!WaitFor([&] { return std::filesystem::exists(log); })) {
        ADD_FAILURE() << "Orca wrote no log; it printed:\n" << Tail(folder / "orca.out");
        return;
    }
    log_.open(log);
    std::vector<std::string> said;
    WaitFor(
        [&] {
            const std::vector<std::string> now = ReadLog();
            said.insert(said.end(), now.begin(), now.end());
            return Heard(said, "Screen reader on");
        },
        30s);
    started_ = Heard(said, "Screen reader on");
    if (!started_)
        ADD_FAILURE() << "Orca never said \"Screen reader on\"" << (orca_->Running() ? "" : " (it has ended)")
                      << "; it printed:\n"
                      << Tail(folder / "orca.out");
}

// (the folder goes last, once Orca and its speech server, in Orca's
// namespace, have ended)
Orca::~Orca() { orca_.reset(); }

std::vector<std::filesystem::path> Orca::Logs() const
{
    if (!folder_)
        return {};
    return {folder_->Path() / "orca.log", folder_->Path() / "orca.out",
            folder_->Path() / "home" / ".cache" / "speech-dispatcher" / "log" / "speech-dispatcher.log"};
}

std::vector<std::string> Orca::ReadLog()
{
    std::vector<std::string> said;
    if (!log_.is_open())
        return said;
    std::string chunk;
    char buffer[4096];
    // The last read left the stream at its end with its error flags set; until they are cleared,
    // no read would see what Orca has added since.
    log_.clear();
    // A short last block makes read fail but still counts: 5000 new bytes come as 4096, then 904.
    while (log_.read(buffer, sizeof buffer) || log_.gcount() > 0)
        chunk.append(buffer, static_cast<std::size_t>(log_.gcount()));
    log_.clear();
    // A line caught half written stays in partial_ until a later read brings its newline, so no
    // utterance is cut in two.
    partial_ += chunk;
    std::size_t end = 0;
    while ((end = partial_.find('\n')) != std::string::npos) {
        if (const auto utterance = Utterance(partial_.substr(0, end)))
            said.push_back(*utterance);
        partial_.erase(0, end + 1);
    }
    return said;
}

std::vector<std::string> Orca::Said(const std::string& until)
{
    return Said([&](const std::vector<std::string>& said) { return until.empty() || Heard(said, until); });
}

std::vector<std::string> Orca::Said(const std::function<bool(const std::vector<std::string>&)>& until)
{
    std::vector<std::string> said;
    const auto deadline = std::chrono::steady_clock::now() + longestWait;
    auto lastWord = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline &&
           (std::chrono::steady_clock::now() - lastWord < quietFor || !until(said))) {
        const std::vector<std::string> now = ReadLog();
        if (!now.empty()) {
            said.insert(said.end(), now.begin(), now.end());
            history_.insert(history_.end(), now.begin(), now.end());
            lastWord = std::chrono::steady_clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return said;
}

// Tab and space pressed together are kept as "[Tab space]", the brackets telling keys from
// utterances. The size is compared with 1 because the opening bracket is already there.
void Orca::Pressed(const std::vector<std::string>& keys)
{
    std::string pressed = "[";
    for (const std::string& key : keys)
        pressed += (pressed.size() > 1 ? " " : "") + key;
    history_.push_back(pressed + "]");
}

// Compares whole utterances, less one final full stop on either side: "Rouge." matches "Rouge",
// but "Rouge, blanc" does not.
bool Heard(const std::vector<std::string>& said, const std::string& text)
{
    const auto bare = [](std::string words) {
        if (!words.empty() && words.back() == '.')
            words.pop_back();
        return words;
    };
    return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return bare(s) == bare(text); });
}

}  // namespace e2e
