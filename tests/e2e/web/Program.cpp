// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/web/Program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace e2e {
namespace {

// How long a loaded machine may take to start the browser and show the
// page, and to answer one question about it.
constexpr std::chrono::seconds windowPatience{30}, answerPatience{20};

// An empty spot of the window, from the page's top left corner: under the
// cells, left of Contrôler's row's end.
constexpr Point emptySpot{300, 250};

// Splits at every tab and keeps empty fields, so the columns stay in place: "a<TAB><TAB>b" gives
// "a", "" and "b", and an empty line gives one empty field. Callers check the count before they
// index.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// What the page's live region has said, as the probe heard it.
class Told : public ProgramUnderTest::Listener {
public:
    explicit Told(const PageProgram& page) : page_(page) { page_.Ask("heard"); }
    std::vector<std::string> Heard() override { return page_.Ask("heard"); }

private:
    // Held by reference, not owned: the page must outlive its listener.
    const PageProgram& page_;
};

}  // namespace

// The constructor reports trouble as a test failure, not an exception, so the caller has to ask
// Started() before using the program.
std::unique_ptr<ProgramUnderTest> StartProgram() { return std::make_unique<PageProgram>(); }

// Each step needs the one before it: the desktop's window manager, the pipes, the probe that opens
// them, then the window. A step that fails returns early, and started_ is set only at the very
// end.
PageProgram::PageProgram()
{
    desktop_ = &Desktop::Get();
    if (const auto framed = desktop_->StartWindowManager(); !framed) {
        ADD_FAILURE() << framed.message();
        return;
    }
    folder_ = std::make_unique<TemporaryFolder>("probe");
    if (!folder_->Made())
        return;
    const std::string in = folder_->Path() / "commands", out = folder_->Path() / "answers";
    // Opened for reading and writing, so that neither end waits for the
    // probe to open the other.
    if (mkfifo(in.c_str(), 0600) != 0 || mkfifo(out.c_str(), 0600) != 0 ||
        (commands_ = open(in.c_str(), O_RDWR | O_CLOEXEC)) < 0 ||
        (answers_ = open(out.c_str(), O_RDWR | O_CLOEXEC)) < 0) {
        ADD_FAILURE() << "no pipes for the probe in " << folder_->Path();
        return;
    }
    process_ = std::make_unique<Process>("node",
                                         std::vector<std::string>{
                                             "DISPLAY=" + desktop_->DisplayName(),
                                             "DBUS_SESSION_BUS_ADDRESS=" + desktop_->BusAddress(),
                                             "TROMPILA_PAGE=" TROMPILA_PAGE_FILE,
                                             "TROMPILA_PROBE_IN=" + in,
                                             "TROMPILA_PROBE_OUT=" + out,
                                         },
                                         false, std::vector<std::string>{PAGE_PROBE});
    // The page is ready once a screen reader finds Quitter on it.
    if (!WindowShownAndSettled(windowPatience))
        return;
    if (!WaitFor([&] { return FindNode("button", facts::captions::quit).has_value(); }, answerPatience)) {
        ADD_FAILURE() << "the page never showed Quitter to a screen reader: " << process_->Story();
        return;
    }
    started_ = true;
}

PageProgram::~PageProgram()
{
    // The process goes first, while its pipes are still open here. A descriptor is still -1 if the
    // constructor returned before opening it.
    process_.reset();
    for (const int fd : {commands_, answers_})
        if (fd >= 0)
            close(fd);
}

