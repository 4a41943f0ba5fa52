// SPDX-License-Identifier: GPL-3.0-or-later
// window_probe: run under Wine beside the program, it reads the program's
// windows from outside as a screen reader or an automation tool does, and
// prints one line per window, top-level windows first, each followed by
// its children:
//   top HWND CLASS LEFT TOP RIGHT BOTTOM VISIBLE ENABLED TEXT
//   child HWND CLASS LEFT TOP RIGHT BOTTOM VISIBLE ENABLED TEXT
// Coordinates are the screen's. Only windows of other processes that are
// visible or have a title are listed.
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
        if (c == '\n' || c == '\r')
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

BOOL CALLBACK PrintChild(HWND hwnd, LPARAM)
{
    Print("child", hwnd);
    return TRUE;
}

BOOL CALLBACK PrintTop(HWND hwnd, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == GetCurrentProcessId() || (!IsWindowVisible(hwnd) && GetWindowTextLengthW(hwnd) == 0))
        return TRUE;
    Print("top", hwnd);
    EnumChildWindows(hwnd, PrintChild, 0);
    return TRUE;
}

}  // namespace

int wmain()
{
    EnumWindows(PrintTop, 0);
    return 0;
}
