// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/web/Program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

// How long a loaded machine may take to start the browser and show the
// page, and to answer one question about it.
constexpr std::chrono::seconds windowPatience{30}, answerPatience{20};

// An empty spot of the window, from the page's top left corner: under the
// cells, left of Contrôler's row's end.
constexpr Point emptySpot{300, 250};

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

bool IsCell(const PageProgram::Node& node)
{
    return node.role == "button" && (node.within.empty() || node.within == "inert") && !node.name.empty() &&
           (std::isdigit(static_cast<unsigned char>(node.name.front())) || node.name == facts::emptyCell);
}

Point Middle(const Rect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

// The names and announcements the probe has heard.
class Told : public ProgramUnderTest::Listener {
public:
    explicit Told(const PageProgram& page) : page_(page) { page_.Ask("heard"); }
    std::vector<std::string> Heard() override { return page_.Ask("heard"); }

private:
    const PageProgram& page_;
};

}  // namespace

std::unique_ptr<ProgramUnderTest> StartProgram() { return std::make_unique<PageProgram>(); }

PageProgram::PageProgram()
{
    desktop_ = &Desktop::Get();
    if (const auto framed = desktop_->StartWindowManager(); !framed) {
        ADD_FAILURE() << framed.message();
        return;
    }
    char folder[] = "/tmp/trompila-probe-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        ADD_FAILURE() << "no folder for the probe's pipes";
        return;
    }
    folder_ = folder;
    const std::string in = folder_ + "/commands", out = folder_ + "/answers";
    // Opened for reading and writing, so that neither end waits for the
    // probe to open the other.
    if (mkfifo(in.c_str(), 0600) != 0 || mkfifo(out.c_str(), 0600) != 0 ||
        (commands_ = open(in.c_str(), O_RDWR | O_CLOEXEC)) < 0 ||
        (answers_ = open(out.c_str(), O_RDWR | O_CLOEXEC)) < 0) {
        ADD_FAILURE() << "no pipes for the probe in " << folder_;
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
    if (!WaitFor([&] { return (window_ = desktop_->FindWindow(facts::title)) != 0 || !process_->Running(); },
                 windowPatience) ||
        window_ == 0) {
        ADD_FAILURE() << "no window titled " << facts::title << " within " << windowPatience.count()
                      << " s: " << process_->Story() << "\nthe desktop's windows: " << desktop_->ShownWindowTitles()
                      << "; its window manager: " << desktop_->WindowManagerStory();
        return;
    }
    // The window manager frames the window and the browser then puts the
    // frame in its place; the page is ready once a screen reader finds
    // Quitter on it.
    Point settled{-1, -1};
    if (!WaitFor([&] {
            const Point now = desktop_->ClientOrigin(window_);
            const bool still = now.x == settled.x && now.y == settled.y &&
                               desktop_->CardinalProperty(window_, "_NET_FRAME_EXTENTS").size() == 4;
            settled = now;
            std::this_thread::sleep_for(100ms);
            return still;
        })) {
        ADD_FAILURE() << "the framed window never settled";
        return;
    }
    if (!WaitFor([&] { return Find("button", facts::captions::quit).has_value(); }, answerPatience)) {
        ADD_FAILURE() << "the page never showed Quitter to a screen reader: " << process_->Story();
        return;
    }
    started_ = true;
}

PageProgram::~PageProgram()
{
    process_.reset();
    for (const int fd : {commands_, answers_})
        if (fd >= 0)
            close(fd);
    if (!folder_.empty())
        std::filesystem::remove_all(folder_);
}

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
    std::string current;
    const auto deadline = std::chrono::steady_clock::now() + answerPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{answers_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(answers_, buffer, sizeof buffer);
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                current += buffer[i];
                continue;
            }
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

std::vector<PageProgram::Node> PageProgram::Nodes() const
{
    const std::vector<std::string> lines = Ask("nodes");
    if (lines.empty())
        return {};
    const std::vector<std::string> offset = Fields(lines.front());
    const Point client = desktop_->ClientOrigin(window_);
    const Point origin{client.x + std::atoi(offset.at(1).c_str()), client.y + std::atoi(offset.at(2).c_str())};
    std::vector<Node> nodes;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        if (f.size() != 8) {
            ADD_FAILURE() << "the probe said \"" << lines[i] << '"';
            continue;
        }
        nodes.push_back({f[0], f[1], f[2].find("focused") != std::string::npos,
                         f[2].find("checked") != std::string::npos,
                         Rect{origin.x + std::atoi(f[3].c_str()), origin.y + std::atoi(f[4].c_str()),
                              std::atoi(f[5].c_str()), std::atoi(f[6].c_str())},
                         f[7]});
    }
    return nodes;
}

