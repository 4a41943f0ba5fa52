// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the layer's types and Win32's, shared by the Win32
// implementation and its test driver.
#pragma once

#include "vcl/Graphics.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace vcl {

inline std::wstring Wide(const String& text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

inline String Narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    String narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

// A window's text and class name.
inline std::wstring TextOf(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}
inline std::wstring ClassOf(HWND hwnd)
{
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// The pixel density a window is shown at; 96 where Windows tells none.
inline UINT Dpi(HWND hwnd)
{
    const UINT dpi = GetDpiForWindow(hwnd);
    return dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}
// Pixels at 96 pixels per inch to the window's pixels, and back.
inline int Scale(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }
inline int Unscale(int value, UINT dpi) { return MulDiv(value, USER_DEFAULT_SCREEN_DPI, static_cast<int>(dpi)); }

// A system color's value from the desktop's settings; other colors as they
// are (a TColor is a COLORREF), and back.
inline COLORREF ToColorRef(TColor color)
{
    switch (color) {
    case clBtnFace:
        return GetSysColor(COLOR_BTNFACE);
    case clWindow:
        return GetSysColor(COLOR_WINDOW);
    case clWindowText:
        return GetSysColor(COLOR_WINDOWTEXT);
    default:
        return IsSystemColor(color) ? GetSysColor(COLOR_3DFACE) : static_cast<COLORREF>(color);
    }
}
inline TColor FromColorRef(COLORREF color) { return static_cast<TColor>(color) & 0xFFFFFFU; }

}  // namespace vcl
