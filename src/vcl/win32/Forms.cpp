// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/win32/Peers.h"
#include "vcl/win32/Widgets.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace vcl {

const wchar_t* const formClassName = L"TrompilaForm";

namespace {

// How far the window scrolls for a click on a scroll bar's arrow and for a
// notch of the mouse wheel, in pixels at 96 per inch.
constexpr int scrollLinePixels = 20;
constexpr int wheelNotchPixels = 40;

}  // namespace

FormWindow::FormWindow(TForm& form) : form_(form)
{
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, formClassName, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                            Application->Peer().instance, this);
}

void FormWindow::MakeToolTips()
{
    if (toolTips_ != nullptr)
        return;
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    toolTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                Application->Peer().instance, nullptr);
    for (const auto& control : form_.Controls())
        control->SetHint(control->Hint());  // adds its tool
}

FormWindow::~FormWindow()
{
    if (IsWindow(toolTips_))
        DestroyWindow(toolTips_);
    if (IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    for (const auto& [color, brush] : brushes_)
        DeleteObject(brush);
}

UINT FormWindow::Dpi() const
{
    const UINT dpi = GetDpiForWindow(hwnd_);
    return dpi != 0 ? dpi : 96;
}

HBRUSH FormWindow::Brush(TColor color)
{
    HBRUSH& brush = brushes_[color];
    if (brush == nullptr)
        brush = CreateSolidBrush(ToColorRef(color));
    return brush;
}

void FormWindow::Place(const TControl& control) const
{
    const UINT dpi = Dpi();
    SetWindowPos(control.Peer().hwnd, nullptr, Scale(control.Left(), dpi), Scale(control.Top(), dpi) - scroll_,
                 Scale(control.Width(), dpi), Scale(control.Height(), dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::UpdateScrollBar()
{
    int bottom = 0;
    for (const auto& control : form_.Controls())
        bottom = std::max(bottom, control->Top() + control->Height());
    RECT client{};
    GetClientRect(hwnd_, &client);
    // The range runs from the first pixel to the last: a window exactly as
    // tall as its controls has nothing to scroll.
    SCROLLINFO info{
        sizeof info, SIF_RANGE | SIF_PAGE, 0, Scale(bottom, Dpi()) - 1, static_cast<UINT>(client.bottom), 0, 0};
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    ScrollTo(scroll_);
}

void FormWindow::ScrollTo(int position)
{
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd_, SB_VERT, &info);
    const int highest = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
    position = std::clamp(position, 0, highest);
    if (position == scroll_)
        return;
    scroll_ = position;
    SCROLLINFO pos{sizeof pos, SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(hwnd_, SB_VERT, &pos, TRUE);
    for (const auto& control : form_.Controls())
        Place(*control);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void FormWindow::TurnWheel(int delta)
{
    wheelTurned_ += delta;
    const long long pixels = wheelTurned_ * Scale(wheelNotchPixels, Dpi()) / WHEEL_DELTA;
    ScrollTo(scroll_ - static_cast<int>(pixels - wheelScrolled_));
    wheelScrolled_ = pixels;
}

void FormWindow::Rescale()
{
    const UINT dpi = Dpi();
    for (const auto& control : form_.Controls()) {
        SendMessageW(control->Peer().hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control->Font(), dpi)), TRUE);
        control->SetFont(control->Font());  // labels fit their text again
        Place(*control);
    }
    UpdateScrollBar();
}

void FormWindow::MoveFocus(int step)
{
    std::vector<TControl*> chain;
    for (TControl* control : form_.TabChain())
        if (IsWindowVisible(control->Peer().hwnd) && IsWindowEnabled(control->Peer().hwnd))
            chain.push_back(control);
    if (chain.empty())
        return;
    const auto count = static_cast<int>(chain.size());
    const auto focused = std::find_if(chain.begin(), chain.end(),
                                      [](const TControl* control) { return control->Peer().hwnd == GetFocus(); });
    const int from = focused == chain.end() ? (step > 0 ? -1 : 0) : static_cast<int>(focused - chain.begin());
    SetFocus(chain[static_cast<std::size_t>(((from + step) % count + count) % count)]->Peer().hwnd);
}

TControl* FormWindow::ControlOf(HWND hwnd) const
{
    for (const auto& control : form_.Controls())
        if (control->Peer().hwnd == hwnd)
            return control.get();
    return nullptr;
}

LRESULT CALLBACK FormWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* window = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return window != nullptr ? window->Handle(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam != 0)
            if (TControl* control = ControlOf(reinterpret_cast<HWND>(lParam)))
                control->Click();
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        if (TControl* control = ControlOf(reinterpret_cast<HWND>(lParam))) {
            auto* dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, ToColorRef(control->Color()));
            SetTextColor(dc, ToColorRef(control->TextColor()));
            return reinterpret_cast<LRESULT>(Brush(control->Color()));
        }
        break;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(hwnd_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, Brush(form_.Color()));
        return 1;
    }
    case WM_CLOSE:  // hidden, not destroyed: the form lives as long as the application
        ShowWindow(hwnd_, SW_HIDE);
        form_.Closed();
        return 0;
    case WM_SIZE:
        UpdateScrollBar();
        break;
    case WM_VSCROLL: {
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd_, SB_VERT, &info);
        const int line = Scale(scrollLinePixels, Dpi());
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            ScrollTo(scroll_ - line);
            break;
        case SB_LINEDOWN:
            ScrollTo(scroll_ + line);
            break;
        case SB_PAGEUP:
            ScrollTo(scroll_ - static_cast<int>(info.nPage));
            break;
        case SB_PAGEDOWN:
            ScrollTo(scroll_ + static_cast<int>(info.nPage));
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            ScrollTo(info.nTrackPos);
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        TurnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    // Sent up by each control as the pointer moves over it: the moment the
    // hints are first needed, and where the controls' pointers are chosen.
    case WM_SETCURSOR: {
        MakeToolTips();
        const TControl* control = ControlOf(reinterpret_cast<HWND>(wParam));
        if (control != nullptr && control->Cursor() == TCursor::crArrow && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));  // IDC_ARROW
            return TRUE;
        }
        break;
    }
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        Rescale();
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

