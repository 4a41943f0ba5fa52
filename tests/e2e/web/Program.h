// SPDX-License-Identifier: GPL-3.0-or-later
// The page, trompila.html, opened from disk in Debian's Chromium in a
// window of its own on the private desktop, under openbox: the mouse, the
// keys and the screen are the desktop's, as for the other programs; what
// a screen reader reads (Chromium's accessibility tree, places included)
// and does comes from a probe beside the browser (probe.mjs), asked line
// by line.
#pragma once

#include "e2e/Program.h"

namespace e2e {

class PageProgram : public ProgramUnderTest {
public:
    PageProgram();
    ~PageProgram() override;
    PageProgram(const PageProgram&) = delete;
    PageProgram& operator=(const PageProgram&) = delete;

    int Scaled(int pixels) const override { return pixels; }
    bool NamesActions() const override { return false; }
    // The page's ring: a dark outline round the control.
    int RingReach() const override { return ringWidth; }
    static constexpr int ringWidth = 2;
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

    // A node of the page's accessibility tree, placed on the screen.
    struct Node {
        std::string role, name;
        bool focused = false, checked = false;
        Rect place;
        // The role of the dialog, control, tool tip, heading or live
        // region that holds it; "" for none.
        std::string within;
    };
    std::vector<Node> Nodes() const;
    // The probe's answer to a command, a line each.
    std::vector<std::string> Ask(const std::string& command) const;

private:
    std::vector<Node> Cells() const;
    std::optional<Node> Find(const std::string& role, const std::string& name) const;

    std::string folder_;  // the probe's two pipes
    int commands_ = -1, answers_ = -1;
};

}  // namespace e2e
