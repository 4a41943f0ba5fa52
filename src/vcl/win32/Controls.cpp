// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Controls.h"

#include "vcl/Forms.h"
#include "vcl/win32/Peers.h"
#include "vcl/win32/Widgets.h"

#include <commctrl.h>
#include <initguid.h>  // defines the accessibility property GUIDs below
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
    };
    static const Kind kinds[] = {
        {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
        {L"STATIC", SS_LEFT | SS_NOPREFIX, 0},
        {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    const Kind& k = kinds[static_cast<int>(kind)];
    auto* peer = new ControlPeer{kind};
    const auto id = static_cast<INT_PTR>(firstControlId + owner.Controls().size());
    peer->hwnd = CreateWindowExW(k.extendedStyle, k.className, L"", WS_CHILD | WS_VISIBLE | k.style, 0, 0, 0, 0,
                                 WindowOf(owner), reinterpret_cast<HMENU>(id), Application->Peer().instance, nullptr);
    return peer;
}

// A full left click (pressed and released over the box) raises the click
// event, read-only or not; the pointer over it is the one the control asks.
LRESULT CALLBACK EditProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* edit = reinterpret_cast<TEdit*>(data);
    switch (message) {
    case WM_LBUTTONDOWN:
        edit->Peer().pressed = true;
        break;
    case WM_LBUTTONUP: {
        const bool wasPressed = edit->Peer().pressed;
        edit->Peer().pressed = false;
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        RECT client{};
        GetClientRect(hwnd, &client);
        const POINT where{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (wasPressed && PtInRect(&client, where))
            edit->Click();
        return result;
    }
    case WM_SETCURSOR:
        if (edit->Cursor() == TCursor::crArrow && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));  // IDC_ARROW
            return TRUE;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, EditProcedure, 1);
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

// What screen readers are told beyond a control's own text goes through
// the Dynamic Annotation service; where it is missing, nothing is added.
IAccPropServices* AccessibilityService()
{
    static IAccPropServices* service = [] {
        IAccPropServices* created = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void**>(&created))))
            created = nullptr;
        return created;
    }();
    return service;
}

void Annotate(HWND hwnd, const MSAAPROPID& property, const String& text)
{
    if (IAccPropServices* service = AccessibilityService())
        service->SetHwndPropStr(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property, Wide(text).c_str());
}

}  // namespace

}  // namespace vcl

// ---- TControl -------------------------------------------------------------

TControl::TControl(TForm& owner, vcl::ControlPeer* peer) : owner_(owner), peer_(peer), color_(owner.Color())
{
    SendMessageW(peer_->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(vcl::FontFor(owner.Font(), owner.Window().Dpi())),
                 FALSE);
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
// to pop up.
void TControl::UpdateToolTip()
{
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

void TControl::SetAccessibleName(const String& name) { vcl::Annotate(peer_->hwnd, PROPID_ACC_NAME, name); }

void TControl::SetAccessibleDescription(const String& description)
{
    vcl::Annotate(peer_->hwnd, PROPID_ACC_DESCRIPTION, description);
}

// ---- TEdit ----------------------------------------------------------------

TEdit::TEdit(TForm& owner) : TControl(owner, vcl::NewPeer(owner, vcl::ControlKind::Edit))
{
    SetWindowSubclass(Peer().hwnd, vcl::EditProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    SetColor(clWindow);
}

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

void TLabel::SetCaption(const String& caption)
{
    SetWindowTextW(Peer().hwnd, vcl::Wide(caption).c_str());
    TextChanged();
}

// Fits the text's width and the font's line height, in pixels at 96 per
// inch. An empty label keeps its size: there is nothing to fit.
void TLabel::TextChanged()
{
    Describe();
    const std::wstring text = vcl::TextOf(Peer().hwnd);
    if (text.empty())
        return;
    const UINT dpi = Owner().Window().Dpi();
    HDC dc = GetDC(Peer().hwnd);
    HGDIOBJ previous = SelectObject(dc, vcl::FontFor(Font(), dpi));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(Peer().hwnd, dc);
    SetBounds(Left(), Top(), vcl::Unscale(size.cx, dpi), vcl::Unscale(metrics.tmHeight, dpi));
}

// ---- TButton --------------------------------------------------------------

TButton::TButton(TForm& owner) : TControl(owner, vcl::NewPeer(owner, vcl::ControlKind::Button)) { SetColor(clBtnFace); }

String TButton::Caption() const { return vcl::Narrow(vcl::TextOf(Peer().hwnd)); }

void TButton::SetCaption(const String& caption)
{
    SetWindowTextW(Peer().hwnd, vcl::Wide(caption).c_str());
    TextChanged();
}