// One command is one line, so it must hold no line break itself. An empty result can mean a probe
// that is not running, which is passed over silently, or a failed write, which fails the test.
std::vector<std::string> PageProgram::Ask(const std::string& command) const
{
    if (commands_ < 0 || !process_ || !process_->Running())
        return {};
    const std::string line = command + "\n";
    if (write(commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        ADD_FAILURE() << "the probe took no command";
        return {};
    }
    // Lines until an empty one.
    std::vector<std::string> lines;
    // Kept across reads, since a line may arrive in pieces: "but" and then "ton\n" still make
    // "button".
    std::string current;
    // One deadline for the whole answer, not for each line.
    const auto deadline = std::chrono::steady_clock::now() + answerPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{answers_, POLLIN, 0};
        // A wait of 100 ms without data, or an interrupted one, only goes round again to look at
        // the deadline. This process also holds the pipe's writing end, so a probe that dies gives
        // silence, not an end of file.
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(answers_, buffer, sizeof buffer);
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                current += buffer[i];
                continue;
            }
            // Whatever follows the empty line in the buffer is dropped, so the probe must send
            // nothing until the next command.
            if (current.empty())
                return lines;
            lines.push_back(current);
            current.clear();
        }
    }
    ADD_FAILURE() << "the probe did not answer \"" << command << "\" within " << answerPatience.count()
                  << " s: " << process_->Story();
    return lines;
}

// Adds the page's offset within the client area: a client corner at 100,50 and
// "offset<TAB>0<TAB>80" give 100,130. A malformed line fails the test and gives the client corner
// instead.
Point PageProgram::Origin(const std::string& offsetLine) const
{
    const std::vector<std::string> offset = Fields(offsetLine);
    const Point client = desktop_->ClientOrigin(window_);
    if (offset.size() != 3 || offset[0] != "offset") {
        ADD_FAILURE() << "the probe said \"" << offsetLine << "\", not the page's place";
        return client;
    }
    return {client.x + std::atoi(offset[1].c_str()), client.y + std::atoi(offset[2].c_str())};
}

// The first line is the offset; each further one has eight fields: role, name, states, left, top,
// width, height and what it stands within.
std::vector<AccessibleProgram::Node> PageProgram::Nodes() const
{
    const std::vector<std::string> lines = Ask("nodes");
    if (lines.empty())
        return {};
    const Point origin = Origin(lines.front());
    std::vector<Node> nodes;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        // A malformed line fails the test, but the remaining nodes are still read.
        if (f.size() != 8) {
            ADD_FAILURE() << "the probe said \"" << lines[i] << '"';
            continue;
        }
        const std::string& within = f[7];
        const bool standsAlone = within.empty() || within == "dialog";
        // With the origin at 100,130, a StaticText at 20,40 within "dialog" becomes a label at
        // 120,170, marked as the box's.
        nodes.push_back({f[0] == "StaticText" ? (standsAlone ? "label" : "text") : f[0], f[1],
                         f[2].find("focused") != std::string::npos, f[2].find("checked") != std::string::npos,
                         Rect{origin.x + std::atoi(f[3].c_str()), origin.y + std::atoi(f[4].c_str()),
                              std::atoi(f[5].c_str()), std::atoi(f[6].c_str())},
                         within == "dialog"});
    }
    return nodes;
}

Point PageProgram::Away() const
{
    const std::vector<std::string> lines = Ask("nodes");
    // With no answer, the empty line makes Origin fail the test and fall back to the client
    // corner.
    const Point origin = Origin(lines.empty() ? "" : lines.front());
    return {origin.x + emptySpot.x, origin.y + emptySpot.y};
}

// Always answers true or false, never nothing: a button that is missing or has an empty place
// counts as not shown.
std::optional<bool> PageProgram::Shown(const std::string& caption) const
{
    const auto button = FindNode("button", caption);
    return button && button->place.width > 0 && button->place.height > 0;
}

bool PageProgram::Press(const std::string& name) const
{
    // The tab parts the command from the name, which may contain spaces.
    const std::vector<std::string> answer = Ask("press\t" + name);
    return !answer.empty() && answer.front() == "pressed";
}

std::vector<std::string> PageProgram::Actions(const std::string& /*name*/) const
{
    // Callers can ask NamesActions() first, which is false for a page.
    ADD_FAILURE() << "a page tells a screen reader no action's name";
    return {};
}

std::unique_ptr<ProgramUnderTest::Listener> PageProgram::Listen() const { return std::make_unique<Told>(*this); }

}  // namespace e2e
