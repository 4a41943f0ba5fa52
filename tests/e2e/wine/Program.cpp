// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/wine/Program.h"

#include "e2e/wine/Wine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

// A swatch is an edit box no wider than this, at 96 dpi; a cell is wider.
constexpr int widestSwatch = 40;
// How long a loaded machine may take to show the program's window.
constexpr std::chrono::seconds windowPatience{30};

// Whether Wine's desktop process of the prefix runs. It ends a few seconds
// after the last program of the prefix has; a program that starts while it
// is ending is refused its window (CreateWindowEx fails with
// ERROR_INVALID_WINDOW_HANDLE).
bool DesktopRunning(const std::string& prefix)
{
    // With an error code given, a /proc that cannot be opened leaves the loop nothing to visit,
    // and the answer is false.
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        // The arguments in cmdline are separated by null characters, so this reads the first one
        // alone. Entries of /proc that are not processes have no such file: the command stays
        // empty and they are passed over.
        std::ifstream commandLine(process.path() / "cmdline");
        std::string command;
        std::getline(commandLine, command, '\0');
        if (command.find("explorer.exe") == std::string::npos)
            continue;
        // The settings are separated by null characters too. Each is compared whole, so a prefix
        // /tmp/a does not match a process of /tmp/ab. A process whose environment cannot be read
        // gives no setting and does not count.
        std::ifstream environment(process.path() / "environ");
        for (std::string setting; std::getline(environment, setting, '\0');)
            if (setting == "WINEPREFIX=" + prefix)
                return true;
    }
    return false;
}

