// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for widget tests on Windows: one application object for the
// whole run, started with the program's own settings.
#include "app/Settings.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    TApplication application(argv[0], ProgramSettings());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
