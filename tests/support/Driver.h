// SPDX-License-Identifier: GPL-3.0-or-later
// A driver for tests that use real windows as a person would, in the
// platform layer's own terms (TForm, TControl) and knowing nothing of the
// program: click a control, press a key, perform an accessibility action,
// read what a control shows (its color, text, visibility, hint, place,
// font), read and answer the message box. Test sources speak only through
// it, the program's fixture above it (ProgramFixture.h) and the layer's
// objects, so they run on every implementation of the layer that has a
// driver: qt/, win32/ (and web/), each beside this file; Driver.cpp holds
// what they read alike.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// ---- Input ------------------------------------------------------------------

// A left click in the middle of a control, delivered to its window as the
// window system delivers it (so a modal box holds it back).
void ClickOn(const TControl* control);
// A double click in the middle of a control, as the window system sends it.
void DoubleClickOn(const TControl* control);
// A point of a window's client area, in pixels at 96 pixels per inch.
struct ClientPoint {
    int x = 0, y = 0;
};
// A left click at a point of the window, taken by whatever the window
// system finds there (the control on top, its edge included).
void ClickAt(const TForm& form, ClientPoint at);
// The left button pressed at one point and released at another.
void PressAndRelease(const TForm& form, ClientPoint press, ClientPoint release);
// Turns the mouse wheel over the window by delta 120ths of a notch
// (positive: away from the user, which scrolls up).
void TurnWheel(const TForm& form, int delta);
// Presses one key in the window, as the keyboard would: '\t' Tab, ' ' Space,
// '\r' Enter, '\x1b' Escape, an arrow below, or a letter or digit. It goes
// to whatever has the keyboard focus, the open message box while there is
// one.
void PressKey(const TForm& form, char key);
inline constexpr char arrowLeft = '\x1c', arrowRight = '\x1d', arrowUp = '\x1e', arrowDown = '\x1f';
// Gives a control the keyboard focus, as the Tab key would.
void FocusOn(const TControl* control);
// Whether the control has the keyboard focus.
bool HasFocus(const TControl& control);
// The control of the window that has the keyboard focus, if any.
const TControl* FocusedControl(const TForm& form);
// The names of the controls that the focus visits from this one on, as Tab
// moves it: count names, the control's own first.
std::vector<std::string> FocusChain(const TControl* from, std::size_t count);
// Gives the control the keyboard focus and types text into it, then tries
// the keys that edit text (Backspace, Delete, and Ctrl+V with something on
// the clipboard).
void TypeInto(const TControl* control, const std::string& text);
// Rests the mouse on a control as a person would and returns the hint that
// pops up, or "" when none does.
std::string HintAfterResting(const TControl* control);

// Lets the window handle what is waiting (repaints, timers).
void ProcessEvents();
// Waits until a form just created is on the screen; false if it never is.
bool WaitUntilShown(const TForm& form);
// Runs a step once the event loop is running (for steps inside Run()).
void Soon(std::function<void()> step);
// Asks the window to close as its frame's close box does.
void CloseFromFrame(const TForm& form);

// ---- Accessibility ----------------------------------------------------------

enum class Role { StaticText, Button, RadioButton, EditableText, Other };
struct AccessibleInfo {
    Role role = Role::Other;
    std::string name;
    std::string description;
    bool checked = false;  // a radio button's choice
};
// What assistive technology is told of a control.
AccessibleInfo AccessibleOf(const TControl* control);
// The accessibility actions a control offers now ("Press", "SetFocus"...).
std::vector<std::string> AccessibleActions(const TControl* control);
// The name a screen reader says for a control's "Press" ("" where the
// platform's assistive technology names none).
std::string PressActionName(const TControl* control);
// Asks for an accessibility action by name, as a screen reader would,
// whether or not the control offers it, and waits until a press it started
// has run its course (a button may show itself down and click a moment
// later).
void DoAccessibleAction(const TControl* control, const std::string& action);
// The same in two halves, so that something else can happen between the
// request and the click it leads to.
void StartAccessibleAction(const TControl* control, const std::string& action);
void SettleAccessibleActions();

