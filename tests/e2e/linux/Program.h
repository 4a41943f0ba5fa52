// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt program under openbox on the private desktop: its controls, their
// names, states and places, found on the accessibility bus (AT-SPI) by role
// and name; whether a button is there from the screen's pixels as well.
#pragma once

#include "e2e/AccessibleProgram.h"

namespace e2e {

class LinuxProgram : public AccessibleProgram {
public:
    // Started with these settings added to its environment. Without a
    // screen reader (accessible false: under GTK's theme Qt does not join
    // the accessibility bus), what it says is not waited for, and asking
    // for it fails the test.
    explicit LinuxProgram(const std::vector<std::string>& environment = {}, bool accessible = true);
    ~LinuxProgram() override;
    LinuxProgram(const LinuxProgram&) = delete;
    LinuxProgram& operator=(const LinuxProgram&) = delete;

    int Scaled(int pixels) const override { return pixels; }
    // Found on the bus; without it (a GTK theme), where the layout puts
    // them.
    std::vector<Rect> CellPlaces() const override;
    std::vector<Rect> SwatchPlaces() const override;
    Rect ButtonPlace(const std::string& caption) const override;
    Point Away() const override;
    std::optional<bool> Shown(const std::string& caption) const override;
    bool Press(const std::string& name) const override;
    std::vector<std::string> Actions(const std::string& name) const override;
    std::unique_ptr<Listener> Listen() const override;
    // AT-SPI's tree, its roles read in the shared terms ("push button" is
    // a button, "alert" the message box...).
    std::vector<Node> Nodes() const override;

    // The client area's top left corner on the screen; a place of the
    // window's layout there; a button's place in the layout.
    Point Origin() const { return Screen().ClientOrigin(window_); }
    Rect OnScreen(const Rect& layout) const;
    // The layout's places of a table of facts, on the screen.
    template <class Facts, class PlaceOf>
    std::vector<Rect> LayoutPlaces(const Facts& facts, PlaceOf placeOf) const
    {
        std::vector<Rect> places;
        for (const auto& fact : facts)
            places.push_back(OnScreen(LayoutPlace(placeOf(fact))));
        return places;
    }
    static std::optional<Rect> LayoutButton(const std::string& caption);
    // The window's accessibility tree, and the first node of a role and name.
    std::optional<Accessible> Tree() const;
    std::optional<Accessible> Find(const std::string& role, const std::string& name) const;
    // True when every pixel of the place has the window's background color.
    bool Blank(const Rect& place) const;

private:
    bool accessible_ = true;
};

}  // namespace e2e
