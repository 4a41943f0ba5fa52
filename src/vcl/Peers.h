// SPDX-License-Identifier: GPL-3.0-or-later
// The contract between the platform layer's shared part and one
// implementation of it (qt/, win32/, web/).
//
// The shared part (src/vcl/*.cpp) holds every object's state and
// bookkeeping: a control's bounds, text, font, colors, hint, visibility;
// which font a control follows; when a label fits its text; when a click
// counts; which box is open. An implementation shows that state with the
// window system's own means and reports the user's actions back. It
// provides the three peer classes below and NewApplicationPeer, and
// nothing else.
//
// Each aspect goes one way. What a peer is told (every Set..., Place,
// SetBounds, SetColor...), it keeps itself where it needs it later (a
// window made late, a paint, a screen reader's question), and never reads
// back from the layer's object. What it is never told, it asks the layer
// for when it needs it:
//   TControl::Pressable    whether a press counts now (a button, or a box
//                          given a button's role)
//   TForm::Controls, TabChain, Group, FocusFirst
//                          the form's controls, the order Tab visits them,
//                          a group's members; the focus given to the first
//                          that takes it
//
// Lengths are pixels at 96 pixels per inch: an implementation scales them
// to the screen. Texts are UTF-8.
//
// What a peer reports, it reports by calling the layer's objects:
//   TControl::Click        a click, or what counts as one (Space on a
//                          button, an accessibility "Press")
//   TControl::KeyPressed   Space or Enter on the focused control, where
//                          the toolkit does not press the control itself
//                          (the layer decides what it does)
//   TControl::ArrowPressed an arrow key on the focused control (the layer
//                          moves among a group's choices)
//   TControl::TextEdited   the user changed an edit box's text
//   TForm::Closed          the window was closed (its close box, Close)
//   TForm::Rescaled        the screen's density changed under the window
// and, on the application it was made for (given to NewApplicationPeer,
// which hands it on to the forms' peers it makes, and they to their
// controls'), never through the global Application:
//   TApplication::Fail     the window system refused what the program
//                          needs (a window, a window class): the user is
//                          told and the process ends
//   TApplication::MainForm the window a box belongs to
#pragma once

#include "vcl/Graphics.h"
#include "vcl/System.h"

#include <memory>
#include <vector>

class TApplication;
class TControl;
class TForm;
struct TApplicationSettings;

namespace vcl {

enum class ControlKind { Edit, Label, Button };

// What a control is to assistive technology, beyond its kind.
enum class AccessibleRole {
    Default,      // the toolkit's own for the kind
    Button,       // pressed by a click, Space, Enter and the accessibility action
    RadioButton,  // the same, one choice of a group, checked while chosen
    Status,       // a label whose every new text is announced where the focus is
};

// The room a text takes in a font: its advance and the font's line height.
struct TextExtent {
    int width = 0;
    int height = 0;
};

// What a form's controls cover of its client area, from its top-left
// corner: the right-most edge, the lowest, and the least margin they keep
// on the left.
struct ControlsReach {
    int width = 0;
    int height = 0;
    int margin = 0;
    bool operator==(const ControlsReach&) const = default;
};

// A peer belongs to one object of the layer and is not copied.
class Peer {
public:
    Peer() = default;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    virtual ~Peer() = default;
};

// One control's side in the window system. The control tells it each
// change of its state, once the control has been made; the peer may show
// the state at once or when the window first shows.
class ControlPeer : public Peer {
public:
    virtual void Place(int left, int top, int width, int height) = 0;  // in the window's client area
    virtual void SetText(const String& text) = 0;
    virtual void SetFont(const TFont& font) = 0;  // the font the control is drawn in
    virtual void SetColors(TColor background, TColor text) = 0;
    // Drawn in the text's color, in the place vcl/Marks.h gives it.
    virtual void SetMark(TMark mark) = 0;
    virtual void SetVisible(bool visible) = 0;  // a hidden control is disabled too: nothing may activate it
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    virtual void SetToolTip(const String& hint) = 0;  // "" for none
    // A name given while the control has the focus is spoken: where the
    // screen readers of the platform say nothing of the toolkit's own
    // event for it, the peer announces it as FormPeer::Announce does.
    virtual void SetAccessibleName(const String& name) = 0;
    virtual void SetAccessibleDescription(const String& description) = 0;
    virtual void Focus() = 0;
    virtual bool HasFocus() const = 0;

