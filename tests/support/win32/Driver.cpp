// SPDX-License-Identifier: GPL-3.0-or-later
// The test driver on Win32: messages sent to the real windows as Windows
// sends them for the mouse and the keyboard (dropped where Windows would
// drop them: on a hidden or disabled window, or one under a modal box),
// what the windows show read back from them, and accessibility through
// the windows' own IAccessible objects.
#include "support/Driver.h"

#include "vcl/win32/Convert.h"
#include "vcl/win32/Widgets.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>

namespace {

using vcl::ClassOf;
using vcl::Dpi;
using vcl::FromColorRef;
using vcl::Narrow;
using vcl::Wide;

HWND H(const TControl* control) { return vcl::WindowOf(*control); }
void Pump() { Application->ProcessMessages(); }

std::string TextOf(HWND hwnd) { return Narrow(vcl::TextOf(hwnd)); }
int Unscale(int value, HWND hwnd) { return vcl::Unscale(value, Dpi(hwnd)); }

// Windows hands mouse input only to a visible, enabled window whose
// top-level window is enabled (a modal box disables its owner).
bool TakesMouse(HWND hwnd)
{
    return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && IsWindowEnabled(GetAncestor(hwnd, GA_ROOT));
}

// Left-button messages sent to the middle of a window that takes the mouse
// (to none that does not), then what they set off is run.
void SendButtonsToMiddle(HWND hwnd, std::initializer_list<UINT> messages)
{
    if (TakesMouse(hwnd)) {
        RECT client{};
        GetClientRect(hwnd, &client);
        const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
        for (const UINT message : messages)
            SendMessageW(hwnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, middle);
    }
    Pump();
}

void ClickWindow(HWND hwnd) { SendButtonsToMiddle(hwnd, {WM_LBUTTONDOWN, WM_LBUTTONUP}); }

// A button message delivered as Windows delivers it: to the window that
// has captured the mouse, wherever the pointer is, or else to the control
// on top under the pointer, which says what part of it lies there
// (WM_NCHITTEST): its client area gets WM_LBUTTON..., the rest (an edge)
// WM_NCLBUTTON....
void SendButton(HWND form, POINT client, bool down)
{
    POINT screen = client;
    ClientToScreen(form, &screen);
    HWND target = GetCapture();
    if (target == nullptr) {
        target = ChildWindowFromPointEx(form, client, CWP_SKIPINVISIBLE);
        if (target == nullptr)
            target = form;
        if (!TakesMouse(target))
            return;
        const LRESULT hit = SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (hit != HTCLIENT) {
            SendMessageW(target, down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP, static_cast<WPARAM>(hit),
                         MAKELPARAM(screen.x, screen.y));
            return;
        }
    }
    POINT local = screen;
    ScreenToClient(target, &local);
    SendMessageW(target, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0, MAKELPARAM(local.x, local.y));
}

POINT InWindowPixels(const TForm& form, ClientPoint at)
{
    const UINT dpi = Dpi(vcl::WindowOf(form));
    return {MulDiv(at.x, static_cast<int>(dpi), 96), MulDiv(at.y, static_cast<int>(dpi), 96)};
}

// The visible message box of this thread, if one is open.
HWND OpenBox()
{
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM result) -> BOOL {
            if (IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770") {
                *reinterpret_cast<HWND*>(result) = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<HWND> ChildrenOf(HWND parent, const std::wstring& className)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == className)
            children.push_back(child);
    return children;
}

// What the window draws a control with: its parent answers the
// WM_CTLCOLOR... message as it would for painting.
std::pair<TColor, TColor> DrawnColors(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    const bool readOnly = ClassOf(hwnd) == L"Edit" && (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) != 0;
    const UINT message = ClassOf(hwnd) == L"Edit" && !readOnly ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    auto* brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(hwnd), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    LOGBRUSH logical{};
    GetObjectW(brush, sizeof logical, &logical);
    const TColor text = FromColorRef(GetTextColor(dc));
    ReleaseDC(hwnd, dc);
    return {FromColorRef(logical.lbColor), text};
}

Picture PictureOf(HICON icon)
{
    Picture picture;
    if (icon == nullptr)
        return picture;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < 32 * 32; ++i)
        picture.push_back(pixels[i] | 0xFF000000U);  // the icons are fully opaque
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return picture;
}

