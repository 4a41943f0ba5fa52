// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Controls.h"

#include "vcl/Forms.h"
#include "vcl/Marks.h"
#include "vcl/win32/Peers.h"
#include "vcl/win32/Widgets.h"

#include <commctrl.h>
#include <oleacc.h>

#include <cmath>
#include <vector>

namespace vcl {

namespace {

struct KindOfWindow {
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
    LONG role;  // for screen readers; 0: the standard object's
};

const KindOfWindow& WindowKind(ControlKind kind)
{
    static const KindOfWindow kinds[] = {
        {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 0},
        {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, ROLE_SYSTEM_STATICTEXT},  // one line, never wrapped
        {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, ROLE_SYSTEM_PUSHBUTTON},
    };
    return kinds[static_cast<int>(kind)];
}

// The focus ring's two bands, each this wide at 96 dpi.
constexpr int ringBand = focusRingWidth / 2;

// Space and Enter, as a focused control hears them.
bool IsPressKey(WPARAM key) { return key == VK_SPACE || key == VK_RETURN; }

// An arrow key's step among a group's choices: -1 back, 1 on, 0 for any
// other key.
int ArrowStep(WPARAM key)
{
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        return -1;
    case VK_RIGHT:
    case VK_DOWN:
        return 1;
    default:
        return 0;
    }
}

LONG RoleFor(AccessibleRole role, ControlKind kind)
{
    switch (role) {
    case AccessibleRole::Button:
        return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::RadioButton:
        return ROLE_SYSTEM_RADIOBUTTON;
    case AccessibleRole::Status:
    case AccessibleRole::Default:
        break;
    }
    return WindowKind(kind).role;
}

// The subclass that every control's window is given.
constexpr UINT_PTR subclassId = 1;
// The window property that holds a control window's peer, the one place
// it is kept (the subclass's own data cannot be read back from outside its
// procedure: GetWindowSubclass is missing from mingw-w64's import library).
const wchar_t* const peerProperty = L"TrompilaControlPeer";

// The whole box as the pupil sees it, sunken edge included, in the
// coordinates of its client area (where the edge lies at negative ones).
bool OverTheBox(HWND hwnd, LPARAM where)
{
    RECT box{};
    GetWindowRect(hwnd, &box);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&box), 2);
    return PtInRect(&box, POINT{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))}) != FALSE;
}

}  // namespace

Win32ControlPeer::Win32ControlPeer(TControl& control, ControlKind kind, FormWindow& form)
    : control_(control), kind_(kind), form_(form), accessible_(WindowKind(kind).role)
{
}

Win32ControlPeer::~Win32ControlPeer()
{
    if (hwnd_ != nullptr && IsWindow(hwnd_))
        DestroyWindow(hwnd_);
}

Win32ControlPeer* Win32ControlPeer::From(HWND hwnd)
{
    return hwnd != nullptr ? static_cast<Win32ControlPeer*>(GetPropW(hwnd, peerProperty)) : nullptr;
}

HWND Win32ControlPeer::Handle()
{
    if (hwnd_ != nullptr)
        return hwnd_;
    const KindOfWindow& kind = WindowKind(kind_);
    DWORD style = WS_CHILD | kind.style | (visible_ ? WS_VISIBLE : WS_DISABLED);
    if (kind_ == ControlKind::Edit && readOnly_)
        style |= ES_READONLY;
    const RECT place = Placed();
    hwnd_ = CreateWindowExW(kind.extendedStyle, kind.className, Wide(text_).c_str(), style, place.left, place.top,
                            place.right - place.left, place.bottom - place.top, form_.Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(form_.NextControlId())),
                            GetModuleHandleW(nullptr), nullptr);
    if (hwnd_ == nullptr)
        form_.Fail("CreateWindowEx " + Narrow(kind.className) + ", " + std::to_string(GetLastError()));
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form_.Font(font_)), FALSE);
    KeepMargins();
    SetPropW(hwnd_, peerProperty, this);
    SetWindowSubclass(hwnd_, Procedure, subclassId, 0);
    accessible_.Attach(hwnd_);
    UpdateTool();
    return hwnd_;
}

RECT Win32ControlPeer::Placed() const { return form_.Placed(place_.left, place_.top, place_.width, place_.height); }

