// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/linux/Program.h"

#include <cctype>
#include <thread>

namespace e2e {
namespace {

// An empty spot of the window, in client coordinates: under the cells,
// left of Contrôler's row's end.
constexpr Point emptySpot{300, 250};

Rect Extents(const Accessible& node) { return {node.x, node.y, node.width, node.height}; }

// The names that AT-SPI's announcements carry, without their roles.
class Announced : public ProgramUnderTest::Listener {
public:
    std::vector<std::string> Heard() override
    {
        std::vector<std::string> names;
        for (const std::string& heard : announcements_.Heard())
            names.push_back(heard.substr(heard.find(": ") + 2));
        return names;
    }

private:
    Desktop::Announcements announcements_;
};

// How long a loaded machine may take to show the program's window.
constexpr std::chrono::seconds windowPatience{20};

}  // namespace

std::unique_ptr<ProgramUnderTest> StartProgram() { return std::make_unique<LinuxProgram>(); }

LinuxProgram::LinuxProgram(const std::vector<std::string>& environment, bool accessible) : accessible_(accessible)
{
    desktop_ = &Desktop::Get();
    if (const auto framed = desktop_->StartWindowManager(); !framed) {
        ADD_FAILURE() << framed.message();
        return;
    }
    std::vector<std::string> settings{
        "DISPLAY=" + desktop_->DisplayName(),
        "DBUS_SESSION_BUS_ADDRESS=" + desktop_->BusAddress(),
        "QT_QPA_PLATFORM=xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
    };
    settings.insert(settings.end(), environment.begin(), environment.end());
    process_ = std::make_unique<Process>(TROMPILA_BINARY, settings);
    // A loaded machine starts the program, and its accessibility bus, in
    // seconds.
    if (!WaitFor([&] { return (window_ = desktop_->FindWindow("TROMPILA")) != 0; }, windowPatience)) {
        ADD_FAILURE() << "no window titled TROMPILA within " << windowPatience.count() << " s: " << process_->Story()
                      << "\nthe desktop's windows: " << desktop_->ShownWindowTitles()
                      << "; its window manager: " << desktop_->WindowManagerStory();
        return;
    }
    // The window manager frames the window and the program then puts the
    // frame in its place: the client area settles after the window maps.
    Point settled{-1, -1};
    if (!WaitFor([&] {
            const Point now = Origin();
            const bool still = now.x == settled.x && now.y == settled.y &&
                               desktop_->CardinalProperty(window_, "_NET_FRAME_EXTENTS").size() == 4;
            settled = now;
            std::this_thread::sleep_for(100ms);
            return still;
        })) {
        ADD_FAILURE() << "the framed window never settled";
        return;
    }
    if (accessible_ && !WaitFor([&] { return Find("push button", facts::captions::quit).has_value(); }, 20s)) {
        ADD_FAILURE() << "the window never told the accessibility bus about itself";
        return;
    }
    started_ = true;
}

LinuxProgram::~LinuxProgram() { process_.reset(); }

Rect LinuxProgram::OnScreen(const Rect& layout) const
{
    const Point origin = Origin();
    return {origin.x + layout.left, origin.y + layout.top, layout.width, layout.height};
}

std::vector<Rect> LinuxProgram::CellPlaces() const
{
    std::vector<Rect> cells;
    for (const facts::Place& cell : facts::cells)
        cells.push_back(OnScreen(LayoutPlace(cell)));
    return cells;
}

std::vector<Rect> LinuxProgram::SwatchPlaces() const
{
    std::vector<Rect> swatches;
    for (const facts::Swatch& swatch : facts::swatches)
        swatches.push_back(OnScreen(LayoutPlace(swatch.place)));
    return swatches;
}

Rect LinuxProgram::ButtonPlace(const std::string& caption) const
{
    for (const auto& [name, place] : {std::pair{facts::captions::newList, facts::buttons::newList},
                                      std::pair{facts::captions::check, facts::buttons::check},
                                      std::pair{facts::captions::quit, facts::buttons::quit}})
        if (caption == name)
            return OnScreen(LayoutPlace(place));
    ADD_FAILURE() << "the window has no button \"" << caption << '"';
    return {};
}

Point LinuxProgram::Away() const
{
    const Point origin = Origin();
    return {origin.x + emptySpot.x, origin.y + emptySpot.y};
}

std::optional<Accessible> LinuxProgram::Tree() const
{
    if (!accessible_)
        ADD_FAILURE() << "the program runs without the accessibility bus";
    return desktop_->AccessibleTree(process_->Pid());
}

std::optional<Accessible> LinuxProgram::Find(const std::string& role, const std::string& name) const
{
    const auto tree = Tree();
    const Accessible* found =
        tree ? tree->Find([&](const Accessible& a) { return a.role == role && a.name == name; }) : nullptr;
    return found ? std::optional<Accessible>(*found) : std::nullopt;
}

std::vector<std::string> LinuxProgram::CellNames() const
{
    // The cells are the buttons at the cells' places.
    std::vector<std::string> names;
    const auto tree = Tree();
    for (const Rect& place : CellPlaces()) {
        const Accessible* cell = tree ? tree->Find([&](const Accessible& a) {
            return a.role == "push button" && a.x == place.left && a.y == place.top;
        })
                                      : nullptr;
        if (cell == nullptr)
            return {};
        names.push_back(cell->name);
    }
    return names;
}

std::vector<int> LinuxProgram::Numbers() const
{
    // A cell is called "405, rouge", or "case vide".
    std::vector<int> numbers;
    for (const std::string& name : CellNames()) {
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.front())))
            return {};
        numbers.push_back(std::stoi(name));
    }
    return numbers;
}

