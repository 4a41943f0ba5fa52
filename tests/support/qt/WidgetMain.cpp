// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for widget tests: one application object for the whole run,
// started with the program's own settings, on Qt's offscreen platform
// unless the environment names another.
#include "app/Settings.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argv[0], ProgramSettings());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