void Key(HWND target, UINT key, bool character)
{
    PostMessageW(target, WM_KEYDOWN, key, 1);
    if (character)
        PostMessageW(target, WM_CHAR, key, 1);
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001U));
    Pump();
}

}  // namespace

bool WaitUntilShown(const TForm& form)
{
    Pump();
    return IsWindowVisible(vcl::WindowOf(form)) != FALSE;
}

void ClickOn(const TControl* control) { ClickWindow(H(control)); }

// The messages a double click brings: down, up, the double click, up.
void DoubleClickOn(const TControl* control)
{
    SendButtonsToMiddle(H(control), {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
}

std::string SelectedText(const TControl* control)
{
    HWND hwnd = H(control);
    DWORD start = 0, end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = vcl::TextOf(hwnd);
    if (end <= start || end > text.size())
        return "";
    return Narrow(text.substr(start, end - start));
}

void ClickAt(const TForm& form, ClientPoint at) { PressAndRelease(form, at, at); }

void PressAndRelease(const TForm& form, ClientPoint press, ClientPoint release)
{
    SendButton(vcl::WindowOf(form), InWindowPixels(form, press), true);
    Pump();
    SendButton(vcl::WindowOf(form), InWindowPixels(form, release), false);
    Pump();
}

void TurnWheel(const TForm& form, int delta)
{
    HWND hwnd = vcl::WindowOf(form);
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, delta),
                 MAKELPARAM((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
    Pump();
}

// The window system hands a key to the window with the focus (the open
// box's, while there is one), whichever window was meant.
void PressKey(const TForm&, char key)
{
    HWND target = GetFocus();
    if (target == nullptr)
        return;
    switch (key) {
    case '\t':
        Key(target, VK_TAB, false);
        break;
    case ' ':
        Key(target, VK_SPACE, true);
        break;
    case '\r':
        Key(target, VK_RETURN, true);
        break;
    case '\x1b':
        Key(target, VK_ESCAPE, true);
        break;
    case arrowLeft:
        Key(target, VK_LEFT, false);
        break;
    case arrowRight:
        Key(target, VK_RIGHT, false);
        break;
    case arrowUp:
        Key(target, VK_UP, false);
        break;
    case arrowDown:
        Key(target, VK_DOWN, false);
        break;
    default:
        Key(target, static_cast<UINT>(key), true);
    }
}

void FocusOn(const TControl* control) { SetFocus(H(control)); }

bool HasFocus(const TControl& control) { return GetFocus() == H(&control); }

void TypeInto(const TControl* control, const std::string& text)
{
    HWND hwnd = H(control);
    if (OpenClipboard(hwnd)) {
        EmptyClipboard();
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(wchar_t))) {
            wcscpy(static_cast<wchar_t*>(GlobalLock(memory)), L"77");  // something Ctrl+V could paste
            GlobalUnlock(memory);
            SetClipboardData(CF_UNICODETEXT, memory);
        }
        CloseClipboard();
    }
    SetFocus(hwnd);
    for (const char c : text)
        Key(hwnd, static_cast<UINT>(static_cast<unsigned char>(c)), true);
    Key(hwnd, VK_BACK, true);
    Key(hwnd, VK_DELETE, false);
    SendMessageW(hwnd, WM_PASTE, 0, 0);  // what Ctrl+V asks of an edit box
    Pump();
}

// Headless, no tool tip pops up: what would pop up is the text of the
// control's tool in the form's tool tip control (the end-to-end tests see
// it pop up). The pointer arriving over the control comes first, as the
// window makes its tool tips only then.
std::string HintAfterResting(const TControl* control)
{
    const TForm& form = control->Owner();
    SendMessageW(H(control), WM_SETCURSOR, reinterpret_cast<WPARAM>(H(control)), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    if (vcl::ToolTipsOf(form) == nullptr)
        return "";
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = vcl::WindowOf(form);
    tool.uId = reinterpret_cast<UINT_PTR>(H(control));
    wchar_t text[256] = {};
    tool.lpszText = text;
    if (!SendMessageW(vcl::ToolTipsOf(form), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
        return "";
    SendMessageW(vcl::ToolTipsOf(form), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return Narrow(text);
}

void ProcessEvents() { Pump(); }

namespace {
std::function<void()> soonStep;
}

void Soon(std::function<void()> step)
{
    soonStep = std::move(step);
    SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        auto step = std::move(soonStep);
        if (step)
            step();
    });
}

void CloseFromFrame(const TForm& form)
{
    SendMessageW(vcl::WindowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
}

namespace {

// The control's accessible object, as a screen reader gets it; null where
// there is none.
IAccessible* AccessibleObjectOf(const TControl* control)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(H(control), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))))
        return nullptr;
    return accessible;
}

VARIANT Self()
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// The default action's name, as Windows' screen readers offer it.
std::string DefaultAction(const TControl* control)
{
    std::string name;
    if (IAccessible* accessible = AccessibleObjectOf(control)) {
        BSTR text = nullptr;
        if (accessible->get_accDefaultAction(Self(), &text) == S_OK && text != nullptr) {
            name = Narrow(text);
            SysFreeString(text);
        }
        accessible->Release();
    }
    return name;
}

}  // namespace

