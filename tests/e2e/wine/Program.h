// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program file, trompila.exe, under Wine with openbox on the
// private desktop, at the screen density of the test's prefix (Wine.h):
// places, texts and visibility from the window system, names and states
// from the program's accessible objects, both read from another program
// as an automation tool or a screen reader reads them (window_probe, run
// under Wine beside it).
#pragma once

#include "e2e/Program.h"

#include <map>

namespace e2e {

class WindowsProgram : public ProgramUnderTest {
public:
    WindowsProgram();
    ~WindowsProgram() override;
    WindowsProgram(const WindowsProgram&) = delete;
    WindowsProgram& operator=(const WindowsProgram&) = delete;

    std::string Variant() const override;
    int Scaled(int pixels) const override;
    std::vector<Rect> CellPlaces() const override;
    std::vector<Rect> SwatchPlaces() const override;
    Rect ButtonPlace(const std::string& caption) const override;
    Point Away() const override;
    std::vector<int> Numbers() const override;
    std::vector<std::string> CellNames() const override;
    std::vector<std::string> Labels() const override;
    std::optional<Rect> LabelPlace(const std::string& text) const override;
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

    // A window of the program as the window system has it.
    struct Window {
        std::string kind, handle, className;  // kind: "top" or "child"
        Rect place;
        bool visible = false, enabled = false;
        std::string text;
    };
    // Every window of the program; the main window's children of a class,
    // in their order of creation (the layout's); the child of a class with
    // this text.
    std::vector<Window> Windows() const;
    std::vector<Window> Children(const std::string& className) const;
    std::optional<Window> Control(const std::string& className, const std::string& text) const;
    // The cells, upper row first, and the swatches, red to white.
    std::vector<Window> Cells() const;
    std::vector<Window> Swatches() const;

    // What a screen reader reads of each control, by window handle.
    struct Heard {
        long role = 0, state = 0;
        std::string name, value, description, action;
    };
    std::map<std::string, Heard> Accessibles() const;
    // What a screen reader reads in the window's status bar, found where
    // NVDA looks for it (its command to read the status bar); "(none)"
    // where none is there.
    std::string StatusBar() const;

    // Listens, as a screen reader does, for the names that the program
    // announces as changed (window_probe events), from its start until it
    // is destroyed.
    class NameChanges : public Listener {
    public:
        explicit NameChanges(const Desktop& desktop);
        ~NameChanges() override;
        NameChanges(const NameChanges&) = delete;
        NameChanges& operator=(const NameChanges&) = delete;

        std::vector<std::string> Heard() override;
        // Every change heard so far: window handle and new name.
        std::vector<std::pair<std::string, std::string>> Changes() const;
        // What the program's live regions have said so far, in order.
        std::vector<std::string> LiveRegions() const;
        // The windows' changes of state told so far, each as a screen
        // reader read it when the event arrived: the state (MSAA's flags)
        // and the window's name.
        std::vector<std::pair<long, std::string>> States() const;

    private:
        static std::string MakePath();
        std::vector<std::string> Lines() const;
        // The events of one kind heard so far ("namechange", "liveregion"):
        // window handle and name.
        std::vector<std::pair<std::string, std::string>> Events(const std::string& kind) const;

        std::string path_;
        std::unique_ptr<Process> watcher_;
        std::size_t taken_ = 0;
    };

private:
    // Runs the window probe with these arguments; what it printed.
    std::string Probe(const std::string& arguments = "") const;
    // The name the window probe gives in this mode, on its line "MODE
    // HWND NAME"; "(none)" where it gives none.
    std::string ProbedName(const std::string& mode) const;
};

}  // namespace e2e
