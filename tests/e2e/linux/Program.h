// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt program under openbox on the private desktop: the places of its
// controls from the window's layout (in the window's own coordinates), its
// names and states from the accessibility bus (AT-SPI), and whether a
// button is there from the screen's pixels as well.
#pragma once

#include "e2e/Program.h"

namespace e2e {

class LinuxProgram : public ProgramUnderTest {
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
    std::vector<Rect> CellPlaces() const override;
    std::vector<Rect> SwatchPlaces() const override;
    Rect ButtonPlace(const std::string& caption) const override;
    Point Away() const override;
    std::vector<int> Numbers() const override;
    std::vector<std::string> CellNames() const override;
    std::vector<std::string> Labels() const override;
    std::optional<bool> Shown(const std::string& caption) const override;
    std::optional<Rect> Hint(const std::string& text) const override;
    std::optional<Box> OpenBox() const override;
    bool Press(const std::string& name) const override;
    std::string Focused() const override;
    bool Checked(const std::string& swatch) const override;
    std::vector<std::string> Actions(const std::string& name) const override;
    bool Named(const std::string& name) const override;
    void AnswerBox() const override;
    std::unique_ptr<Listener> Listen() const override;

    // The client area's top left corner on the screen.
    Point Origin() const { return Screen().ClientOrigin(window_); }
    // A place of the layout, on the screen.
    Rect OnScreen(const Rect& layout) const;
    // The window's accessibility tree, and the first node of a role and name.
    std::optional<Accessible> Tree() const;
    std::optional<Accessible> Find(const std::string& role, const std::string& name) const;
    // True when every pixel of the place has the window's background color.
    bool Blank(const Rect& place) const;

private:
    bool accessible_ = true;
};

}  // namespace e2e