// What the window has had screen readers say politely, wherever the
// focus was, since the last call, in order, as the platform carries it to
// them (a notice, a live region); the first call starts listening.
std::vector<std::string> TakeAnnouncements(const TForm& form);

// ---- What the screen shows ----------------------------------------------------

// A control as the window system shows it, read from the window system's
// own control, not from the layer's object.
struct ShownControl {
    int left = 0, top = 0, width = 0, height = 0;  // in the client area, at 96 pixels per inch
    bool onClientArea = false;                     // placed on its window's client area, by its own bounds
    bool visible = false;
    std::string text;
    std::string hint;        // the hint that would pop up; "" for none
    TColor background = 0;   // drawn color, 0x00BBGGRR
    TColor textColor = 0;    // drawn color, 0x00BBGGRR
    bool opaque = false;     // paints its own background
    int fontPixels = 0;      // em height in pixels
    std::string fontFamily;  // the family actually used
    bool arrowCursor = false;
    bool takesFocus = false;
    bool readOnly = false;  // edit boxes
};
// The part of a control's text that it shows selected, or "".
std::string SelectedText(const TControl* control);
ShownControl Shown(const TControl* control);

struct ShownWindow {
    std::string title;
    int left = 0, top = 0, width = 0, height = 0;  // the outer frame
    int clientWidth = 0;                           // at 96 dpi, a vertical scroll bar left out
    TColor background = 0;                         // of the client area
    bool visible = false;
    bool horizontalScrollBar = false;
    bool verticalScrollBar = false;
    int scrolledDown = 0;  // how far the controls are scrolled up out of sight, at 96 dpi
    // The largest outer size the window system lets the window take on
    // this screen, at 96 dpi.
    int largestWidth = 0, largestHeight = 0;
};
ShownWindow Shown(const TForm& form);
// Resizes the window's client area, as a person dragging its frame would.
void ResizeWindow(const TForm& form, int width, int height);
// Whether the platform draws windows in frames of their own, with a place
// on the screen and an icon (a browser's page has neither).
bool WindowHasFrame();

// The color that the platform draws for a color value: itself, or for a
// system color the one the desktop's palette gives it.
TColor Drawn(TColor color);
// The width and line height of a text in a font on the window's screen,
// as labels fit them.
int TextWidth(const TForm& form, const TFont& font, const std::string& text);
int LineHeight(const TForm& form, const TFont& font);

// 32 by 32 pictures as rows of 0xAARRGGBB: what the window shows as its
// icon, what the application shows as its own, and a picture of the
// program's resources by name.
using Picture = std::vector<std::uint32_t>;
Picture WindowIcon(const TForm& form);
Picture ApplicationIcon();
Picture ResourcePicture(const std::string& name);

// ---- The platform -------------------------------------------------------------

// The program file's name without folder or extension.
std::string ProgramFileBaseName();
// The platform's own text for a standard button ("OK", "Cancel") in the
// language it is set to; the English text where it has no translation.
std::string PlatformButtonText(const std::string& english);
// True where the platform ships its texts in this language.
bool PlatformHasTexts(const std::string& language);
// True while a modal box of the application is open.
bool ModalBoxOpen();

// ---- Message boxes ------------------------------------------------------------

struct SeenMessage {
    std::string text;
    std::string caption;
    std::vector<std::string> buttons;
    bool modal = false;
    std::string face;  // the font family its text is drawn in, as the platform names it
};

// The ways a person closes a message box.
enum class BoxClosing {
    OkButton,     // a click on its button
    Enter,        // the Enter key
    Escape,       // the Escape key
    CloseButton,  // its frame's close box (a browser's box has none: Escape)
};

// While it lives, answers every modal message box that opens: records what
// it says, runs whileOpen with the box still open, then closes it as
// closing says. It looks for a box every pollMs milliseconds of a running
// event loop. A box that opens while another is being answered is recorded
// and closed at once, whileOpen not run for it: a fault that opens boxes
// from a box ends quickly, and a test sees it in Seen().
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(std::function<void()> whileOpen = {}, int pollMs = 5,
                                BoxClosing closing = BoxClosing::OkButton);
    ~MessageBoxAnswerer();
    const std::vector<SeenMessage>& Seen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
