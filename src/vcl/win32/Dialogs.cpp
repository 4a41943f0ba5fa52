// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Dialogs.h"

#include "vcl/Forms.h"
#include "vcl/win32/Peers.h"
#include "vcl/win32/Widgets.h"

// Windows' own message box: modal to the main window, which it disables
// while open; its button's text follows Windows' language.
void ShowMessage(const String& text)
{
    HWND owner = Application->MainForm() != nullptr ? vcl::WindowOf(*Application->MainForm()) : nullptr;
    Application->BeginModal();
    MessageBoxW(owner, vcl::Wide(text).c_str(), vcl::Wide(Application->Title()).c_str(), MB_OK | MB_APPLMODAL);
    Application->EndModal();
}
