// SPDX-License-Identifier: GPL-3.0-or-later
// hold_desktop: keeps Wine's desktop up for a whole run of the Windows
// tests. Wine starts a desktop process for the first program that makes a
// window and ends it a moment after the last one has gone; a test program
// that started it would hand it its output pipe (so CTest would wait for
// it), and one that starts while it is ending races it. Started before the
// tests, with no pipes, this program holds one hidden window until Wine's
// server is stopped.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"HoldDesktop";
    if (RegisterClassExW(&windowClass) == 0 ||
        CreateWindowExW(0, L"HoldDesktop", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr) == nullptr)
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