AccessibleInfo AccessibleOf(const TControl* control)
{
    AccessibleInfo info;
    IAccessible* accessible = AccessibleObjectOf(control);
    if (accessible == nullptr)
        return info;
    const VARIANT self = Self();
    VARIANT role{};
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) {
        switch (role.lVal) {
        case ROLE_SYSTEM_STATICTEXT:
            info.role = Role::StaticText;
            break;
        case ROLE_SYSTEM_PUSHBUTTON:
            info.role = Role::Button;
            break;
        case ROLE_SYSTEM_RADIOBUTTON:
            info.role = Role::RadioButton;
            break;
        case ROLE_SYSTEM_TEXT:
            info.role = Role::EditableText;
            break;
        default:
            info.role = Role::Other;
        }
    }
    BSTR text = nullptr;
    if (SUCCEEDED(accessible->get_accName(self, &text)) && text != nullptr) {
        info.name = Narrow(text);
        SysFreeString(text);
    }
    text = nullptr;
    if (SUCCEEDED(accessible->get_accDescription(self, &text)) && text != nullptr) {
        info.description = Narrow(text);
        SysFreeString(text);
    }
    VARIANT state{};
    if (SUCCEEDED(accessible->get_accState(self, &state)) && state.vt == VT_I4)
        info.checked = (state.lVal & STATE_SYSTEM_CHECKED) != 0;
    accessible->Release();
    return info;
}

// A screen reader presses a control through its default action, which
// Windows offers while the control takes input.
std::vector<std::string> AccessibleActions(const TControl* control)
{
    if (!DefaultAction(control).empty())
        return {"Press"};
    return {};
}

std::string PressActionName(const TControl* control) { return DefaultAction(control); }

// The default action is asked for whether or not it is offered, as a
// screen reader may hold an object from before.
void StartAccessibleAction(const TControl* control, const std::string& action)
{
    if (action == "Press") {
        if (IAccessible* accessible = AccessibleObjectOf(control)) {
            accessible->accDoDefaultAction(Self());
            accessible->Release();
        }
    } else if (action == "SetFocus") {
        SetFocus(H(control));
    }
}

void SettleAccessibleActions() { Pump(); }

ShownControl Shown(const TControl* control)
{
    HWND hwnd = H(control);
    ShownControl shown;
    RECT bounds{};
    GetWindowRect(hwnd, &bounds);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&bounds), 2);
    shown.left = Unscale(bounds.left, hwnd);
    shown.top = Unscale(bounds.top, hwnd);
    shown.width = Unscale(bounds.right - bounds.left, hwnd);
    shown.height = Unscale(bounds.bottom - bounds.top, hwnd);
    shown.onClientArea = GetParent(hwnd) == vcl::WindowOf(control->Owner());
    shown.visible = IsWindowVisible(hwnd) != FALSE;
    shown.text = TextOf(hwnd);
    shown.hint = HintAfterResting(control);
    std::tie(shown.background, shown.textColor) = DrawnColors(hwnd);
    shown.opaque = true;  // the form answers every control's background with a brush
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
    shown.fontPixels = Unscale(std::abs(font.lfHeight), hwnd);
    HDC dc = GetDC(hwnd);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    shown.fontFamily = Narrow(face);
    SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    shown.arrowCursor = ClassOf(hwnd) == L"Edit" && GetCursor() == LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    shown.takesFocus = (GetWindowLongW(hwnd, GWL_STYLE) & WS_TABSTOP) != 0;
    shown.readOnly = (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) != 0;
    return shown;
}