std::optional<PageProgram::Node> PageProgram::Find(const std::string& role, const std::string& name) const
{
    for (const Node& node : Nodes())
        if (node.role == role && node.name == name)
            return node;
    return std::nullopt;
}

std::vector<PageProgram::Node> PageProgram::Cells() const
{
    std::vector<Node> cells;
    for (const Node& node : Nodes())
        if (IsCell(node))
            cells.push_back(node);
    return cells;
}

std::vector<Rect> PageProgram::CellPlaces() const
{
    std::vector<Rect> places;
    for (const Node& cell : Cells())
        places.push_back(cell.place);
    return places;
}

std::vector<Rect> PageProgram::SwatchPlaces() const
{
    const std::vector<Node> nodes = Nodes();
    std::vector<Rect> places;
    for (const facts::Swatch& swatch : facts::swatches)
        for (const Node& node : nodes)
            if (node.role == "radio" && node.name == swatch.word)
                places.push_back(node.place);
    return places;
}

Rect PageProgram::ButtonPlace(const std::string& caption) const
{
    if (const auto button = Find("button", caption))
        return button->place;
    ADD_FAILURE() << "the page shows no button \"" << caption << '"';
    return {};
}

Point PageProgram::Away() const
{
    const std::vector<std::string> lines = Ask("nodes");
    const Point client = desktop_->ClientOrigin(window_);
    const std::vector<std::string> offset = Fields(lines.empty() ? "offset\t0\t0" : lines.front());
    return {client.x + std::atoi(offset.at(1).c_str()) + emptySpot.x,
            client.y + std::atoi(offset.at(2).c_str()) + emptySpot.y};
}

std::vector<std::string> PageProgram::CellNames() const
{
    std::vector<std::string> names;
    for (const Node& cell : Cells())
        names.push_back(cell.name);
    return names.size() == facts::cells.size() ? names : std::vector<std::string>{};
}

std::vector<int> PageProgram::Numbers() const
{
    std::vector<int> numbers;
    for (const std::string& name : CellNames()) {
        if (!std::isdigit(static_cast<unsigned char>(name.front())))
            return {};
        numbers.push_back(std::stoi(name));
    }
    return numbers;
}

std::vector<std::string> PageProgram::Labels() const
{
    std::vector<std::string> labels;
    for (const Node& node : Nodes())
        if (node.role == "StaticText" && node.within.empty() && !node.name.empty())
            labels.push_back(node.name);
    return labels;
}

std::optional<bool> PageProgram::Shown(const std::string& caption) const
{
    const auto button = Find("button", caption);
    return button && button->place.width > 0 && button->place.height > 0;
}

std::optional<Rect> PageProgram::Hint(const std::string& text) const
{
    for (const Node& node : Nodes())
        if (node.role == "tooltip" && node.name == text && node.place.width > 0)
            return node.place;
    return std::nullopt;
}

std::optional<ProgramUnderTest::Box> PageProgram::OpenBox() const
{
    const std::vector<Node> nodes = Nodes();
    std::optional<Node> box, text, button;
    for (const Node& node : nodes) {
        if (node.role == "dialog")
            box = node;
        else if (box && node.within == "dialog" && node.role == "button")
            button = node;
        else if (box && node.within == "dialog" && node.role == "StaticText" && node.name != box->name && !text)
            text = node;
    }
    if (!box || !text || !button)
        return std::nullopt;
    return Box{box->name, text->name, button->name, text->place, Middle(button->place)};
}

bool PageProgram::Press(const std::string& name) const
{
    const std::vector<std::string> answer = Ask("press\t" + name);
    return !answer.empty() && answer.front() == "pressed";
}

std::string PageProgram::Focused() const
{
    // The page is focused along with the control in it that has the focus.
    std::string focused = "(none)";
    for (const Node& node : Nodes())
        if (node.focused)
            focused = node.name;
    return focused;
}

bool PageProgram::Checked(const std::string& swatch) const
{
    const auto radio = Find("radio", swatch);
    return radio && radio->checked;
}

std::vector<std::string> PageProgram::Actions(const std::string& /*name*/) const
{
    ADD_FAILURE() << "a page tells a screen reader no action's name";
    return {};
}

bool PageProgram::Named(const std::string& name) const
{
    for (const Node& node : Nodes())
        if (node.name == name)
            return true;
    return false;
}

void PageProgram::AnswerBox() const
{
    const auto box = OpenBox();
    EXPECT_TRUE(box && Press(box->button)) << "the box's button took no press";
}

std::unique_ptr<ProgramUnderTest::Listener> PageProgram::Listen() const { return std::make_unique<Told>(*this); }

}  // namespace e2e