    // Optional: the control's name, for the toolkit's own tools; where it
    // has none, nothing is to be done.
    virtual void SetName(const String&) {}
    // Optional: where the window system's assistive technology has no such
    // notion, nothing is to be done.
    virtual void SetAccessibleRole(AccessibleRole) {}
    // The name of the action a screen reader performs (a click); "" for the
    // toolkit's own.
    virtual void SetAccessibleAction(const String&) {}
    virtual void SetAccessibleChecked(bool) {}
    // The controls named alike make one group of choices, which screen
    // readers name so as the focus enters it.
    virtual void SetAccessibleGroup(const String&) {}
};

// A form's top-level window.
class FormPeer : public Peer {
public:
    virtual std::unique_ptr<ControlPeer> NewControl(TControl& control, ControlKind kind) = 0;
    virtual void SetCaption(const String& caption) = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;  // the outer frame, on the screen
    virtual void SetColor(TColor color) = 0;
    virtual TextExtent MeasureText(const TFont& font, const String& text) = 0;
    // Told before the window shows and whenever a control's fitting moves
    // it: a shorter window scrolls down to reach.height; one whose client
    // area is narrower than reach.width (a font wider than the layout's,
    // where its own is missing) widens to reach.width plus reach.margin,
    // so that no text is cut at the right edge. The window never narrows.
    virtual void SetReach(ControlsReach reach) = 0;
    virtual void Show() = 0;
    virtual void Close() = 0;
    // Has screen readers say text politely once the window shows, wherever
    // the focus is, without moving it and without showing anything.
    virtual void Announce(const String& text) = 0;

    // Optional: the font of the controls that have none of their own, told
    // before the form's controls are made (each is told its own font too).
    virtual void SetFont(const TFont&) {}
    // Optional: the title bar's icon, where windows have one of their own.
    virtual void SetIcon(const TIcon&) {}
    // Optional: where a window never scrolls sideways, nothing is to be done.
    virtual void SetHorzScrollBarVisible(bool) {}
    // Optional: the controls that take the focus, in the order Tab visits
    // them, where the toolkit moves the focus itself (a peer may instead
    // follow the form's TabChain).
    virtual void SetTabOrder(const std::vector<TControl*>&) {}
    // Optional: every control in the order screen readers read the window
    // (the form's ReadingOrder), where that is the order of the toolkit's
    // own elements rather than their places.
    virtual void SetReadingOrder(const std::vector<TControl*>&) {}
    // Optional: the control whose text heads the window's content, which
    // screen readers give as the content's label (a braille line shows it
    // beside whatever has the focus).
    virtual void SetAccessibleHeading(TControl&) {}
};

// The application's side: its windows, its event loop and its box.
class ApplicationPeer : public Peer {
public:
    virtual std::unique_ptr<FormPeer> NewForm(TForm& form) = 0;
    // Optional: the application's icon (taskbar, program file), where it
    // is not the program's own already.
    virtual void SetIcon(const TIcon&) {}
    // The program file's path, which names the application.
    virtual String ProgramFile() const = 0;
    virtual void Run() = 0;
    virtual void ProcessMessages() = 0;
    virtual void Terminate() = 0;
    // A modal box with one text and one OK button; returns once it is
    // closed. Nothing else of the application takes input meanwhile.
    virtual void ShowMessage(const String& caption, const String& text) = 0;
    // Tells the user, as the platform tells of a fault, that the program
    // cannot go on; the layer then ends the process.
    virtual void ReportFailure(const String& caption, const String& text) = 0;
};

// The implementation's application peer, for this application. programPath
// is the program file's path as the system gave it (argv[0]); the command
// line is not read.
std::unique_ptr<ApplicationPeer> NewApplicationPeer(TApplication& application, const char* programPath,
                                                    const TApplicationSettings& settings);

}  // namespace vcl