// A line as a Windows console program ends it.
void CutLineEnd(std::string& line)
{
    // std::getline has already taken the '\n' of a "\r\n" ending; only the '\r' is left to cut.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

Point Middle(const Rect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

}  // namespace

WindowsProgram::NameChanges::NameChanges(const Desktop& desktop) : path_(MakePath())
{
    // The file already exists, empty, when the probe starts; the probe opens it by its Windows
    // path, Z: being Wine's drive for the root of the Unix file system.
    watcher_ = std::make_unique<Process>(WINE, std::vector<std::string>{"DISPLAY=" + desktop.DisplayName()}, false,
                                         std::vector<std::string>{WINDOW_PROBE, "events", "Z:" + path_});
    // The probe writes "ready" once its hooks are set. Returning earlier would let a test cause a
    // change that nobody hears.
    if (!WaitFor([&] { return !Lines().empty() && Lines().front() == "ready"; }, 20s))
        ADD_FAILURE() << "the listener did not start";
}

WindowsProgram::NameChanges::~NameChanges()
{
    // The watcher goes before the file it writes to.
    watcher_.reset();
    unlink(path_.c_str());
}

// Gives the names announced since the previous call. With three changes in the file and taken_ at
// 1, it returns the second and third and moves taken_ to 3. Changes() reads the same lines without
// moving that mark.
std::vector<std::string> WindowsProgram::NameChanges::Heard()
{
    const auto changes = Changes();
    std::vector<std::string> fresh;
    for (std::size_t i = std::min(taken_, changes.size()); i < changes.size(); ++i)
        fresh.push_back(changes[i].second);
    taken_ = changes.size();
    return fresh;
}

std::vector<std::pair<std::string, std::string>> WindowsProgram::NameChanges::Changes() const
{
    return Events("namechange");
}

std::vector<std::string> WindowsProgram::NameChanges::LiveRegions() const
{
    std::vector<std::string> said;
    for (const auto& [handle, name] : Events("liveregion"))
        said.push_back(name);
    return said;
}

// Splits each line into its kind, its handle and the rest, spaces included: "namechange 0001003C
// Case 2" gives the pair "0001003C", "Case 2". For a statechange the rest still begins with the
// state, which States() takes apart. The "ready" line matches none of the kinds asked for. The
// probe writes this file in binary mode, so there is no '\r' to cut here, unlike in its console
// output.
std::vector<std::pair<std::string, std::string>> WindowsProgram::NameChanges::Events(const std::string& kind) const
{
    std::vector<std::pair<std::string, std::string>> heard;
    for (const std::string& line : Lines()) {
        std::istringstream fields(line);
        std::string event, handle, name;
        fields >> event >> handle;
        // Takes the one space after the handle, so that the name does not begin with it.
        fields.get();
        std::getline(fields, name);
        if (event == kind)
            heard.emplace_back(handle, name);
    }
    return heard;
}

std::vector<std::pair<long, std::string>> WindowsProgram::NameChanges::States() const
{
    std::vector<std::pair<long, std::string>> states;
    for (const auto& [handle, stateAndName] : Events("statechange")) {
        // The first space ends the number: "16 Rouge" becomes 16 and "Rouge", and a name with
        // spaces stays whole. The state is -1 where the probe could read none.
        const auto space = stateAndName.find(' ');
        states.emplace_back(std::atol(stateAndName.substr(0, space).c_str()),
                            space == std::string::npos ? "" : stateAndName.substr(space + 1));
    }
    return states;
}

std::string WindowsProgram::NameChanges::MakePath()
{
    // A writable array, because mkstemp puts the chosen name in place of the X's. It also creates
    // and opens the file; only the name is needed, so the descriptor is closed at once.
    char path[] = "/tmp/trompila-names-XXXXXX";
    close(mkstemp(path));
    return path;
}

std::vector<std::string> WindowsProgram::NameChanges::Lines() const
{
    // The whole file is read again at each call, so a caller that polls sees the lines added
    // since.
    std::ifstream in(path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A failed start still gives an object: the constructor reports a test failure and returns early
// instead of throwing.
std::unique_ptr<ProgramUnderTest> StartProgram() { return std::make_unique<WindowsProgram>(); }

// The steps depend on each other: Wine's settings, the desktop, the end of the previous program's
// Wine desktop, the window manager, then the program. started_ becomes true only after the last
// wait has succeeded.
WindowsProgram::WindowsProgram()
{
    UseWine();
    if (Dpi() > 96)
        setenv("TROMPILA_SCREEN", "1600x1200x24", 1);  // room for the window at 1.5 times its size
    desktop_ = &Desktop::Get();
    // WINEPREFIX must be set by now, since a std::string cannot be made from a null pointer.
    const std::string prefix = std::getenv("WINEPREFIX");
    if (!WaitFor([&] { return !DesktopRunning(prefix); }, 15s)) {
        ADD_FAILURE() << "Wine's desktop in " << prefix
                      << " did not end within 15 s of the last test: a program from before still runs there";
        return;
    }
    if (const auto framed = desktop_->StartWindowManager(); !framed) {
        ADD_FAILURE() << framed.message();
        return;
    }
    process_ = std::make_unique<Process>(WINE, std::vector<std::string>{"DISPLAY=" + desktop_->DisplayName()}, false,
                                         std::vector<std::string>{WINDOWS_PROGRAM});
    // The condition also stores the window: 0 means not found yet, and the first other value ends
    // the wait and stays in window_.
    if (!WaitFor([&] { return (window_ = desktop_->FindWindow("TROMPILA")) != 0; }, windowPatience)) {
        ADD_FAILURE() << "no window titled TROMPILA within " << windowPatience.count() << " s: " << process_->Story()
                      << "\nthe desktop's windows: " << desktop_->ShownWindowTitles()
                      << "; its window manager: " << desktop_->WindowManagerStory();
        return;
    }
    // The title can be found before the controls can be read, so the start counts as done only
    // once the probe lists the Quitter button.
    if (!WaitFor([&] { return Control("Button", facts::captions::quit).has_value(); }, 20s)) {
        ADD_FAILURE() << "the window system shows no button Quitter";
        return;
    }
    started_ = true;
}

WindowsProgram::~WindowsProgram()
{
    // The program must be let go before the wait below, which polls for its windows. After an
    // early return from the constructor there may be no process, and this does nothing; desktop_
    // is set before any of those returns, so the probe can still run.
    process_.reset();
    // The next test starts its program in the same prefix: this one's
    // windows must be gone from it first.
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::vector<Window> windows = Windows();
            return std::none_of(windows.begin(), windows.end(),
                                [](const Window& w) { return w.className == "TrompilaForm"; });
        },
        20s))
        << "the program's window outlived it";
}

