// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/linux/Program.h"

#include <functional>
#include <map>

namespace e2e {
namespace {

// An empty spot of the window, in client coordinates: under the cells,
// left of Contrôler's row's end.
constexpr Point emptySpot{300, 250};

Rect Extents(const Accessible& node) { return {node.x, node.y, node.width, node.height}; }

// The names that AT-SPI's announcements carry, without their roles.
class Announced : public ProgramUnderTest::Listener {
public:
    // Gives the bare names, so that a caller compares words without regard to the role in front of
    // them.
    std::vector<std::string> Heard() override
    {
        std::vector<std::string> names;
        // Cuts after the first separator only: "alert: a: b" gives "a: b", so a name with a colon
        // of its own stays whole.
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

// Sets started_ only once every step has succeeded. A return before that leaves the object half
// built, and without a window manager process_ is never made.
LinuxProgram::LinuxProgram(const std::vector<std::string>& environment, bool accessible) : accessible_(accessible)
{
    desktop_ = &Desktop::Get();
    if (const auto framed = desktop_->StartWindowManager(); !framed) {
        ADD_FAILURE() << framed.message();
        return;
    }
    // The display and bus are the desktop's own, so that the window and its accessible tree turn
    // up where the tests look. The last setting makes Qt serve the tree without waiting for an
    // assistive tool to ask for it.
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
    if (!WindowShownAndSettled(windowPatience))
        return;
    // The window can be on the screen before its tree is on the bus, so this waits for a button to
    // be found there. Without accessibility the wait is skipped, because Find goes through Tree,
    // which would fail the test.
    if (accessible_ && !WaitFor([&] { return Find("push button", facts::captions::quit).has_value(); }, 20s)) {
        ADD_FAILURE() << "the window never told the accessibility bus about itself";
        return;
    }
    started_ = true;
}

LinuxProgram::~LinuxProgram() { process_.reset(); }

// Flattens the tree depth first, each parent before its children; without a tree the list is
// empty.
std::vector<AccessibleProgram::Node> LinuxProgram::Nodes() const
{
    // Roles missing from this map pass through under their AT-SPI names.
    static const std::map<std::string, std::string> roles{
        {"push button", "button"}, {"radio button", "radio"}, {"tool tip", "tooltip"}, {"alert", "dialog"}};
    std::vector<Node> nodes;
    // A std::function, because the lambda has to call itself by name.
    const std::function<void(const Accessible&, bool)> visit = [&](const Accessible& a, bool inBox) {
        const auto role = roles.find(a.role);
        // Only the tooltip's own node is left out; its children are still visited.
        const bool hidden = a.role == "tool tip" && !a.showing;
        if (!hidden)
            nodes.push_back(
                {role == roles.end() ? a.role : role->second, a.name, a.focused, a.checked, Extents(a), inBox});
        // The flag starts below the alert: the alert carries its parent's value, and everything
        // inside it carries true.
        for (const Accessible& child : a.children)
            visit(child, inBox || a.role == "alert");
    };
    if (const auto tree = Tree())
        visit(*tree, false);
    return nodes;
}

Point LinuxProgram::Away() const
{
    const Point origin = Origin();
    return {origin.x + emptySpot.x, origin.y + emptySpot.y};
}

std::optional<Accessible> LinuxProgram::Tree() const
{
    // The failure is recorded but does not stop the call; the desktop is still asked.
    if (!accessible_)
        ADD_FAILURE() << "the program runs without the accessibility bus";
    return desktop_->AccessibleTree(process_->Pid());
}

std::optional<Accessible> LinuxProgram::Find(const std::string& role, const std::string& name) const
{
    const auto tree = Tree();
    const Accessible* found =
        tree ? tree->Find([&](const Accessible& a) { return a.role == role && a.name == name; }) : nullptr;
    // Copied out, since found points into the local tree, which ends with this call.
    return found ? std::optional<Accessible>(*found) : std::nullopt;
}

// Takes place in screen coordinates. One pixel of another colour is enough for false, and a place
// without width or height counts as blank.
bool LinuxProgram::Blank(const Rect& place) const
{
    const Screenshot shot = desktop_->Capture();
    const Point origin = Origin();
    // The pixel just inside the client area's corner stands for the background, so nothing may be
    // drawn there.
    const Rgb background = shot.At(origin.x + 2, origin.y + 2);
    for (int y = place.top; y < place.top + place.height; ++y)
        for (int x = place.left; x < place.left + place.width; ++x)
            if (!(shot.At(x, y) == background))
                return false;
    return true;
}

std::vector<Rect> LinuxProgram::CellPlaces() const
{
    return accessible_ ? AccessibleProgram::CellPlaces()
                       : LayoutPlaces(facts::cells, [](const facts::Place& cell) { return cell; });
}

std::vector<Rect> LinuxProgram::SwatchPlaces() const
{
    return accessible_ ? AccessibleProgram::SwatchPlaces()
                       : LayoutPlaces(facts::swatches, [](const facts::Swatch& swatch) { return swatch.place; });
}

// Gives layout coordinates, which need OnScreen before they are compared with a screenshot.
std::optional<Rect> LinuxProgram::LayoutButton(const std::string& caption)
{
    for (const auto& [name, place] : {std::pair{facts::captions::newList, facts::buttons::newList},
                                      std::pair{facts::captions::check, facts::buttons::check},
                                      std::pair{facts::captions::quit, facts::buttons::quit}})
        if (caption == name)
            return LayoutPlace(place);
    ADD_FAILURE() << "the window has no button \"" << caption << '"';
    return std::nullopt;
}

Rect LinuxProgram::ButtonPlace(const std::string& caption) const
{
    if (accessible_)
        return AccessibleProgram::ButtonPlace(caption);
    // An unknown caption has already failed the test in LayoutButton; the empty Rect only lets the
    // call return.
    return OnScreen(LayoutButton(caption).value_or(Rect{}));
}

// Shifts without scaling: with the origin at (100, 50), a place at (10, 20) lands at (110, 70),
// its size unchanged.
Rect LinuxProgram::OnScreen(const Rect& layout) const
{
    const Point origin = Origin();
    return {origin.x + layout.left, origin.y + layout.top, layout.width, layout.height};
}

std::optional<bool> LinuxProgram::Shown(const std::string& caption) const
{
    // Drawn where the layout puts it, whether the bus has it or not.
    const auto layout = LayoutButton(caption);
    if (!layout)
        return std::nullopt;
    const bool drawn = !Blank(OnScreen(*layout));
    if (!accessible_)
        return drawn;
    const auto button = Find("push button", caption);
    // Screen and bus must agree. Drawn but missing from the bus, or showing there but blank on the
    // screen, gives no answer; absent from both gives false.
    if (drawn != (button && button->showing && button->visible))
        return std::nullopt;
    return drawn;
}

bool LinuxProgram::Press(const std::string& name) const
{
    // The radio button is tried only when no push button of that name took the action.
    return desktop_->DoAction(process_->Pid(), "push button", name, "Press") ||
           desktop_->DoAction(process_->Pid(), "radio button", name, "Press");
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

std::unique_ptr<ProgramUnderTest::Listener> LinuxProgram::Listen() const { return std::make_unique<Announced>(); }

}  // namespace e2e
