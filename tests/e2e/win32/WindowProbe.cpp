// SPDX-License-Identifier: GPL-3.0-or-later
// window_probe: run under Wine beside the program, it reads the program's
// windows from outside, as a screen reader or an automation tool does.
//
//   window_probe             one line per window, top-level windows first,
//                            each followed by its children:
//     top HWND CLASS LEFT TOP RIGHT BOTTOM VISIBLE ENABLED TEXT
//     child HWND CLASS LEFT TOP RIGHT BOTTOM VISIBLE ENABLED TEXT
//   window_probe accessible  one line per child window, its accessible
//                            object (MSAA) as a screen reader reads it:
//     acc HWND ROLE STATE NAME<TAB>VALUE<TAB>DESCRIPTION<TAB>DEFAULT ACTION
//   window_probe focus       the window that has the keyboard focus in the
//                            other programs' threads, by its accessible name:
//     focus HWND NAME
//   window_probe press NAME  performs the default action of the child
//                            window whose accessible name is NAME, as a
//                            screen reader does; prints "pressed HWND" and
//                            ends with 0, or ends with 1 if none took it
//   window_probe statusbar   the status bar of each other program's window
//                            as NVDA finds it: the accessible object at
//                            the bottom left of the window's client area,
//                            or the status bar it lies in:
//     statusbar HWND NAME
//   window_probe events FILE until killed, one line in FILE per change of
//                            an accessible name, per change of a live
//                            region (said politely by screen readers) and
//                            per change of an accessible state, announced
//                            by another program, after a first line
//                            "ready"; the state is read as the event
//                            arrives, as a screen reader reads it:
//     namechange HWND NAME
//     liveregion HWND NAME
//     statechange HWND STATE NAME
//
// Coordinates are the screen's. Only windows of other processes that are
// visible or have a title are listed.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

std::string Utf8(const std::wstring& text)
{
    std::string narrow(text.size() * 4 + 1, '\0');
    narrow.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(),
                                                               static_cast<int>(narrow.size()), nullptr, nullptr)) -
                  1);
    for (char& c : narrow)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return narrow;
}

void Print(const char* kind, HWND hwnd)
{
    wchar_t className[128] = {};
    GetClassNameW(hwnd, className, 128);
    wchar_t text[1024] = {};
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
    RECT r{};
    GetWindowRect(hwnd, &r);
    std::printf("%s %p %s %ld %ld %ld %ld %d %d %s\n", kind, static_cast<void*>(hwnd), Utf8(className).c_str(), r.left,
                r.top, r.right, r.bottom, IsWindowVisible(hwnd) ? 1 : 0, IsWindowEnabled(hwnd) ? 1 : 0,
                Utf8(text).c_str());
}

bool OtherProgramsWindow(HWND hwnd)
{
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    return process != GetCurrentProcessId() && (IsWindowVisible(hwnd) || GetWindowTextLengthW(hwnd) > 0);
}

BOOL CALLBACK PrintChild(HWND hwnd, LPARAM)
{
    Print("child", hwnd);
    return TRUE;
}

BOOL CALLBACK PrintTop(HWND hwnd, LPARAM)
{
    if (!OtherProgramsWindow(hwnd))
        return TRUE;
    Print("top", hwnd);
    EnumChildWindows(hwnd, PrintChild, 0);
    return TRUE;
}

// The accessible object itself, as the first argument of its calls.
VARIANT Self()
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// A window's accessible object (MSAA), as a screen reader gets it; none
// where the window gives none.
class Accessible {
public:
    explicit Accessible(HWND hwnd)
    {
        if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                              reinterpret_cast<void**>(&object_))))
            object_ = nullptr;
    }
    ~Accessible()
    {
        if (object_ != nullptr)
            object_->Release();
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    explicit operator bool() const { return object_ != nullptr; }
    IAccessible* operator->() const { return object_; }

    // A text it gives, or "" where it gives none.
    std::string Read(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const
    {
        BSTR text = nullptr;
        std::string result;
        if (SUCCEEDED((object_->*get)(Self(), &text)) && text != nullptr)
            result = Utf8(text);
        SysFreeString(text);
        return result;
    }
    // A number it gives (its role, its state), or -1.
    long Number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const
    {
        VARIANT value{};
        return SUCCEEDED((object_->*get)(Self(), &value)) && value.vt == VT_I4 ? value.lVal : -1L;
    }

private:
    IAccessible* object_ = nullptr;
};

std::string NameOf(HWND hwnd)
{
    const Accessible object(hwnd);
    return object ? object.Read(&IAccessible::get_accName) : "";
}

// The accessible object's state (MSAA's STATE_SYSTEM_ flags), or -1.
long StateOf(HWND hwnd)
{
    const Accessible object(hwnd);
    return object ? object.Number(&IAccessible::get_accState) : -1L;
}

BOOL CALLBACK PrintAccessible(HWND hwnd, LPARAM)
{
    const Accessible object(hwnd);
    if (!object)
        return TRUE;
    std::printf("acc %p %ld %ld %s\t%s\t%s\t%s\n", static_cast<void*>(hwnd), object.Number(&IAccessible::get_accRole),
                object.Number(&IAccessible::get_accState), object.Read(&IAccessible::get_accName).c_str(),
                object.Read(&IAccessible::get_accValue).c_str(), object.Read(&IAccessible::get_accDescription).c_str(),
                object.Read(&IAccessible::get_accDefaultAction).c_str());
    return TRUE;
}

BOOL CALLBACK PrintTopsAccessibles(HWND hwnd, LPARAM)
{
    if (OtherProgramsWindow(hwnd))
        EnumChildWindows(hwnd, PrintAccessible, 0);
    return TRUE;
}

// The focused window of each other program's thread.
BOOL CALLBACK PrintFocus(HWND hwnd, LPARAM)
{
    if (!OtherProgramsWindow(hwnd))
        return TRUE;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info) && info.hwndFocus != nullptr &&
        GetAncestor(info.hwndFocus, GA_ROOT) == hwnd)
        std::printf("focus %p %s\n", static_cast<void*>(info.hwndFocus), NameOf(info.hwndFocus).c_str());
    return TRUE;
}