void Win32ControlPeer::Place(int left, int top, int width, int height)
{
    place_ = {left, top, width, height};
    if (hwnd_ == nullptr)
        return;
    const RECT place = Placed();
    SetWindowPos(hwnd_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (!group_.empty())
        form_.PlaceGroup(group_);
}

void Win32ControlPeer::SetAccessibleGroup(const String& group)
{
    group_ = group;
    form_.PlaceGroup(group);
}

// A static control paints a new text at once, at the size it has; the
// layer gives it its new size first, and it is then drawn whole.
void Win32ControlPeer::SetText(const String& text)
{
    text_ = text;
    if (hwnd_ == nullptr)
        return;
    SetWindowTextW(hwnd_, Wide(text).c_str());
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32ControlPeer::SetFont(const TFont& font)
{
    font_ = font;
    if (hwnd_ == nullptr)
        return;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form_.Font(font)), TRUE);
    KeepMargins();
}

void Win32ControlPeer::KeepMargins()
{
    if (kind_ != ControlKind::Edit || !control_.Pressable())
        return;
    const int margin = Scale(ringBand + 1, form_.Dpi());
    SendMessageW(hwnd_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
}

void Win32ControlPeer::SetAccessibleRole(AccessibleRole role)
{
    accessible_.SetRole(RoleFor(role, kind_));
    if (hwnd_ != nullptr)
        KeepMargins();
}

// A light band along the outer edge and a dark one inside it, so that one
// of the two stands out from the control's paint (every paint is light
// enough for the dark one) and from the window around it, light or dark.
void PaintRing(HDC dc, RECT band, UINT dpi)
{
    const int width = Scale(ringBand, dpi);
    for (const int stock : {WHITE_BRUSH, BLACK_BRUSH}) {
        auto* brush = static_cast<HBRUSH>(GetStockObject(stock));
        for (int step = 0; step < width; ++step) {
            FrameRect(dc, &band, brush);
            InflateRect(&band, -1, -1);
        }
    }
}

bool Win32ControlPeer::RingOutside() const { return control_.Pressable() && HoldsText(place_.width, place_.height); }

RECT Win32ControlPeer::RingAround() const
{
    RECT ring = Placed();
    const int reach = Scale(focusRingWidth, form_.Dpi());
    InflateRect(&ring, reach, reach);
    return ring;
}

// Over the whole window, edge included, once the control has painted
// itself and its edge; a box that holds a text has its ring around it,
// on the form (FormWindow's WM_PAINT).
void Win32ControlPeer::PaintFocusRing()
{
    if (!control_.Pressable() || !HasFocus() || RingOutside())
        return;
    RECT band{};
    GetWindowRect(hwnd_, &band);
    OffsetRect(&band, -band.left, -band.top);
    HDC dc = GetWindowDC(hwnd_);
    PaintRing(dc, band, form_.Dpi());
    ReleaseDC(hwnd_, dc);
}

// Over the window, edge included, once the control has painted itself.
void Win32ControlPeer::PaintMark()
{
    const std::vector<MarkPolygon> shape = MarkShape(mark_, place_.width, place_.height);
    if (shape.empty())
        return;
    // The outline's points in sixteenths of a pixel, which the DC maps to
    // its pixels: a curve of a few pixels keeps its shape where points
    // rounded to whole pixels would bend it.
    constexpr int subpixels = 16;
    const double scale = static_cast<double>(form_.Dpi()) * subpixels / USER_DEFAULT_SCREEN_DPI;
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const MarkPolygon& polygon : shape) {
        for (const MarkPoint& point : polygon)
            points.push_back(
                {static_cast<LONG>(std::lround(point.x * scale)), static_cast<LONG>(std::lround(point.y * scale))});
        counts.push_back(static_cast<INT>(polygon.size()));
    }
    HDC dc = GetWindowDC(hwnd_);
    const int oldMode = SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, subpixels, subpixels, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);
    const HGDIOBJ oldBrush = SelectObject(dc, form_.Brush(textColor_));
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(dc, ALTERNATE);  // the even-odd rule
    PolyPolygon(dc, points.data(), counts.data(), static_cast<int>(counts.size()));
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SetMapMode(dc, oldMode);
    ReleaseDC(hwnd_, dc);
}

void Win32ControlPeer::SetMark(TMark mark)
{
    mark_ = mark;
    if (hwnd_ != nullptr)
        InvalidateRect(hwnd_, nullptr, TRUE);
}