ShownWindow Shown(const TForm& form)
{
    HWND hwnd = vcl::WindowOf(form);
    ShownWindow shown;
    shown.title = TextOf(hwnd);
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    shown.left = Unscale(frame.left, hwnd);
    shown.top = Unscale(frame.top, hwnd);
    shown.width = Unscale(frame.right - frame.left, hwnd);
    shown.height = Unscale(frame.bottom - frame.top, hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    shown.clientWidth = Unscale(client.right, hwnd);
    HDC dc = GetDC(hwnd);
    SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    shown.background = FromColorRef(GetPixel(dc, 0, 0));
    ReleaseDC(hwnd, dc);
    shown.visible = IsWindowVisible(hwnd) != FALSE;
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    shown.horizontalScrollBar =
        GetScrollBarInfo(hwnd, OBJID_HSCROLL, &bar) && (bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
    shown.verticalScrollBar =
        GetScrollBarInfo(hwnd, OBJID_VSCROLL, &bar) && (bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
    shown.scrolledDown = Unscale(GetScrollPos(hwnd, SB_VERT), hwnd);
    shown.largestWidth = Unscale(GetSystemMetrics(SM_CXMAXTRACK), hwnd);
    shown.largestHeight = Unscale(GetSystemMetrics(SM_CYMAXTRACK), hwnd);
    return shown;
}

bool WindowHasFrame() { return true; }

void ResizeWindow(const TForm& form, int width, int height)
{
    HWND hwnd = vcl::WindowOf(form);
    RECT frame{0, 0, MulDiv(width, static_cast<int>(Dpi(hwnd)), 96), MulDiv(height, static_cast<int>(Dpi(hwnd)), 96)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
    SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
}

TColor Drawn(TColor color) { return FromColorRef(vcl::ToColorRef(color)); }

namespace {

// Measures with a font made here, not the implementation's (an oracle of
// its own), in the family the window shows (stand-in included) at the
// window's density.
std::pair<int, int> Measure(const TForm& form, const TFont& font, const std::string& text)
{
    const TControl* sample = form.Controls().front().get();
    HWND hwnd = vcl::WindowOf(form);
    HDC dc = GetDC(hwnd);
    LOGFONTW logical{};
    logical.lfHeight = -MulDiv(std::abs(font.Height), static_cast<int>(Dpi(hwnd)), 96);
    logical.lfCharSet = DEFAULT_CHARSET;
    const ShownControl shown = Shown(sample);
    Wide(font.Name == sample->Font().Name ? shown.fontFamily : font.Name).copy(logical.lfFaceName, LF_FACESIZE - 1);
    HFONT measuring = CreateFontIndirectW(&logical);
    HGDIOBJ previous = SelectObject(dc, measuring);
    const std::wstring wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    DeleteObject(measuring);
    ReleaseDC(hwnd, dc);
    return {Unscale(size.cx, hwnd), Unscale(metrics.tmHeight, hwnd)};
}

}  // namespace

int TextWidth(const TForm& form, const TFont& font, const std::string& text) { return Measure(form, font, text).first; }
int LineHeight(const TForm& form, const TFont& font) { return Measure(form, font, "X").second; }

Picture WindowIcon(const TForm& form)
{
    return PictureOf(reinterpret_cast<HICON>(SendMessageW(vcl::WindowOf(form), WM_GETICON, ICON_SMALL, 0)));
}

// The window class of forms carries it.
Picture ApplicationIcon()
{
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof formClass;
    GetClassInfoExW(GetModuleHandleW(nullptr), L"TrompilaForm", &formClass);
    return PictureOf(formClass.hIcon);
}

Picture ResourcePicture(const std::string& name)
{
    HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), Wide(name).c_str(), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    Picture picture = PictureOf(icon);
    DestroyIcon(icon);
    return picture;
}

// Read from Windows here, not from the layer (an oracle of its own).
std::string ProgramFileBaseName()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return Narrow(name.substr(0, name.find_last_of(L'.')));
}

// Windows' own texts are those of its language; the box's button is "OK".
std::string PlatformButtonText(const std::string& english) { return english; }
bool PlatformHasTexts(const std::string&) { return false; }

bool ModalBoxOpen() { return OpenBox() != nullptr; }

namespace {

// Closes a box as a person would: its button, a key to the button that has
// its focus, or its frame's close box.
void CloseBox(HWND box, const std::vector<HWND>& buttons, BoxClosing closing)
{
    switch (closing) {
    case BoxClosing::OkButton:
        if (!buttons.empty())
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(buttons.front()), BN_CLICKED),
                         reinterpret_cast<LPARAM>(buttons.front()));
        return;
    case BoxClosing::Enter:
    case BoxClosing::Escape: {
        const UINT key = closing == BoxClosing::Enter ? VK_RETURN : VK_ESCAPE;
        HWND focused = GetFocus() != nullptr && GetAncestor(GetFocus(), GA_ROOT) == box ? GetFocus() : box;
        PostMessageW(focused, WM_KEYDOWN, key, 1);
        PostMessageW(focused, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001U));
        return;
    }
    case BoxClosing::CloseButton:
        PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
}

}  // namespace

