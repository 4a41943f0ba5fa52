// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/win32/Peers.h"
#include "vcl/win32/Widgets.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vcl {

namespace {

const wchar_t* const formClassName = L"TrompilaForm";

// How far the window scrolls for a click on a scroll bar's arrow and for a
// notch of the mouse wheel, in pixels at 96 per inch.
constexpr int scrollLinePixels = 20;
constexpr int wheelNotchPixels = 40;

// A status bar's height, in pixels at 96 per inch.
constexpr int statusBarPixels = 20;

// Control identifiers start above the dialog manager's own (IDOK, IDCANCEL...).
constexpr int firstControlId = 100;

}  // namespace

FormWindow::FormWindow(TForm& form, Win32Application& application)
    : form_(form), application_(application), nextControlId_(firstControlId)
{
    hwnd_ = CreateWindowExW(0, formClassName, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (hwnd_ == nullptr)
        Fail("CreateWindowEx " + Narrow(formClassName) + ", " + std::to_string(GetLastError()));
    accessible_.Attach(hwnd_);
    MakeScreenReaderWindow(announcer_, RECT{});
    PlaceStatusBar();
}

FormWindow::~FormWindow()
{
    if (toolTips_ != nullptr && IsWindow(toolTips_))
        DestroyWindow(toolTips_);
    if (IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    for (const auto& [color, brush] : brushes_)
        DeleteObject(brush);
}

std::unique_ptr<ControlPeer> FormWindow::NewControl(TControl& control, ControlKind kind)
{
    return std::make_unique<Win32ControlPeer>(control, kind, *this);
}

void FormWindow::SetCaption(const String& caption) { SetWindowTextW(hwnd_, Wide(caption).c_str()); }

// The outer frame, title bar included, scaled for the screen's density.
void FormWindow::SetBounds(int left, int top, int width, int height)
{
    const UINT dpi = Dpi();
    SetWindowPos(hwnd_, nullptr, Scale(left, dpi), Scale(top, dpi), Scale(width, dpi), Scale(height, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetColor(TColor color)
{
    color_ = color;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void FormWindow::Fail(const String& what) const { application_.Layer().Fail(what); }

// The title bar shows the form's icon at the picture's own size (Windows
// scales it); the taskbar and Alt+Tab the window class's, the
// application's.
void FormWindow::SetIcon(const TIcon& icon)
{
    HICON small = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), Wide(icon.ResourceName).c_str(), IMAGE_ICON,
                                                0, 0, LR_DEFAULTCOLOR | LR_SHARED));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

TextExtent FormWindow::MeasureText(const TFont& font, const String& text)
{
    const std::wstring wide = Wide(text);
    const UINT dpi = Dpi();
    HDC dc = GetDC(hwnd_);
    HGDIOBJ previous = SelectObject(dc, application_.Font(font, dpi));
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
    return {Unscale(size.cx, dpi), Unscale(metrics.tmHeight, dpi)};
}

// The frame keeps its thickness: it widens by what the client area lacks.
void FormWindow::SetReach(ControlsReach reach)
{
    reach_ = reach;
    const UINT dpi = Dpi();
    RECT client{}, frame{};
    GetClientRect(hwnd_, &client);
    if (client.right < Scale(reach.width, dpi) && GetWindowRect(hwnd_, &frame))
        SetWindowPos(hwnd_, nullptr, 0, 0,
                     frame.right - frame.left + Scale(reach.width + reach.margin, dpi) - client.right,
                     frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateScrollBar();
}

void FormWindow::MakeScreenReaderWindow(ScreenReaderWindow& window, const RECT& place)
{
    if (!window.Make(hwnd_, place))
        Fail("CreateWindowEx " + Narrow(ScreenReaderWindow::className) + ", " + std::to_string(GetLastError()));
}

void FormWindow::PlaceStatusBar()
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    client.top = std::max(client.top, client.bottom - Scale(statusBarPixels, Dpi()));
    announcer_.Move(client);
}

// The controls' windows are made now, all together. A child window goes
// under its siblings when it is made: the last control first, so that
// later controls lie over earlier ones where they overlap (each swatch
// over its left-hand neighbour). They go over the groups laid under them,
// which take no click, each made at once at its members' union.
void FormWindow::Show()
{
    const auto& controls = form_.Controls();
    for (auto control = controls.rbegin(); control != controls.rend(); ++control)
        static_cast<Win32ControlPeer&>((*control)->Peer()).Handle();
    controlsMade_ = true;
    for (const auto& [name, group] : groups_)
        PlaceGroup(name);
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
}

void FormWindow::Close() { SendMessageW(hwnd_, WM_CLOSE, 0, 0); }

// A group box of the window system, such as Windows' dialogs lay around
// their radio buttons, whose name screen readers give the choices inside
// it; this one draws nothing and lies wholly under its members.
void FormWindow::PlaceGroup(const String& name)
{
    auto& group = groups_[name];
    if (!controlsMade_)
        return;
    RECT all{};
    for (const TControl* member : form_.Group(name)) {
        const RECT place = static_cast<const Win32ControlPeer&>(member->Peer()).Placed();
        UnionRect(&all, &all, &place);
    }
    if (group == nullptr) {
        group = std::make_unique<ScreenReaderWindow>(ROLE_SYSTEM_GROUPING);
        group->Texts().SetName(Wide(name));
        MakeScreenReaderWindow(*group, all);
    } else {
        group->Move(all);
    }
}

RECT FormWindow::Placed(int left, int top, int width, int height) const
{
    const UINT dpi = Dpi();
    const int x = Scale(left, dpi), y = Scale(top, dpi) - scroll_;
    return {x, y, x + Scale(width, dpi), y + Scale(height, dpi)};
}

void FormWindow::MakeToolTips()
{
    if (toolTips_ != nullptr)
        return;
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    toolTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // Without it the window works on, without hints.
    if (toolTips_ == nullptr)
        return;
    for (const auto& control : form_.Controls())
        static_cast<Win32ControlPeer&>(control->Peer()).UpdateTool();
}

HBRUSH FormWindow::Brush(TColor color)
{
    HBRUSH& brush = brushes_[color];
    if (brush == nullptr)
        brush = CreateSolidBrush(ToColorRef(color));
    return brush;
}

// The range runs from the first pixel to the last: a window exactly as
// tall as its controls has nothing to scroll.
void FormWindow::UpdateScrollBar()
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    SCROLLINFO info{
        sizeof info, SIF_RANGE | SIF_PAGE, 0, Scale(reach_.height, Dpi()) - 1, static_cast<UINT>(client.bottom), 0, 0};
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
        static_cast<Win32ControlPeer&>(control->Peer()).PlaceAgain();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void FormWindow::TurnWheel(int delta)
{
    wheelTurned_ += delta;
    const long long pixels = wheelTurned_ * Scale(wheelNotchPixels, Dpi()) / WHEEL_DELTA;
    ScrollTo(scroll_ - static_cast<int>(pixels - wheelScrolled_));
    wheelScrolled_ = pixels;
}

void FormWindow::MoveFocus(int step)
{
    std::vector<HWND> chain;
    for (const TControl* control : form_.TabChain()) {
        HWND hwnd = WindowOf(*control);
        if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
            chain.push_back(hwnd);
    }
    if (chain.empty())
        return;
    const auto count = static_cast<int>(chain.size());
    const auto focused = std::find(chain.begin(), chain.end(), GetFocus());
    const int from = focused == chain.end() ? (step > 0 ? -1 : 0) : static_cast<int>(focused - chain.begin());
    SetFocus(chain[static_cast<std::size_t>(((from + step) % count + count) % count)]);
}

void FormWindow::RegisterWindowClass(HICON icon, TApplication& application)
{
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof formClass;
    formClass.style = CS_HREDRAW | CS_VREDRAW;
    formClass.lpfnWndProc = Procedure;
    formClass.hInstance = GetModuleHandleW(nullptr);
    formClass.hIcon = icon;
    formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    formClass.lpszClassName = formClassName;
    if (RegisterClassExW(&formClass) == 0)
        application.Fail("RegisterClassEx, " + std::to_string(GetLastError()));
}

void FormWindow::UnregisterWindowClass() { UnregisterClassW(formClassName, GetModuleHandleW(nullptr)); }

// The window's object is its user data from its first message on, and
// leaves it when the object goes.
FormWindow* FormWindow::From(HWND hwnd)
{
    if (hwnd == nullptr || ClassOf(hwnd) != formClassName)
        return nullptr;
    return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK FormWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* window = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    // (the window is of the form class here: no need to ask its class)
    auto* window = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return window != nullptr ? window->Handle(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETOBJECT:
        if (const LRESULT object = accessible_.Answer(wParam, lParam))
            return object;
        break;
    case WM_COMMAND:
        if (Win32ControlPeer* peer = Win32ControlPeer::From(reinterpret_cast<HWND>(lParam))) {
            if (HIWORD(wParam) == BN_CLICKED)
                peer->Control().Click();
            else if (HIWORD(wParam) == EN_CHANGE)
                peer->Control().TextEdited(Narrow(TextOf(peer->Handle())));
        }
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        if (const Win32ControlPeer* peer = Win32ControlPeer::From(reinterpret_cast<HWND>(lParam))) {
            auto* dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, ToColorRef(peer->Background()));
            SetTextColor(dc, ToColorRef(peer->TextColor()));
            return reinterpret_cast<LRESULT>(Brush(peer->Background()));
        }
        break;
    // The ring of a focused box that holds a text, around it.
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(hwnd_, &paint);
        if (const Win32ControlPeer* focused = Win32ControlPeer::From(GetFocus());
            focused != nullptr && focused->RingOutside() && IsChild(hwnd_, GetFocus()))
            PaintRing(dc, focused->RingAround(), Dpi());
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(hwnd_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, Brush(color_));
        return 1;
    }
    // The window itself takes no keys. When it is activated again (after
    // the message box, after another program), Windows gives it the focus,
    // whenever its activation arrives: it passes it on to the control that
    // had it, or, if that one can no longer take it, to the first of the
    // tab chain, as a dialog does.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE && GetFocus() != nullptr && IsChild(hwnd_, GetFocus()))
            lastFocus_ = GetFocus();
        break;
    case WM_SETFOCUS:
        if (lastFocus_ != nullptr && IsChild(hwnd_, lastFocus_) && IsWindowVisible(lastFocus_) &&
            IsWindowEnabled(lastFocus_))
            SetFocus(lastFocus_);
        else
            form_.FocusFirst();
        return 0;
    case WM_CLOSE:  // hidden, not destroyed: the form lives as long as the application
        ShowWindow(hwnd_, SW_HIDE);
        form_.Closed();
        return 0;
    case WM_SIZE:
        UpdateScrollBar();
        PlaceStatusBar();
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
        const Win32ControlPeer* peer = Win32ControlPeer::From(reinterpret_cast<HWND>(wParam));
        if (peer != nullptr && peer->Cursor() == TCursor::crArrow && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    }
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        form_.Rescaled();
        UpdateScrollBar();
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

HWND WindowOf(const TForm& form) { return static_cast<FormWindow&>(form.Peer()).Handle(); }
HWND ToolTipsOf(const TForm& form) { return static_cast<FormWindow&>(form.Peer()).ToolTips(); }

}  // namespace vcl
