// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/win32/Peers.h"
#include "vcl/win32/Widgets.h"

#include <algorithm>
#include <cstdlib>

namespace vcl {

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
// usable by this process, for stand-ins that Windows may not have. One
// that cannot be loaded is passed over: Windows then draws in a font of
// its own.
BOOL CALLBACK LoadCarriedFont(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR)
{
    if (IS_INTRESOURCE(name) || std::wstring(name).rfind(L"FONT_", 0) != 0)
        return TRUE;
    if (HRSRC found = FindResourceW(module, name, RT_RCDATA)) {
        DWORD count = 0;
        AddFontMemResourceEx(LockResource(LoadResource(module, found)), SizeofResource(module, found), nullptr, &count);
    }
    return TRUE;
}

// Tab and Shift+Tab move the focus through a form's controls in their
// TabOrder (the form does it itself: its controls are stacked in the order
// they were made, the later on top, which is not their tab order); in the
// message box the dialog manager moves it. Everything else goes to its
// window.
void Dispatch(MSG& message)
{
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    const bool tab = message.message == WM_KEYDOWN && message.wParam == VK_TAB;
    if (FormWindow* window = tab ? FormWindow::From(root) : nullptr) {
        window->MoveFocus(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return;
    }
    if (root != nullptr && ClassOf(root) == L"#32770" && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// The platform's own texts follow Windows' language, so settings.language
// needs nothing here; nor does the no-display message, as Windows always
// has a desktop.
class Win32ApplicationPeer final : public ApplicationPeer, public Win32Application {
public:
    Win32ApplicationPeer(TApplication& application, const TApplicationSettings& settings);
    ~Win32ApplicationPeer() override;

    std::unique_ptr<FormPeer> NewForm(TForm& form) override;
    void SetIcon(const TIcon& icon) override;
    String ProgramFile() const override;
    void Run() override;
    void ProcessMessages() override;
    void Terminate() override { PostQuitMessage(0); }
    void ShowMessage(const String& caption, const String& text) override;
    void ReportFailure(const String& caption, const String& text) override;

    TApplication& Layer() const override { return application_; }
    HFONT Font(const TFont& font, UINT dpi) override;

private:
    TApplication& application_;
    HICON icon_ = nullptr;  // the application's, once told
    bool formClassRegistered_ = false;
    std::map<std::wstring, std::wstring> standIns_;  // missing family -> installed stand-in
    std::map<std::pair<std::wstring, int>, HFONT> fonts_;
};

Win32ApplicationPeer::Win32ApplicationPeer(TApplication& application, const TApplicationSettings& settings)
    : application_(application)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    EnumResourceNamesW(instance, RT_RCDATA, LoadCarriedFont, 0);
    for (const auto& [family, standIn] : settings.fontSubstitutes)
        if (!FamilyInstalled(Wide(family)))
            standIns_[Wide(family)] = Wide(standIn);
}

Win32ApplicationPeer::~Win32ApplicationPeer()
{
    for (const auto& [key, font] : fonts_)
        DeleteObject(font);
    if (formClassRegistered_)
        FormWindow::UnregisterWindowClass();
}

// The application's icon is the large icon of the forms' window class
// (the taskbar, Alt+Tab), which the first form registers.
void Win32ApplicationPeer::SetIcon(const TIcon& icon)
{
    icon_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), Wide(icon.ResourceName).c_str(), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                          LR_DEFAULTCOLOR | LR_SHARED));
}

std::unique_ptr<FormPeer> Win32ApplicationPeer::NewForm(TForm& form)
{
    if (!formClassRegistered_) {
        FormWindow::RegisterWindowClass(icon_, application_);
        formClassRegistered_ = true;
    }
    return std::make_unique<FormWindow>(form, *this);
}

String Win32ApplicationPeer::ProgramFile() const
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return Narrow(path);
}

void Win32ApplicationPeer::Run()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
}

void Win32ApplicationPeer::ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));  // for Run, if it runs
            return;
        }
        Dispatch(message);
    }
}

// Windows' own message box: modal to the main window, which it disables
// while open; its button's text follows Windows' language.
void Win32ApplicationPeer::ShowMessage(const String& caption, const String& text)
{
    HWND owner = application_.MainForm() != nullptr ? WindowOf(*application_.MainForm()) : nullptr;
    MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | MB_APPLMODAL);
}

// The message goes to the standard error stream too, where the program
// has one (started from a console or a script): a box may not be seen (a
// desktop with no display, a session nobody watches).
void Win32ApplicationPeer::ReportFailure(const String& caption, const String& text)
{
    if (HANDLE error = GetStdHandle(STD_ERROR_HANDLE); error != nullptr && error != INVALID_HANDLE_VALUE) {
        const String line = caption + ": " + text + "\n";
        DWORD written = 0;
        WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

// A font that cannot be made is replaced by Windows' own for dialogs: the
// window stays readable.
HFONT Win32ApplicationPeer::Font(const TFont& font, UINT dpi)
{
    std::wstring family = font.Name.empty() ? std::wstring(L"MS Shell Dlg 2") : Wide(font.Name);
    if (const auto standIn = standIns_.find(family); standIn != standIns_.end())
        family = standIn->second;
    const int height = -Scale(font.EmPixels(), dpi);
    HFONT& cached = fonts_[{family, height}];
    if (cached == nullptr)
        cached = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, family.c_str());
    return cached != nullptr ? cached : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

std::unique_ptr<ApplicationPeer> NewApplicationPeer(TApplication& application, const char* /*programPath*/,
                                                    const TApplicationSettings& settings)
{
    return std::make_unique<Win32ApplicationPeer>(application, settings);
}

}  // namespace vcl
