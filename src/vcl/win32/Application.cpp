// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/win32/Peers.h"
#include "vcl/win32/Widgets.h"

#include <commctrl.h>

#include <algorithm>

TApplication* Application = nullptr;

namespace vcl {

std::wstring Wide(const String& text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

String Narrow(const std::wstring& text)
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

COLORREF ToColorRef(TColor color)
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

HFONT FontFor(const TFont& font, UINT dpi)
{
    ApplicationPeer& peer = Application->Peer();
    std::wstring family = font.Name.empty() ? std::wstring(L"MS Shell Dlg 2") : Wide(font.Name);
    if (const auto standIn = peer.standIns.find(family); standIn != peer.standIns.end())
        family = standIn->second;
    const int height = -Scale(std::max(1, std::abs(font.Height)), dpi);
    HFONT& cached = peer.fonts[{family, height}];
    if (cached == nullptr)
        cached = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, family.c_str());
    return cached;
}

ApplicationPeer::~ApplicationPeer()
{
    for (const auto& [key, font] : fonts)
        DeleteObject(font);
}

namespace {

BOOL CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

bool FamilyInstalled(const std::wstring& family)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    family.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// Fonts that the program carries (RCDATA resources named FONT_...) become
// usable by this process, for stand-ins that Windows may not have.
BOOL CALLBACK LoadCarriedFont(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR)
{
    if (IS_INTRESOURCE(name) || std::wstring(name).rfind(L"FONT_", 0) != 0)
        return TRUE;
    if (HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10))) {  // RT_RCDATA
        DWORD count = 0;
        AddFontMemResourceEx(LockResource(LoadResource(module, found)), SizeofResource(module, found), nullptr, &count);
    }
    return TRUE;
}

String BaseName(const std::wstring& path)
{
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    if (const auto dot = name.find_last_of(L'.'); dot != std::wstring::npos)
        name.erase(dot);
    return Narrow(name);
}

// Tab and Shift+Tab move the focus through a form's controls in their
// TabOrder (the form does it itself: its controls are stacked in the order
// they were made, the later on top, which is not their tab order); in the
// message box the dialog manager moves it. Everything else goes to its
// window.
void Dispatch(MSG& message)
{
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    wchar_t className[64] = {};
    const std::wstring rootClass = root != nullptr && GetClassNameW(root, className, 64) > 0 ? className : L"";
    if (rootClass == formClassName && message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
        if (auto* window = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(root, GWLP_USERDATA)))
            window->MoveFocus(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return;
    }
    if (rootClass == L"#32770" && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace

}  // namespace vcl

// The platform's own texts follow Windows' language, so settings.language
// needs nothing here; nor does the no-display message, as Windows always
// has a desktop.
TApplication::TApplication(const char*, const TApplicationSettings& settings)
    : peer_(std::make_unique<vcl::ApplicationPeer>()), icon_{"MAINICON"}
{
    Application = this;
    peer_->instance = GetModuleHandleW(nullptr);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    peer_->title = vcl::BaseName(path);

    EnumResourceNamesW(peer_->instance, MAKEINTRESOURCEW(10), vcl::LoadCarriedFont, 0);
    for (const auto& [family, standIn] : settings.fontSubstitutes)
        if (!vcl::FamilyInstalled(vcl::Wide(family)))
            peer_->standIns[vcl::Wide(family)] = vcl::Wide(standIn);

    peer_->largeIcon =
        static_cast<HICON>(LoadImageW(peer_->instance, vcl::Wide(icon_.ResourceName).c_str(), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof formClass;
    formClass.style = CS_HREDRAW | CS_VREDRAW;
    formClass.lpfnWndProc = vcl::FormWindow::Procedure;
    formClass.hInstance = peer_->instance;
    formClass.hIcon = peer_->largeIcon;
    formClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    formClass.lpszClassName = vcl::formClassName;
    RegisterClassExW(&formClass);
}

TApplication::~TApplication()
{
    forms_.clear();
    peer_.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Run()
{
    if (MainForm() == nullptr || !MainForm()->Visible())
        return;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        vcl::Dispatch(message);
}

void TApplication::ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));  // for Run, if it runs
            return;
        }
        vcl::Dispatch(message);
    }
}

void TApplication::Terminate() { PostQuitMessage(0); }

String TApplication::Title() const { return peer_->title; }
