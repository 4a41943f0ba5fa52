// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 side of the application, forms and controls, shared by the
// Win32 implementation's sources.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Forms.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "vcl/win32/Accessible.h"

#include <map>
#include <memory>
#include <string>

namespace vcl {

std::wstring Wide(const String& text);
String Narrow(const std::wstring& text);

// A system color's value from the desktop's settings; other colors as they
// are (a TColor is a COLORREF).
COLORREF ToColorRef(TColor color);

// A font for a pixel density: the family, or its stand-in where the family
// is not installed; owned by the application, shared by every control.
HFONT FontFor(const TFont& font, UINT dpi);

// Pixels at 96 pixels per inch to the window's pixels, and back.
inline int Scale(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), 96); }
inline int Unscale(int value, UINT dpi) { return MulDiv(value, 96, static_cast<int>(dpi)); }

enum class ControlKind { Edit, Label, Button };

struct ControlPeer {
    ControlKind kind;
    HWND hwnd = nullptr;
    bool pressed = false;  // a left button went down on it
    std::unique_ptr<AccessibleTexts> accessible;
    ~ControlPeer();
};

// A form's top-level window. The controls sit directly on it.
class FormWindow {
public:
    explicit FormWindow(TForm& form);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    // The tool tip control, made when the pointer first comes over the
    // window (nothing the first paint needs); null until then.
    HWND ToolTips() const { return toolTips_; }
    UINT Dpi() const;
    // A solid brush of a color, kept while the window lives.
    HBRUSH Brush(TColor color);
    // Places a control at its bounds, scaled and shifted by the scroll.
    void Place(const TControl& control) const;
    // Gives the focus to the next control of the tab chain that can take
    // it (step 1) or the one before (-1), round the end.
    void MoveFocus(int step);
    // The controls' lowest edge against the client area: shows the
    // vertical scroll bar where they do not fit.
    void UpdateScrollBar();
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    TControl* ControlOf(HWND hwnd) const;
    void ScrollTo(int position);
    void TurnWheel(int delta);
    void Rescale();
    void MakeToolTips();

    TForm& form_;
    HWND hwnd_ = nullptr;
    HWND toolTips_ = nullptr;
    std::map<TColor, HBRUSH> brushes_;
    int scroll_ = 0;  // pixels scrolled down
    // The wheel's turns since the window opened, and the pixels they have
    // scrolled: fine steps of a touchpad add up until they make a pixel.
    long long wheelTurned_ = 0;
    long long wheelScrolled_ = 0;
};

struct ApplicationPeer {
    HINSTANCE instance = nullptr;
    String title;
    std::map<std::wstring, std::wstring> standIns;  // missing family -> installed stand-in
    std::map<std::pair<std::wstring, int>, HFONT> fonts;
    HICON largeIcon = nullptr;  // MAINICON
    ~ApplicationPeer();
};

// The window class of forms, registered once.
extern const wchar_t* const formClassName;

}  // namespace vcl
