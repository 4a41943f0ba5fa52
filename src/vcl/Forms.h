// SPDX-License-Identifier: GPL-3.0-or-later
// Windows and the application object.
//
// A form is a top-level window whose client area holds controls at fixed
// pixel positions. It does not lay its controls out: resizing moves none of
// them; a window made shorter than its controls scrolls vertically. One made
// narrower scrolls sideways where the window system offers a horizontal
// scroll bar and the form shows it (HorzScrollBarVisible, true unless told
// otherwise); elsewhere it simply cuts them off.
//
// The application object owns the window system's connection and every
// form. Creating a form stores its reference in the caller's variable
// before the layout is built, then builds the layout, then raises the
// form's creation event. The first form created is the main form; closing
// it ends the event loop.
//
// A form class brings its layout as a free function BuildLayout(Form&),
// found beside the class, which creates the controls with their properties
// and event bindings; the form class itself overrides nothing.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Peers.h"
#include "vcl/System.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TForm : public TObject {
public:
    TForm();
    ~TForm() override;

    const String& Caption() const { return caption_; }
    void SetCaption(const String& caption);

    // The outer frame's bounds on the screen, title bar included. Where the
    // window system draws no frame, they are the client area's.
    void SetBounds(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    const TIcon& Icon() const { return icon_; }
    void SetIcon(const TIcon& icon);
    bool HorzScrollBarVisible() const { return horzScrollBarVisible_; }
    void SetHorzScrollBarVisible(bool visible);
    // The window's own hint setting, which controls follow unless they set
    // their own. Off by default.
    bool ShowHint() const { return showHint_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Show();
    // Closes the window; closing the main form ends the application. There
    // is no close query: the window closes at once.
    void Close();

    TNotifyEvent OnCreate;

    template <class Control>
    Control* CreateControl()
    {
        controls_.push_back(std::make_unique<Control>(*this));
        return static_cast<Control*>(controls_.back().get());
    }
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
    // The controls of a group of choices, in their TabOrder.
    std::vector<TControl*> Group(const String& name) const;
    // Chains the keyboard focus through the controls in their TabOrder
    // (told the window system from the window's first showing on).
    void ApplyTabOrder();
    // The controls that take the focus, in their TabOrder.
    std::vector<TControl*> TabChain() const;
    // Every control in the order a screen reader reads the window: the tab
    // chain, each control that takes no focus (a label) read after the
    // control above it, a group of choices read whole.
    std::vector<TControl*> ReadingOrder() const;
    // The control that has the window's keyboard focus, if any.
    TControl* FocusedControl() const;
    // Gives the focus to the first visible control of the tab chain.
    void FocusFirst();
    // True while a modal box of the application is open: the window's
    // controls then refuse activation on every channel, not only the mouse
    // and keyboard that the window system already holds back.
    bool InputBlocked() const;

    vcl::FormPeer& Peer() const { return *peer_; }

    // Has screen readers say text politely, wherever the focus is; nothing
    // is said before the window shows.
    void Announce(const String& text);
    // The control whose text heads the window's content, for screen
    // readers: the content's label, read with the focused control on a
    // braille line, without taking a Tab stop.
    void SetAccessibleHeading(TControl& heading) { peer_->SetAccessibleHeading(heading); }

    // A control has fitted itself to its text; once the window shows, it
    // widens where the control would pass its right edge.
    void ControlFitted();

    // The platform tells of the window's closing; closing the main form
    // ends the application.
    void Closed();
    // The platform tells of a new screen density: the controls are drawn,
    // fitted and placed again.
    void Rescaled();

private:
    vcl::ControlsReach Reach() const;
    // Tells the window what its controls reach, where that has changed
    // since it was last told.
    void TellReach();
    void TellOrder();

    std::unique_ptr<vcl::FormPeer> peer_;  // goes last, after the controls that live on it
    std::vector<std::unique_ptr<TControl>> controls_;
    String caption_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TColor color_ = clBtnFace;
    TFont font_;
    TIcon icon_;
    bool horzScrollBarVisible_ = true;
    bool showHint_ = false;
    bool visible_ = false;
    bool shown_ = false;
    std::optional<vcl::ControlsReach> toldReach_;
};

// What a program tells the platform of itself when it starts: plain
// settings, which the platform applies in its own way or not at all.
struct TApplicationSettings {
    // The desktop entry that stands for the program (on Linux, where docks
    // find the taskbar icon through it).
    String desktopEntry;
    // The language of the platform's own texts, such as a message box's
    // buttons, where the platform has them in it ("fr").
    String language;
    // Font families that stand in for others wherever those are missing.
    std::vector<std::pair<String, String>> fontSubstitutes;
    // The one line printed when no graphical display can be reached;
    // "{program}" is replaced by the program's name.
    String noDisplayMessage = "{program}: no graphical display could be opened.";
    // What the user is told when the window system fails the program (a
    // window it could not make); "{program}" as above, "{what}" the
    // failure in the window system's terms.
    String failureMessage = "{program} cannot go on: the window system failed ({what}).";
};

class TApplication : public TObject {
public:
    // programPath is the program file's path, which names the application;
    // the command line is not read. Where no graphical display can be
    // reached, prints the settings' line and ends the process with status 1.
    TApplication(const char* programPath, const TApplicationSettings& settings);
    ~TApplication() override;

    template <class Form>
    void CreateForm(Form*& reference)
    {
        auto* form = new Form;
        reference = form;
        Adopt(form);
        BuildLayout(*form);
        if (form->OnCreate)
            form->OnCreate(form);
        if (form->Visible())
            form->Show();
    }

    // Handles events until the main form closes.
    void Run();
    // Handles the events that are waiting, then returns.
    void ProcessMessages();
    void Terminate();
    // Ends the program because the window system failed it (a window that
    // could not be made): one clear message as the platform gives it, then
    // exit status 1.
    [[noreturn]] void Fail(const String& what);

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
    // The application's name as shown outside its windows: the program
    // file's name without folder or extension.
    String Title() const;
    // The application icon, loaded from the resource MAINICON.
    const TIcon& Icon() const { return icon_; }

    // Destroys a form before the application ends (tests create many).
    void Release(TForm* form);

    vcl::ApplicationPeer& Peer() const { return *peer_; }

    // Counts the modal boxes open, for InputBlocked (ShowMessage's business).
    void BeginModal() { ++modalBoxes_; }
    void EndModal() { --modalBoxes_; }
    bool ModalBoxOpen() const { return modalBoxes_ > 0; }

private:
    void Adopt(TForm* form);

    std::unique_ptr<vcl::ApplicationPeer> peer_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TIcon icon_;
    String failureMessage_;
    int modalBoxes_ = 0;
};

extern TApplication* Application;