std::string WindowsProgram::Variant() const
{
    // Gives for instance "-96dpi" or "-144dpi".
    std::ostringstream variant;
    variant << '-' << Dpi() << "dpi";
    return variant.str();
}

// Rounded as Windows rounds.
int WindowsProgram::Scaled(int pixels) const { return (pixels * Dpi() + 48) / 96; }

std::string WindowsProgram::Probe(const std::string& arguments) const
{
    // Its arguments in UTF-8, as Wine reads them in a UTF-8 locale; one
    // that has not answered within 20 s is stopped, and the test fails
    // saying so.
    const std::string output =
        Shell("LC_ALL=C.UTF-8 DISPLAY=" + desktop_->DisplayName() + " timeout -k 2 20 " WINE " '" WINDOW_PROBE "' " +
              arguments + " 2>/dev/null; echo \"status $?\"")
            .second;
    // The shell's echo adds the exit status as the last line, hence the search from the end: a
    // window's text may contain "status " too. 124 is what timeout returns when time runs out.
    // Other statuses are not failures here: "press" ends with 1 when nothing took the action, and
    // its caller judges by the output.
    const auto last = output.rfind("status ");
    if (last == std::string::npos || output.compare(last, 10, "status 124") == 0)
        ADD_FAILURE() << "window_probe " << arguments << " did not answer within 20 s";
    // The status line is cut off, so that callers parse only the probe's own lines.
    return output.substr(0, last == std::string::npos ? output.size() : last);
}

// Runs the probe anew at each call, so two calls may see different states of the screen. The order
// is the probe's, each top-level window followed by its children; Children() and OpenBox() rely on
// it. A line "child 00010042 Edit 10 20 50 40 1 1 12" gives a place at 10, 20 that is 40 wide and
// 20 high, with the text "12".
std::vector<WindowsProgram::Window> WindowsProgram::Windows() const
{
    std::vector<Window> windows;
    std::istringstream lines(Probe());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Window w;
        int left = 0, top = 0, right = 0, bottom = 0, visible = 0, enabled = 0;
        fields >> w.kind >> w.handle >> w.className >> left >> top >> right >> bottom >> visible >> enabled;
        w.place = {left, top, right - left, bottom - top};
        w.visible = visible != 0;
        w.enabled = enabled != 0;
        // The rest of the line starts with the separating space. Only that one is removed, so a
        // text's own leading spaces are kept.
        std::getline(fields, w.text);
        if (!w.text.empty() && w.text.front() == ' ')
            w.text.erase(0, 1);
        CutLineEnd(w.text);
        if (!w.kind.empty())
            windows.push_back(w);
    }
    return windows;
}

std::optional<WindowsProgram::Window> WindowsProgram::Control(const std::string& className,
                                                              const std::string& text) const
{
    // Searches the children of every listed window, not just the main one as Children() does, and
    // hidden controls count. The first exact match is returned.
    for (const Window& w : Windows())
        if (w.kind == "child" && w.className == className && w.text == text)
            return w;
    return std::nullopt;
}

std::optional<Rect> WindowsProgram::LabelPlace(const std::string& text) const
{
    const auto label = Control("Static", text);
    return label ? std::optional<Rect>(label->place) : std::nullopt;
}

std::vector<WindowsProgram::Window> WindowsProgram::Children(const std::string& className) const
{
    std::vector<Window> found;
    // A child line does not name its parent, so the last "top" line tells whose it is. This keeps
    // out the controls of a message box, whose classes are the same.
    bool inMain = false;
    for (const Window& w : Windows()) {
        if (w.kind == "top")
            inMain = w.className == "TrompilaForm";
        else if (inMain && w.className == className)
            found.push_back(w);
    }
    return found;
}

