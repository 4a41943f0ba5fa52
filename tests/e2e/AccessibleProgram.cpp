// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/AccessibleProgram.h"

#include <algorithm>
#include <cctype>

namespace e2e {
namespace {

// A cell is a button outside the message box whose name starts with a digit, as "405, rouge" does,
// or is that of an empty cell. The name is tested for being empty before front() is used, and the
// cast keeps bytes above 127 from reaching isdigit as negative numbers.
bool IsCell(const AccessibleProgram::Node& node)
{
    return node.role == "button" && !node.inBox && !node.name.empty() &&
           (std::isdigit(static_cast<unsigned char>(node.name.front())) || node.name == facts::emptyCell);
}

Point Middle(const Rect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

}  // namespace

std::optional<AccessibleProgram::Node> AccessibleProgram::FindNode(const std::string& role,
                                                                   const std::string& name) const
{
    for (const Node& node : Nodes())
        if (node.role == role && node.name == name)
            return node;
    return std::nullopt;
}

std::vector<AccessibleProgram::Node> AccessibleProgram::Cells() const
{
    std::vector<Node> cells;
    for (const Node& node : Nodes())
        if (IsCell(node))
            cells.push_back(node);
    // Sorts by row, then from left to right: a cell at top 40, left 200 comes before one at top
    // 90, left 10. Tops are compared exactly, so cells count as one row only if their tops are
    // equal.
    std::stable_sort(cells.begin(), cells.end(), [](const Node& a, const Node& b) {
        return a.place.top != b.place.top ? a.place.top < b.place.top : a.place.left < b.place.left;
    });
    return cells;
}

std::vector<Rect> AccessibleProgram::CellPlaces() const { return PlacesOf(Cells()); }

std::vector<Rect> AccessibleProgram::SwatchPlaces() const
{
    // The tree is read once for all the swatches. The result follows the order of facts::swatches,
    // not the tree's.
    const std::vector<Node> nodes = Nodes();
    std::vector<Rect> places;
    for (const facts::Swatch& swatch : facts::swatches)
        for (const Node& node : nodes)
            if (node.role == "radio" && node.name == swatch.word) {
                // Only the first radio button of that name counts. A swatch that is not found adds
                // no place, which makes the list shorter.
                places.push_back(node.place);
                break;
            }
    return places;
}

Rect AccessibleProgram::ButtonPlace(const std::string& caption) const
{
    if (const auto button = FindNode("button", caption))
        return button->place;
    // This records the failure without ending the test, so the caller goes on with an empty
    // rectangle.
    ADD_FAILURE() << "the window has no button \"" << caption << '"';
    return {};
}

std::vector<std::string> AccessibleProgram::CellNames() const
{
    std::vector<std::string> names;
    for (const Node& cell : Cells())
        names.push_back(cell.name);
    // All the cells or none: any count other than the expected one gives an empty list.
    return names.size() == facts::cells.size() ? names : std::vector<std::string>{};
}

std::vector<int> AccessibleProgram::Numbers() const
{
    // A cell is called "405, rouge", or "case vide".
    std::vector<int> numbers;
    // IsCell let no empty name through, so front() is valid here. One empty cell makes the whole
    // result empty.
    for (const std::string& name : CellNames()) {
        if (!std::isdigit(static_cast<unsigned char>(name.front())))
            return {};
        // stoi stops at the first character that is not a digit: "405, rouge" gives 405.
        numbers.push_back(std::stoi(name));
    }
    return numbers;
}

std::vector<std::string> AccessibleProgram::Labels() const
{
    std::vector<std::string> labels;
    for (const Node& node : Nodes())
        if (node.role == "label" && !node.inBox)
            labels.push_back(node.name);
    return labels;
}

std::optional<Rect> AccessibleProgram::LabelPlace(const std::string& text) const
{
    for (const Node& node : Nodes())
        if (node.role == "label" && !node.inBox && node.name == text)
            return node.place;
    return std::nullopt;
}

std::optional<Rect> AccessibleProgram::Hint(const std::string& text) const
{
    const auto tip = FindNode("tooltip", text);
    // A tool tip in the tree without any width counts as not shown.
    if (!tip || tip->place.width <= 0)
        return std::nullopt;
    return tip->place;
}

std::optional<ProgramUnderTest::Box> AccessibleProgram::OpenBox() const
{
    std::optional<Node> box, text;
    std::vector<Node> buttons;
    // The text is the first named label of the box that differs from its title. It is taken only
    // once the dialog itself has been met, so this relies on the dialog coming before its content
    // in the tree.
    for (const Node& node : Nodes()) {
        if (node.role == "dialog")
            box = node;
        else if (node.inBox && node.role == "button")
            buttons.push_back(node);
        else if (box && node.inBox && node.role == "label" && !node.name.empty() && node.name != box->name && !text)
            text = node;
    }
    // A box counts as open only with its text and exactly one button.
    if (!box || !text || buttons.size() != 1)
        return std::nullopt;
    return Box{box->name, text->name, buttons.front().name, text->place, Middle(buttons.front().place)};
}

std::string AccessibleProgram::Focused() const
{
    for (const Node& node : Nodes())
        if (node.focused && (node.role == "button" || node.role == "radio"))
            return node.name;
    return "(none)";
}

bool AccessibleProgram::Checked(const std::string& swatch) const
{
    const auto radio = FindNode("radio", swatch);
    return radio && radio->checked;
}

bool AccessibleProgram::Named(const std::string& name) const
{
    // Kept in a variable so that begin and end belong to the same list.
    const std::vector<Node> nodes = Nodes();
    return std::any_of(nodes.begin(), nodes.end(), [&](const Node& node) { return node.name == name; });
}

void AccessibleProgram::AnswerBox() const
{
    // No open box and a refused press fail the same expectation.
    const auto box = OpenBox();
    EXPECT_TRUE(box && Press(box->button)) << "the box's button took no press";
}

}  // namespace e2e
