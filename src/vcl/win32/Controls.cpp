// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Controls.h"

#include "vcl/Forms.h"
#include "vcl/win32/Peers.h"
#include "vcl/win32/Widgets.h"

#include <commctrl.h>
#include <oleacc.h>

namespace vcl {

ControlPeer::~ControlPeer()
{
    if (IsWindow(hwnd))
        DestroyWindow(hwnd);
}

namespace {

constexpr int firstControlId = 100;  // below are the dialog manager's own (IDOK, IDCANCEL...)

ControlPeer* NewPeer(TForm& owner, ControlKind kind)
{
    struct Kind {
        const wchar_t* className;
        DWORD style;
        DWORD extendedStyle;
        LONG role;  // for screen readers; 0: the standard object's
    };
    static const Kind kinds[] = {
        {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 0},
        {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, ROLE_SYSTEM_STATICTEXT},  // one line, never wrapped
        {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, ROLE_SYSTEM_PUSHBUTTON},
    };
    const Kind& k = kinds[static_cast<int>(kind)];
    auto* peer = new ControlPeer{kind, nullptr, false, nullptr};
    const auto id = static_cast<INT_PTR>(firstControlId + owner.Controls().size());
    peer->hwnd = CreateWindowExW(k.extendedStyle, k.className, L"", WS_CHILD | WS_VISIBLE | k.style, 0, 0, 0, 0,
                                 WindowOf(owner), reinterpret_cast<HMENU>(id), Application->Peer().instance, nullptr);
    // Later controls lie over earlier ones where they overlap, as each
    // swatch over its left-hand neighbour.
    SetWindowPos(peer->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    peer->accessible = std::make_unique<AccessibleTexts>(peer->hwnd, k.role);
    return peer;
}

// The whole box as the pupil sees it, sunken edge included, in the
// coordinates of its client area (where the edge lies at negative ones).
bool OverTheBox(HWND hwnd, LPARAM where)
{
    RECT box{};
    GetWindowRect(hwnd, &box);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&box), 2);
    return PtInRect(&box, POINT{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))}) != FALSE;
}

// Every control's own messages: its accessible object for screen readers,
// and for edit boxes a full left click (pressed and released over the box,
// edge included) that raises the click event, read-only or not.
LRESULT CALLBACK ControlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* control = reinterpret_cast<TControl*>(data);
    const bool edit = control->Peer().kind == ControlKind::Edit;
    switch (message) {
    case WM_GETOBJECT:
        if (const LRESULT object = control->Peer().accessible->Answer(wParam, lParam))
            return object;
        break;
    case WM_NCHITTEST:
        if (edit)
            return HTCLIENT;  // the edge takes the mouse as the inside does
        break;
    case WM_LBUTTONDOWN:
        if (edit)
            control->Peer().pressed = true;
        break;
    case WM_LBUTTONUP:
        if (edit) {
            const bool wasPressed = control->Peer().pressed;
            control->Peer().pressed = false;
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            if (wasPressed && OverTheBox(hwnd, lParam))
                control->Click();
            return result;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, ControlProcedure, 1);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

std::wstring TextOf(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Sizes a label to a text in its font, in pixels at 96 per inch. An empty
// text keeps the size: there is nothing to fit.
void FitLabel(TLabel& label, const std::wstring& text)
{
    if (text.empty())
        return;
    const UINT dpi = label.Owner().Window().Dpi();
    HDC dc = GetDC(label.Peer().hwnd);
    HGDIOBJ previous = SelectObject(dc, FontFor(label.Font(), dpi));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(label.Peer().hwnd, dc);
    label.SetBounds(label.Left(), label.Top(), Unscale(size.cx, dpi), Unscale(metrics.tmHeight, dpi));
}

}  // namespace

}  // namespace vcl

// ---- TControl -------------------------------------------------------------

