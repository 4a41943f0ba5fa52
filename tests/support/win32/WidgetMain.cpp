// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for widget tests on Windows: one application object for the
// whole run, started with the program's own settings.
#include "app/Settings.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
    // A run may first install a font for this process alone, as if Windows
    // had it (TROMPILA_TEST_FONT, a font file's path).
    if (const wchar_t* font = _wgetenv(L"TROMPILA_TEST_FONT"))
        AddFontResourceExW(font, FR_PRIVATE, nullptr);
    TApplication application(argv[0], ProgramSettings());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