// A thread timer's procedure runs inside the message box's own loop, and
// inside any loop that whileOpen runs: a box opened from under the one
// being answered is recorded and closed at once.
struct MessageBoxAnswerer::Impl {
    std::function<void()> whileOpen;
    BoxClosing closing = BoxClosing::OkButton;
    std::vector<SeenMessage> seen;
    UINT_PTR timer = 0;
    std::set<HWND> answering;
    static inline Impl* current = nullptr;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        Impl* impl = current;
        HWND box = OpenBox();
        if (impl == nullptr || box == nullptr || impl->answering.count(box) != 0)
            return;
        SeenMessage message;
        message.caption = TextOf(box);
        for (HWND text : ChildrenOf(box, L"Static"))
            if (!TextOf(text).empty()) {
                message.text = TextOf(text);
                LOGFONTW font{};
                if (GetObjectW(reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)), sizeof font, &font) != 0)
                    message.face = Narrow(font.lfFaceName);
            }
        const std::vector<HWND> buttons = ChildrenOf(box, L"Button");
        for (HWND button : buttons)
            message.buttons.push_back(TextOf(button));
        message.modal = GetWindow(box, GW_OWNER) != nullptr && !IsWindowEnabled(GetWindow(box, GW_OWNER));
        impl->seen.push_back(message);
        const bool nested = !impl->answering.empty();
        impl->answering.insert(box);
        if (nested) {
            CloseBox(box, buttons, BoxClosing::OkButton);
            return;  // in answering until the outer box is answered: seen once
        }
        if (impl->whileOpen)
            impl->whileOpen();
        if (IsWindowVisible(box))
            CloseBox(box, buttons, impl->closing);
        impl->answering.clear();
    }
};

MessageBoxAnswerer::MessageBoxAnswerer(std::function<void()> whileOpen, int pollMs, BoxClosing closing)
    : impl_(std::make_unique<Impl>())
{
    impl_->whileOpen = std::move(whileOpen);
    impl_->closing = closing;
    Impl::current = impl_.get();
    impl_->timer = SetTimer(nullptr, 0, static_cast<UINT>(std::max(pollMs, 1)), Impl::Tick);
}

MessageBoxAnswerer::~MessageBoxAnswerer()
{
    KillTimer(nullptr, impl_->timer);
    if (Impl::current == impl_.get())
        Impl::current = nullptr;
}

const std::vector<SeenMessage>& MessageBoxAnswerer::Seen() const { return impl_->seen; }

namespace {

// Hears the program's live regions change, as a screen reader does, and
// reads what they say through their accessible objects.
std::vector<std::string> heardAnnouncements;

void CALLBACK LiveRegionChanged(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    IAccessible* accessible = nullptr;
    VARIANT which{};
    if (FAILED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child), &accessible,
                                         &which)))
        return;
    BSTR name = nullptr;
    if (SUCCEEDED(accessible->get_accName(which, &name)) && name != nullptr) {
        heardAnnouncements.push_back(Narrow(name));
        SysFreeString(name);
    }
    VariantClear(&which);
    accessible->Release();
}

}  // namespace

std::vector<std::string> TakeAnnouncements(const TForm&)
{
    static const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, LiveRegionChanged,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    (void)hook;
    ProcessEvents();
    return std::exchange(heardAnnouncements, {});
}