TControl::TControl(TForm& owner, vcl::ControlPeer* peer) : owner_(owner), peer_(peer), color_(owner.Color())
{
    SendMessageW(peer_->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(vcl::FontFor(owner.Font(), owner.Window().Dpi())),
                 FALSE);
    SetWindowSubclass(peer_->hwnd, vcl::ControlProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

TControl::~TControl() { delete peer_; }

void TControl::SetName(const String& name) { name_ = name; }

void TControl::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    owner_.Window().Place(*this);
}

// A hidden control is disabled too, so that nothing can activate it.
void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    EnableWindow(peer_->hwnd, visible ? TRUE : FALSE);
    ShowWindow(peer_->hwnd, visible ? SW_SHOWNA : SW_HIDE);
}

// A tool of the form's tool tip control, present only while the hint is
// to pop up. Until the form has made its tool tip control there is nothing
// to do: it adds every control's tool when it makes it.
void TControl::UpdateToolTip()
{
    if (vcl::ToolTipsOf(owner_) == nullptr)
        return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = vcl::WindowOf(owner_);
    tool.uId = reinterpret_cast<UINT_PTR>(peer_->hwnd);
    SendMessageW(vcl::ToolTipsOf(owner_), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!ShowHint() || hint_.empty())
        return;
    std::wstring text = vcl::Wide(hint_);
    tool.lpszText = text.data();
    SendMessageW(vcl::ToolTipsOf(owner_), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TControl::SetCursor(TCursor cursor) { cursor_ = cursor; }

void TControl::SetFont(const TFont& font)
{
    font_ = font;
    parentFont_ = false;
    SendMessageW(peer_->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(vcl::FontFor(font, owner_.Window().Dpi())), TRUE);
    TextChanged();
}

void TControl::SetColor(TColor color)
{
    color_ = color;
    InvalidateRect(peer_->hwnd, nullptr, TRUE);
    Describe();
}

void TControl::SetAccessibleName(const String& name) { peer_->accessible->SetName(vcl::Wide(name)); }

void TControl::SetAccessibleDescription(const String& description)
{
    peer_->accessible->SetDescription(vcl::Wide(description));
}

// ---- TEdit ----------------------------------------------------------------

TEdit::TEdit(TForm& owner) : TControl(owner, vcl::NewPeer(owner, vcl::ControlKind::Edit)) { SetColor(clWindow); }

String TEdit::Text() const { return vcl::Narrow(vcl::TextOf(Peer().hwnd)); }

void TEdit::SetText(const String& text)
{
    SetWindowTextW(Peer().hwnd, vcl::Wide(text).c_str());
    TextChanged();
}

bool TEdit::ReadOnly() const { return (GetWindowLongW(Peer().hwnd, GWL_STYLE) & ES_READONLY) != 0; }
void TEdit::SetReadOnly(bool readOnly) { SendMessageW(Peer().hwnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0); }

// ---- TLabel ---------------------------------------------------------------

TLabel::TLabel(TForm& owner) : TControl(owner, vcl::NewPeer(owner, vcl::ControlKind::Label)) {}

String TLabel::Caption() const { return vcl::Narrow(vcl::TextOf(Peer().hwnd)); }

// The label takes the width of its new text before it shows it, and is then
// drawn whole: a static control paints a new text at once, at the size it
// has, and widening it afterwards would redraw only the strip uncovered.
void TLabel::SetCaption(const String& caption)
{
    const std::wstring text = vcl::Wide(caption);
    vcl::FitLabel(*this, text);
    SetWindowTextW(Peer().hwnd, text.c_str());
    InvalidateRect(Peer().hwnd, nullptr, TRUE);
    Describe();
}

void TLabel::TextChanged()
{
    Describe();
    vcl::FitLabel(*this, vcl::TextOf(Peer().hwnd));
    InvalidateRect(Peer().hwnd, nullptr, TRUE);
}

// ---- TButton --------------------------------------------------------------

TButton::TButton(TForm& owner) : TControl(owner, vcl::NewPeer(owner, vcl::ControlKind::Button)) { SetColor(clBtnFace); }

String TButton::Caption() const { return vcl::Narrow(vcl::TextOf(Peer().hwnd)); }

void TButton::SetCaption(const String& caption)
{
    SetWindowTextW(Peer().hwnd, vcl::Wide(caption).c_str());
    TextChanged();
}