// The child window named so, and whether its default action was taken.
struct Pressing {
    std::string name;
    HWND pressed = nullptr;
};

BOOL CALLBACK PressChild(HWND hwnd, LPARAM data)
{
    auto* pressing = reinterpret_cast<Pressing*>(data);
    if (NameOf(hwnd) != pressing->name)
        return TRUE;
    const Accessible object(hwnd);
    if (object && SUCCEEDED(object->accDoDefaultAction(Self())))
        pressing->pressed = hwnd;
    return pressing->pressed == nullptr;
}

BOOL CALLBACK PressInTop(HWND hwnd, LPARAM data)
{
    if (OtherProgramsWindow(hwnd))
        EnumChildWindows(hwnd, PressChild, data);
    return reinterpret_cast<Pressing*>(data)->pressed == nullptr;
}

// The object at a point of the screen, as a screen reader gets it, or the
// first of its parents in turn whose role is the one sought: its name.
std::optional<std::string> NameAtPointWithin(POINT point, long role)
{
    IAccessible* object = nullptr;
    VARIANT child{};
    if (FAILED(AccessibleObjectFromPoint(point, &object, &child)))
        return std::nullopt;
    VariantClear(&child);
    constexpr int farthest = 8;  // parents: more than a window's nesting
    std::optional<std::string> name;
    for (int step = 0; object != nullptr && step < farthest && !name; ++step) {
        VARIANT found{};
        if (SUCCEEDED(object->get_accRole(Self(), &found)) && found.vt == VT_I4 && found.lVal == role) {
            BSTR text = nullptr;
            name = SUCCEEDED(object->get_accName(Self(), &text)) && text != nullptr ? Utf8(text) : "";
            SysFreeString(text);
            continue;
        }
        IDispatch* parent = nullptr;
        IAccessible* next = nullptr;
        if (SUCCEEDED(object->get_accParent(&parent)) && parent != nullptr) {
            parent->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&next));
            parent->Release();
        }
        object->Release();
        object = next;
    }
    if (object != nullptr)
        object->Release();
    return name;
}

BOOL CALLBACK PrintStatusBar(HWND hwnd, LPARAM)
{
    if (!OtherProgramsWindow(hwnd) || !IsWindowVisible(hwnd))
        return TRUE;
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT bottomLeft{client.left, client.bottom - 1};
    ClientToScreen(hwnd, &bottomLeft);
    if (const auto name = NameAtPointWithin(bottomLeft, ROLE_SYSTEM_STATUSBAR))
        std::printf("statusbar %p %s\n", static_cast<void*>(hwnd), name->c_str());
    return TRUE;
}

FILE* events = nullptr;

void CALLBACK OnChange(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    if (object != OBJID_CLIENT || child != CHILDID_SELF)
        return;
    if (event == EVENT_OBJECT_STATECHANGE)
        std::fprintf(events, "statechange %p %ld %s\n", static_cast<void*>(hwnd), StateOf(hwnd), NameOf(hwnd).c_str());
    else
        std::fprintf(events, "%s %p %s\n", event == EVENT_OBJECT_LIVEREGIONCHANGED ? "liveregion" : "namechange",
                     static_cast<void*>(hwnd), NameOf(hwnd).c_str());
    std::fflush(events);
}

int WatchNameChanges(const wchar_t* path)
{
    events = _wfopen(path, L"wb");
    if (events == nullptr)
        return 1;
    for (const DWORD event : {EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_STATECHANGE})
        if (SetWinEventHook(event, event, nullptr, OnChange, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS) ==
            nullptr)
            return 1;
    std::fprintf(events, "ready\n");
    std::fflush(events);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t* argv[])
{
    // Aware of the screen's density, as every tool that reads other
    // programs' windows is: else Windows (and Wine since 10) gives it every
    // place scaled back to 96 dpi. (Wine 8 knows only system awareness.)
    if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        SetProcessDPIAware();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"events" && argc > 2)
        return WatchNameChanges(argv[2]);
    if (mode == L"press" && argc > 2) {
        Pressing pressing{Utf8(argv[2]), nullptr};
        EnumWindows(PressInTop, reinterpret_cast<LPARAM>(&pressing));
        if (pressing.pressed == nullptr)
            return 1;
        std::printf("pressed %p\n", static_cast<void*>(pressing.pressed));
        std::fflush(stdout);
        return 0;
    }
    if (mode == L"focus") {
        EnumWindows(PrintFocus, 0);
        std::fflush(stdout);
        return 0;
    }
    EnumWindows(mode == L"accessible" ? PrintTopsAccessibles : mode == L"statusbar" ? PrintStatusBar : PrintTop, 0);
    std::fflush(stdout);
    return 0;
}