// The edit boxes of the window are the six swatches, then the ten cells.
std::vector<WindowsProgram::Window> WindowsProgram::Cells() const
{
    std::vector<Window> cells;
    // The limit grows with the density: at 144 dpi, an edit box up to 60 pixels wide is a swatch.
    for (const Window& edit : Children("Edit"))
        if (edit.place.width > Scaled(widestSwatch))
            cells.push_back(edit);
    // Reading order: row by row, then left to right. Cells of one row must have exactly the same
    // top, or they would be sorted as separate rows.
    std::sort(cells.begin(), cells.end(), [](const Window& a, const Window& b) {
        return a.place.top != b.place.top ? a.place.top < b.place.top : a.place.left < b.place.left;
    });
    return cells;
}

std::vector<WindowsProgram::Window> WindowsProgram::Swatches() const
{
    std::vector<Window> swatches;
    for (const Window& edit : Children("Edit"))
        if (edit.place.width <= Scaled(widestSwatch))
            swatches.push_back(edit);
    // Only the left edge is compared, which is enough for swatches in a single row.
    std::sort(swatches.begin(), swatches.end(),
              [](const Window& a, const Window& b) { return a.place.left < b.place.left; });
    return swatches;
}

std::vector<Rect> WindowsProgram::CellPlaces() const { return PlacesOf(Cells()); }

std::vector<Rect> WindowsProgram::SwatchPlaces() const { return PlacesOf(Swatches()); }

Rect WindowsProgram::ButtonPlace(const std::string& caption) const
{
    const auto button = Control("Button", caption);
    if (!button) {
        // The failure does not stop the test: the caller goes on with an empty rectangle at 0, 0.
        ADD_FAILURE() << "the window has no button \"" << caption << '"';
        return {};
    }
    return button->place;
}

// The empty corner under the palette.
Point WindowsProgram::Away() const
{
    const Rect quitter = ButtonPlace(facts::captions::quit);
    return {quitter.left + quitter.width, quitter.top + quitter.height + Scaled(200)};
}

std::vector<int> WindowsProgram::Numbers() const
{
    std::vector<int> numbers;
    for (const Window& cell : Cells()) {
        // One empty cell makes the whole answer empty, so a list that is returned has a number for
        // each cell. std::stoi throws on text that does not begin with a number.
        if (cell.text.empty())
            return {};
        numbers.push_back(std::stoi(cell.text));
    }
    return numbers;
}

std::vector<std::string> WindowsProgram::CellNames() const
{
    // Names and places come from two runs of the probe, joined by the handle, which both print in
    // the same form. The result keeps the order of Cells(), with a placeholder where a cell has no
    // accessible object.
    const std::map<std::string, Heard> heard = Accessibles();
    std::vector<std::string> names;
    for (const Window& cell : Cells()) {
        const auto found = heard.find(cell.handle);
        names.push_back(found != heard.end() ? found->second.name : "(no accessible object)");
    }
    return names;
}

std::vector<std::string> WindowsProgram::Labels() const
{
    std::vector<std::string> labels;
    for (const Window& label : Children("Static"))
        labels.push_back(label.text);
    return labels;
}

std::optional<bool> WindowsProgram::Shown(const std::string& caption) const
{
    const auto button = Control("Button", caption);
    // No value means there is no such button; false means it exists but is hidden.
    return button ? std::optional<bool>(button->visible) : std::nullopt;
}

std::optional<Rect> WindowsProgram::Hint(const std::string& text) const
{
    // A tooltip is a top-level window of its own. One that is hidden but keeps its text is still
    // listed by the probe, hence the test of visibility.
    for (const Window& w : Windows())
        if (w.kind == "top" && w.className == "tooltips_class32" && w.visible && w.text == text)
            return w.place;
    return std::nullopt;
}

