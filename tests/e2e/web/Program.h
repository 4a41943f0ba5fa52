// SPDX-License-Identifier: GPL-3.0-or-later
// The page, trompila.html, opened from disk in Debian's Chromium in a
// window of its own on the private desktop, under openbox: the mouse, the
// keys and the screen are the desktop's, as for the other programs; what
// a screen reader reads (Chromium's accessibility tree, places included)
// and does comes from a probe beside the browser (probe.mjs), asked line
// by line.
#pragma once

#include "e2e/AccessibleProgram.h"

namespace e2e {

class PageProgram : public AccessibleProgram {
public:
    PageProgram();
    ~PageProgram() override;
    PageProgram(const PageProgram&) = delete;
    PageProgram& operator=(const PageProgram&) = delete;

    int Scaled(int pixels) const override { return pixels; }
    bool NamesActions() const override { return false; }
    bool ReadAsPage() const override { return true; }
    Point Away() const override;
    std::optional<bool> Shown(const std::string& caption) const override;
    bool Press(const std::string& name) const override;
    std::vector<std::string> Actions(const std::string& name) const override;
    std::unique_ptr<Listener> Listen() const override;

    // Chromium's tree: its StaticText read as labels where it stands
    // alone (not a control's caption, the hidden heading's or the live
    // region's text). Under the modal box, the window's controls, which a
    // screen reader no longer reaches, are still given with their places.
    std::vector<Node> Nodes() const override;
    // The probe's answer to a command, a line each.
    std::vector<std::string> Ask(const std::string& command) const;

private:
    // The page's top left corner on the screen.
    Point Origin(const std::string& offsetLine) const;

    std::unique_ptr<TemporaryFolder> folder_;  // the probe's two pipes
    int commands_ = -1, answers_ = -1;
};

}  // namespace e2e
