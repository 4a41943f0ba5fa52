// SPDX-License-Identifier: GPL-3.0-or-later
// A program read as a screen reader reads it, from the tree of its window
// that the platform gives (AT-SPI for the Qt program, Chromium's own tree
// for the page): each control found there by its role and its name, with
// its place on the screen. A backend gives the tree in the terms below and
// does the rest (pressing, listening, the screen's pixels).
#pragma once

#include "e2e/Program.h"

namespace e2e {

class AccessibleProgram : public ProgramUnderTest {
public:
    // A node of the window's tree (or of its message box's), its role in
    // the terms every platform's tree is read in: "button", "radio",
    // "label", "tooltip", "dialog" (the message box); others as the
    // platform names them.
    struct Node {
        std::string role, name;
        bool focused = false, checked = false;
        Rect place;          // on the screen
        bool inBox = false;  // within the message box
    };
    // Every node, in the tree's order.
    virtual std::vector<Node> Nodes() const = 0;

    // The cells are the buttons called after a number or "case vide",
    // upper row first; the swatches the radio buttons called after their
    // colors.
    std::vector<Rect> CellPlaces() const override;
    std::vector<Rect> SwatchPlaces() const override;
    Rect ButtonPlace(const std::string& caption) const override;
    std::vector<int> Numbers() const override;
    std::vector<std::string> CellNames() const override;
    std::vector<std::string> Labels() const override;
    std::optional<Rect> LabelPlace(const std::string& text) const override;
    std::optional<Rect> Hint(const std::string& text) const override;
    std::optional<Box> OpenBox() const override;
    std::string Focused() const override;
    bool Checked(const std::string& swatch) const override;
    bool Named(const std::string& name) const override;
    void AnswerBox() const override;

protected:
    // The first node of a role and name.
    std::optional<Node> FindNode(const std::string& role, const std::string& name) const;

private:
    std::vector<Node> Cells() const;
};

}  // namespace e2e