// Windows' own message box: a dialog with a static text and a button.
std::optional<ProgramUnderTest::Box> WindowsProgram::OpenBox() const
{
    // found is the dialog being read, box the last one seen complete. Each top-level line starts
    // found afresh, or clears it if the window is not a visible dialog, so that parts of two
    // windows never mix.
    std::optional<Box> box, found;
    bool hasButton = false;
    for (const Window& w : Windows()) {
        if (w.kind == "top") {
            found =
                w.className == "#32770" && w.visible ? std::optional<Box>(Box{w.text, "", "", {}, {}}) : std::nullopt;
            hasButton = false;
        } else if (found && w.className == "Static" && !w.text.empty()) {
            found->text = w.text;
            found->textArea = w.place;
        } else if (found && w.className == "Button") {
            found->button = w.text;
            found->onButton = Middle(w.place);
            hasButton = true;
        }
        // A dialog counts only once it has both a text and a button; one still without either
        // gives no box. The copy is renewed at later children, so with several buttons the last
        // one is kept.
        if (found && !found->text.empty() && hasButton)
            box = found;
    }
    return box;
}

std::map<std::string, WindowsProgram::Heard> WindowsProgram::Accessibles() const
{
    std::map<std::string, Heard> heard;
    std::istringstream lines(Probe("accessible"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, handle;
        Heard h;
        fields >> kind >> handle >> h.role >> h.state;
        fields.get();
        // Tabs separate the texts because names contain spaces. The probe turns tabs inside a text
        // into spaces, so a text cannot shift the fields after it; an empty one still keeps its
        // place between two tabs.
        std::getline(fields, h.name, '\t');
        std::getline(fields, h.value, '\t');
        std::getline(fields, h.description, '\t');
        std::getline(fields, h.action);
        CutLineEnd(h.action);
        if (kind == "acc")
            heard[handle] = h;
    }
    return heard;
}

bool WindowsProgram::Press(const std::string& name) const
{
    // The quotes keep a name with spaces as one argument in the shell. The probe prints "pressed"
    // only when the default action was accepted, and nothing otherwise.
    return Probe("press '" + name + "'").starts_with("pressed ");
}

std::string WindowsProgram::StatusBar() const { return ProbedName("statusbar"); }

std::string WindowsProgram::Focused() const { return ProbedName("focus"); }

std::string WindowsProgram::ProbedName(const std::string& mode) const
{
    // Only the first line is read. Its first word repeats the mode, so no output gives "(none)",
    // while an object that has no name gives an empty string.
    std::istringstream fields(Probe(mode));
    std::string kind, handle, name;
    fields >> kind >> handle;
    fields.get();
    std::getline(fields, name);
    CutLineEnd(name);
    return kind == mode ? name : "(none)";
}

bool WindowsProgram::Checked(const std::string& swatch) const
{
    // The role is checked as well, so another object with the same name is passed over. False also
    // covers a swatch that is not found.
    for (const auto& [handle, heard] : Accessibles())
        if (heard.name == swatch && heard.role == facts::msaa::radioButtonRole)
            return (heard.state & facts::msaa::checkedState) != 0;
    return false;
}

std::vector<std::string> WindowsProgram::Actions(const std::string& name) const
{
    for (const auto& [handle, heard] : Accessibles())
        if (heard.name == name)
            return {heard.action};
    return {};
}

bool WindowsProgram::Named(const std::string& name) const
{
    const auto heard = Accessibles();
    return std::any_of(heard.begin(), heard.end(), [&](const auto& entry) { return entry.second.name == name; });
}

// The box is Windows' own, whose button Wine's accessible object cannot
// press: Enter closes it, as a screen reader's user does.
void WindowsProgram::AnswerBox() const { desktop_->Keys({"Return"}); }

std::unique_ptr<ProgramUnderTest::Listener> WindowsProgram::Listen() const
{
    // The listener's constructor waits for the probe to be ready, so changes made after this
    // returns are heard.
    return std::make_unique<NameChanges>(*desktop_);
}

}  // namespace e2e
