// SPDX-License-Identifier: GPL-3.0-or-later
// The floors for the Windows program's start-up: a plain Win32 window of
// TROMPILA's size and title, with nothing in it (bare_window_win32), or
// with one line of text in a static control, so that a font is loaded as
// any window with text loads one (text_window_win32); built and linked as
// the program is. scripts/bench-startup starts them in turn with
// trompila.exe under Wine.
#include <windows.h>

namespace {

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassExW(&windowClass);
    HWND hwnd = CreateWindowExW(0, L"BareWindow", L"TROMPILA", WS_OVERLAPPEDWINDOW, 60, 100, 717, 316, nullptr, nullptr,
                                instance, nullptr);
#ifdef WITH_TEXT
    HWND line = CreateWindowExW(0, L"STATIC", L"Couleur sélectionnée : ", WS_CHILD | WS_VISIBLE, 480, 128, 160, 18,
                                hwnd, nullptr, instance, nullptr);
    SendMessageW(line, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
#endif
    ShowWindow(hwnd, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
