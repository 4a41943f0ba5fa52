// Helpers for tests that use the real window as a person would: mouse
// clicks and key presses delivered through Qt's event system, and modal
// message boxes read and answered.
#pragma once

#include "exercise/ExerciseState.h"
#include "ui/Tfm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Puts the shared exercise state back to its start-up zeros.
void ResetExerciseState();

// Each test gets a new window, created as the program creates it: fm set
// first, then the layout, then FormCreate.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

class QWidget;

// A left click in the middle of a control or widget.
void ClickOn(const TControl* control);
void ClickOn(QWidget* widget);
// Gives the control the keyboard focus and types text into it,
// then tries the keys that edit text (Backspace, Delete, Ctrl+V).
void TypeInto(const TControl* control, const std::string& text);

// Presses one key in the window, as the keyboard would: '\t' Tab, ' ' Space,
// '\r' Enter, '\x1b' Escape, or a letter or digit. It goes to whatever has
// the keyboard focus, the open message box while there is one.
void PressKey(char key);
// Gives a control the keyboard focus, as the Tab key would.
void FocusOn(const TControl* control);
// The control of the main window that has the keyboard focus, if any.
const TControl* FocusedControl();

// The accessibility actions a control offers now ("Press", "SetFocus"...).
std::vector<std::string> AccessibleActions(const TControl* control);
// Asks for an accessibility action by name, as a screen reader would,
// whether or not the control offers it, and waits until a press it started
// has run its course (Qt shows the button down and clicks 100 ms later).
void DoAccessibleAction(const TControl* control, const std::string& action);
// The same in two halves, so that something else can happen between the
// request and the click it leads to.
void StartAccessibleAction(const TControl* control, const std::string& action);
void SettleAccessibleActions();

std::vector<TColor> CellColors();
std::vector<std::int32_t> CellNumbers();

struct SeenMessage {
    std::string text;
    std::string caption;
    std::vector<std::string> buttons;
    bool modal = false;
};

// While it lives, answers every modal message box that opens: records what
// it says, runs whileOpen with the box still open, then presses its button.
// It looks for a box every pollMs milliseconds of a running event loop.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(std::function<void()> whileOpen = {}, int pollMs = 5);
    ~MessageBoxAnswerer();
    const std::vector<SeenMessage>& Seen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