std::vector<std::string> LinuxProgram::Labels() const
{
    std::vector<std::string> labels;
    const auto tree = Tree();
    for (const Accessible& window : tree ? tree->children : std::vector<Accessible>{})
        if (window.role != "alert")
            for (const Accessible* label : window.FindAll([](const Accessible& a) { return a.role == "label"; }))
                labels.push_back(label->name);
    return labels;
}

bool LinuxProgram::Blank(const Rect& place) const
{
    const Screenshot shot = desktop_->Capture();
    const Point origin = Origin();
    const Rgb background = shot.At(origin.x + 2, origin.y + 2);
    for (int y = place.top; y < place.top + place.height; ++y)
        for (int x = place.left; x < place.left + place.width; ++x)
            if (!(shot.At(x, y) == background))
                return false;
    return true;
}

std::optional<bool> LinuxProgram::Shown(const std::string& caption) const
{
    const bool drawn = !Blank(ButtonPlace(caption));
    if (!accessible_)
        return drawn;
    const auto button = Find("push button", caption);
    if (drawn != (button && button->showing && button->visible))
        return std::nullopt;
    return drawn;
}

std::optional<Rect> LinuxProgram::Hint(const std::string& text) const
{
    const auto tip = Find("tool tip", text);
    if (!tip || !tip->showing || tip->width <= 0)
        return std::nullopt;
    return Extents(*tip);
}

std::optional<ProgramUnderTest::Box> LinuxProgram::OpenBox() const
{
    const auto tree = Tree();
    const Accessible* box = tree ? tree->Find([](const Accessible& a) { return a.role == "alert"; }) : nullptr;
    if (box == nullptr)
        return std::nullopt;
    const auto buttons = box->FindAll([](const Accessible& a) { return a.role == "push button"; });
    const auto labels = box->FindAll([](const Accessible& a) { return a.role == "label" && !a.name.empty(); });
    if (buttons.size() != 1 || labels.empty())
        return std::nullopt;
    return Box{box->name, labels.front()->name, buttons.front()->name, Extents(*labels.front()),
               buttons.front()->Center()};
}

bool LinuxProgram::Press(const std::string& name) const
{
    return desktop_->DoAction(process_->Pid(), "push button", name, "Press") ||
           desktop_->DoAction(process_->Pid(), "radio button", name, "Press");
}

std::string LinuxProgram::Focused() const
{
    const auto tree = Tree();
    const Accessible* focused = tree ? tree->Find([](const Accessible& a) {
        return a.focused && (a.role == "push button" || a.role == "radio button");
    })
                                     : nullptr;
    return focused ? focused->name : "(none)";
}

bool LinuxProgram::Checked(const std::string& swatch) const
{
    const auto radio = Find("radio button", swatch);
    return radio && radio->checked;
}

std::vector<std::string> LinuxProgram::Actions(const std::string& name) const
{
    auto control = Find("push button", name);
    if (!control)
        control = Find("radio button", name);
    if (!control)
        return {};
    EXPECT_EQ(control->actionLabels.size(), control->actions.size()) << "every action of \"" << name << "\" is told";
    return control->actionLabels;
}

bool LinuxProgram::Named(const std::string& name) const
{
    const auto tree = Tree();
    return tree && tree->Find([&](const Accessible& a) { return a.name == name; }) != nullptr;
}

void LinuxProgram::AnswerBox() const
{
    const auto box = OpenBox();
    EXPECT_TRUE(box && desktop_->DoAction(process_->Pid(), "push button", box->button, "Press"))
        << "the box's button took no press";
}

std::unique_ptr<ProgramUnderTest::Listener> LinuxProgram::Listen() const { return std::make_unique<Announced>(); }

}  // namespace e2e
