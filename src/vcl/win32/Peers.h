// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 implementation's peers, shared by its sources and reached by
// its tests through Widgets.h.
#pragma once

#include "vcl/Peers.h"
#include "vcl/win32/Accessible.h"
#include "vcl/win32/Convert.h"

#include <oleacc.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TApplication;
class TControl;
class TForm;

namespace vcl {

class FormWindow;

// What the application's peer lends each form's window, and through it
// each control's: the application to fail through, and the fonts it makes
// once for every window.
class Win32Application {
public:
    virtual TApplication& Layer() const = 0;
    // A font for a pixel density: the family, or its stand-in where the
    // family is not installed.
    virtual HFONT Font(const TFont& font, UINT dpi) = 0;

protected:
    ~Win32Application() = default;
};

// A control's window. It is made when the form first shows, or when
// something first needs it (Handle), with the whole of what the peer has
// been told at once: one CreateWindowEx instead of a dozen calls, each a
// round trip to the window server. The form's window answers the
// control's color and pointer messages from what the peer was told too.
class Win32ControlPeer final : public ControlPeer {
public:
    Win32ControlPeer(TControl& control, ControlKind kind, FormWindow& form);
    ~Win32ControlPeer() override;

    void Place(int left, int top, int width, int height) override;
    void SetText(const String& text) override;
    void SetFont(const TFont& font) override;
    void SetColors(TColor background, TColor text) override;
    void SetMark(TMark mark) override;
    void SetVisible(bool visible) override;
    void SetReadOnly(bool readOnly) override;
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }
    void SetToolTip(const String& hint) override;
    void SetAccessibleName(const String& name) override;
    void SetAccessibleDescription(const String& description) override;
    void Focus() override;
    bool HasFocus() const override { return hwnd_ != nullptr && GetFocus() == hwnd_; }
    void SetAccessibleRole(AccessibleRole role) override;
    void SetAccessibleAction(const String& action) override { accessible_.SetAction(Wide(action)); }
    void SetAccessibleChecked(bool checked) override { accessible_.SetChecked(checked); }
    void SetAccessibleGroup(const String& group) override;

    // The peer of a control's window, from the window's own handle; null
    // for any other window.
    static Win32ControlPeer* From(HWND hwnd);
    // The control's window, made if it is not yet.
    HWND Handle();
    TControl& Control() const { return control_; }
    // Where the control's window lies in the form's client area, from the
    // place the peer was told, as the form is scrolled now.
    RECT Placed() const;
    // Whether the control's focus ring lies around it, on the form (a box
    // that holds a text), and where.
    bool RingOutside() const;
    RECT RingAround() const;
    // Puts the window where it was told to be, the form having scrolled.
    void PlaceAgain() { Place(place_.left, place_.top, place_.width, place_.height); }
    TColor Background() const { return background_; }
    TColor TextColor() const { return textColor_; }
    TCursor Cursor() const { return cursor_; }
    // Makes the control's tool of the form's tool tip control anew, present
    // only while there is a hint to pop up. Until the form has made its tool
    // tip control, and the control its window, there is nothing to do: each
    // adds the tools it can when it is made.
    void UpdateTool();

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Room inside an edit box for the focus ring, kept after every font
    // change (which resets an edit box's margins).
    void KeepMargins();
    void PaintMark();
    void PaintFocusRing();

    TControl& control_;
    ControlKind kind_;
    FormWindow& form_;
    HWND hwnd_ = nullptr;
    // What the control has told its peer.
    struct {
        int left = 0, top = 0, width = 0, height = 0;  // in the layout
    } place_;
    bool visible_ = true;
    TFont font_;
    String group_;
    String text_;
    TColor background_ = clWindow;
    TColor textColor_ = clWindowText;
    TMark mark_ = TMark::None;
    bool readOnly_ = false;
    TCursor cursor_ = TCursor::crDefault;
    String toolTip_;
    bool pressed_ = false;  // a left button went down on it
    AccessibleTexts accessible_;
};

// A form's top-level window, with one window procedure for all forms; the
// controls sit directly on it.
class FormWindow final : public FormPeer {
public:
    FormWindow(TForm& form, Win32Application& application);
    ~FormWindow() override;

    std::unique_ptr<ControlPeer> NewControl(TControl& control, ControlKind kind) override;
    void SetCaption(const String& caption) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetColor(TColor color) override;
    void SetIcon(const TIcon& icon) override;
    TextExtent MeasureText(const TFont& font, const String& text) override;
    void SetReach(ControlsReach reach) override;
    void Show() override;
    void Close() override;
    void Announce(const String& text) override { announcer_.Say(Wide(text)); }

    HWND Handle() const { return hwnd_; }
    // Lays the group of this name under its members, as they are placed
    // now, made the first time; until the controls' windows are made (Show),
    // only its name is kept.
    void PlaceGroup(const String& name);
    UINT Dpi() const { return vcl::Dpi(hwnd_); }
    // The tool tip control, made when the pointer first comes over the
    // window (nothing the first paint needs); null until then.
    HWND ToolTips() const { return toolTips_; }
    // A control's rectangle in the client area, scaled and scrolled.
    RECT Placed(int left, int top, int width, int height) const;
    // Gives the focus to the next control of the tab chain that can take
    // it (step 1) or the one before (-1), round the end.
    void MoveFocus(int step);
    // A solid brush of a color, kept while the window lives.
    HBRUSH Brush(TColor color);
    // Placed on each control's peer as it is made.
    int NextControlId() { return nextControlId_++; }
    // The font for the window's density; the program ended, the user told
    // that the window system refused what it needs.
    HFONT Font(const TFont& font) const { return application_.Font(font, Dpi()); }
    [[noreturn]] void Fail(const String& what) const;

    // The window class of forms, with the application's icon as its large
    // icon (the taskbar, Alt+Tab); registered once, before the first form.
    static void RegisterWindowClass(HICON icon, TApplication& application);
    static void UnregisterWindowClass();
    // The form's window from its handle; null for any other window.
    static FormWindow* From(HWND hwnd);

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void UpdateScrollBar();
    void ScrollTo(int position);
    // Makes one of the windows that screen readers alone see, or ends the
    // program as for any window refused.
    void MakeScreenReaderWindow(ScreenReaderWindow& window, const RECT& place);
    // The announcements' window is the window's status bar, where screen
    // readers look for it (NVDA at the bottom left of the client area):
    // it keeps the last one, read again on request. It shows nothing of
    // its own.
    void PlaceStatusBar();
    void TurnWheel(int delta);
    void MakeToolTips();

    TForm& form_;
    Win32Application& application_;
    TColor color_ = clBtnFace;  // as the form was told
    HWND hwnd_ = nullptr;
    HWND toolTips_ = nullptr;
    HWND lastFocus_ = nullptr;  // the control that had the focus when the window was last deactivated
    std::map<TColor, HBRUSH> brushes_;
    ControlsReach reach_;  // what the controls cover
    int scroll_ = 0;       // pixels scrolled down
    // The wheel's turns since the window opened, and the pixels they have
    // scrolled: fine steps of a touchpad add up until they make a pixel.
    long long wheelTurned_ = 0;
    long long wheelScrolled_ = 0;
    int nextControlId_;
    bool controlsMade_ = false;
    AccessibleTexts accessible_{0};                        // the window's own
    ScreenReaderWindow announcer_{ROLE_SYSTEM_STATUSBAR};  // along the client area's bottom edge
    std::map<String, std::unique_ptr<ScreenReaderWindow>> groups_;
};

// The focus ring's two bands, within an outer edge.
void PaintRing(HDC dc, RECT band, UINT dpi);

}  // namespace vcl
