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

// A text the accessible object gives, or "" where it gives none.
std::string Read(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*))
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    std::string result;
    if (SUCCEEDED((object->*get)(self, &text)) && text != nullptr)
        result = Utf8(text);
    SysFreeString(text);
    return result;
}

std::string NameOf(HWND hwnd)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr)
        return "";
    std::string name = Read(object, &IAccessible::get_accName);
    object->Release();
    return name;
}

// The accessible object's state (MSAA's STATE_SYSTEM_ flags), or -1.
long StateOf(HWND hwnd)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr)
        return -1;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT state{};
    object->get_accState(self, &state);
    object->Release();
    return state.vt == VT_I4 ? state.lVal : -1L;
}

BOOL CALLBACK PrintAccessible(HWND hwnd, LPARAM)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr)
        return TRUE;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    VARIANT state{};
    object->get_accRole(self, &role);
    object->get_accState(self, &state);
    std::printf("acc %p %ld %ld %s\t%s\t%s\t%s\n", static_cast<void*>(hwnd), role.vt == VT_I4 ? role.lVal : -1L,
                state.vt == VT_I4 ? state.lVal : -1L, Read(object, &IAccessible::get_accName).c_str(),
                Read(object, &IAccessible::get_accValue).c_str(),
                Read(object, &IAccessible::get_accDescription).c_str(),
                Read(object, &IAccessible::get_accDefaultAction).c_str());
    object->Release();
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
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr)
        return TRUE;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    if (SUCCEEDED(object->accDoDefaultAction(self)))
        pressing->pressed = hwnd;
    object->Release();
    return pressing->pressed == nullptr;
}

BOOL CALLBACK PressInTop(HWND hwnd, LPARAM data)
{
    if (OtherProgramsWindow(hwnd))
        EnumChildWindows(hwnd, PressChild, data);
    return reinterpret_cast<Pressing*>(data)->pressed == nullptr;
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
    EnumWindows(mode == L"accessible" ? PrintTopsAccessibles : PrintTop, 0);
    std::fflush(stdout);
    return 0;
}