HWND WindowOf(const TControl& control) { return control.Peer().hwnd; }
HWND WindowOf(const TForm& form) { return form.Window().Handle(); }
HWND ToolTipsOf(const TForm& form) { return form.Window().ToolTips(); }

}  // namespace vcl

TForm::TForm() : window_(new vcl::FormWindow(*this)) {}

TForm::~TForm()
{
    controls_.clear();  // each control destroys its window before the form's goes
    delete window_;
}

String TForm::Caption() const
{
    wchar_t text[256] = {};
    GetWindowTextW(window_->Handle(), text, 256);
    return vcl::Narrow(text);
}

void TForm::SetCaption(const String& caption) { SetWindowTextW(window_->Handle(), vcl::Wide(caption).c_str()); }

// The outer frame, title bar included, scaled for the screen's density.
void TForm::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    const UINT dpi = window_->Dpi();
    SetWindowPos(window_->Handle(), nullptr, vcl::Scale(left, dpi), vcl::Scale(top, dpi), vcl::Scale(width, dpi),
                 vcl::Scale(height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetColor(TColor color)
{
    color_ = color;
    InvalidateRect(window_->Handle(), nullptr, TRUE);
}

void TForm::SetFont(const TFont& font) { font_ = font; }

// The title bar shows the form's icon; the taskbar and Alt+Tab the
// application's, as the window class's large icon.
void TForm::SetIcon(const TIcon& icon)
{
    icon_ = icon;
    // At the picture's own size: Windows scales it for the title bar.
    HICON small = static_cast<HICON>(LoadImageW(Application->Peer().instance, vcl::Wide(icon.ResourceName).c_str(),
                                                IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR | LR_SHARED));
    SendMessageW(window_->Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    SendMessageW(window_->Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Application->Peer().largeIcon));
}

// The window never has a horizontal scroll bar; nothing to do either way.
void TForm::SetHorzScrollBarVisible(bool visible) { horzScrollBarVisible_ = visible; }

// The form moves the focus itself, in the TabChain's order (MoveFocus).
void TForm::ApplyTabOrder() {}

void TForm::Show()
{
    visible_ = true;
    window_->UpdateScrollBar();
    ShowWindow(window_->Handle(), SW_SHOW);
    UpdateWindow(window_->Handle());
    for (const TControl* control : TabChain())
        if (control->Visible()) {
            SetFocus(control->Peer().hwnd);
            break;
        }
}

void TForm::Close() { SendMessageW(window_->Handle(), WM_CLOSE, 0, 0); }