// The form answers WM_CTLCOLOR... with these.
void Win32ControlPeer::SetColors(TColor background, TColor text)
{
    background_ = background;
    textColor_ = text;
    if (hwnd_ != nullptr)
        InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32ControlPeer::SetVisible(bool visible)
{
    visible_ = visible;
    if (hwnd_ == nullptr)
        return;
    EnableWindow(hwnd_, visible ? TRUE : FALSE);
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32ControlPeer::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    if (hwnd_ != nullptr && kind_ == ControlKind::Edit)
        SendMessageW(hwnd_, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void Win32ControlPeer::SetToolTip(const String& hint)
{
    toolTip_ = hint;
    UpdateTool();
}

void Win32ControlPeer::UpdateTool()
{
    if (form_.ToolTips() == nullptr || hwnd_ == nullptr)
        return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form_.Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    SendMessageW(form_.ToolTips(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (toolTip_.empty())
        return;
    std::wstring text = Wide(toolTip_);
    tool.lpszText = text.data();
    SendMessageW(form_.ToolTips(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Win32ControlPeer::SetAccessibleName(const String& name) { accessible_.SetName(Wide(name)); }

void Win32ControlPeer::SetAccessibleDescription(const String& description)
{
    accessible_.SetDescription(Wide(description));
}

void Win32ControlPeer::Focus() { SetFocus(Handle()); }

LRESULT CALLBACK Win32ControlPeer::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    // (the property is set before the subclass, and removed with it)
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, Procedure, subclassId);
        RemovePropW(hwnd, peerProperty);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return From(hwnd)->Handle(message, wParam, lParam);
}

// Every control's own messages: its accessible object for screen readers
// and the press it asks for; for edit boxes a full left click (pressed and
// released over the box, edge included) that raises the click event,
// read-only or not; Space and Enter where the window does not press the
// control itself (any key on an edit box given a button's role, Enter on a
// button); the focus ring. An edit box given a button's role never shows
// its text selected, which would hide its paint: the mouse goes to the
// control, not to the box's own selecting, and it has no Copy menu.
LRESULT Win32ControlPeer::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool edit = kind_ == ControlKind::Edit;
    const bool pressable = edit && control_.Pressable();
    const bool keyPresses =
        IsPressKey(wParam) && (edit ? control_.Pressable() : kind_ == ControlKind::Button && wParam == VK_RETURN);
    constexpr LPARAM repeated = 1 << 30;  // the key was down already
    switch (message) {
    case WM_GETOBJECT:
        if (const LRESULT object = accessible_.Answer(wParam, lParam))
            return object;
        break;
    case pressMessage:
        control_.Click();
        return 0;
    case WM_KEYDOWN:
        if (keyPresses) {
            if ((lParam & repeated) == 0)
                control_.KeyPressed();
            return 0;
        }
        if (ArrowStep(wParam) != 0 && control_.ArrowPressed(ArrowStep(wParam)))
            return 0;
        if (pressable) {  // Ctrl+A, Shift and an arrow… select nothing
            const LRESULT result = DefSubclassProc(hwnd_, message, wParam, lParam);
            SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(-1), 0);
            return result;
        }
        break;
    case WM_CHAR:
        if (keyPresses)
            return 0;  // taken by the key's press, not typed
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = DefSubclassProc(hwnd_, message, wParam, lParam);
        if (edit && control_.Pressable())
            HideCaret(hwnd_);  // nothing is typed here: the ring shows the focus
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
        if (RingOutside()) {
            const RECT ring = RingAround();
            InvalidateRect(GetParent(hwnd_), &ring, TRUE);
        }
        return result;
    }
    case WM_PAINT:
    case WM_NCPAINT: {
        const LRESULT result = DefSubclassProc(hwnd_, message, wParam, lParam);
        PaintMark();
        PaintFocusRing();
        return result;
    }
    case WM_NCHITTEST:
        if (edit)
            return HTCLIENT;  // the edge takes the mouse as the inside does
        break;
    case WM_LBUTTONDOWN:
        pressed_ = edit;
        if (pressable) {
            SetFocus(hwnd_);
            SetCapture(hwnd_);  // the release is seen wherever it happens
            return 0;
        }
        break;
    case WM_LBUTTONDBLCLK:
    case WM_CONTEXTMENU:
        if (pressable)
            return 0;
        break;
    case WM_LBUTTONUP:
        if (edit) {
            const bool wasPressed = pressed_;
            pressed_ = false;
            const LRESULT result = pressable ? 0 : DefSubclassProc(hwnd_, message, wParam, lParam);
            if (pressable && GetCapture() == hwnd_)
                ReleaseCapture();
            if (wasPressed && OverTheBox(hwnd_, lParam))
                control_.Click();
            return result;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd_, message, wParam, lParam);
}

HWND WindowOf(const TControl& control) { return static_cast<Win32ControlPeer&>(control.Peer()).Handle(); }

}  // namespace vcl
