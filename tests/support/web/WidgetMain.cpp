// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for widget tests in a browser: one application object for the
// whole run, started with the program's own settings. The exit status goes
// to the page's runner (run-in-browser.mjs) before the application ends
// (which closes the page, where the browser lets it).
#include "app/Settings.h"
#include "vcl/Forms.h"

#include <emscripten.h>
#include <gtest/gtest.h>

namespace {

// clang-format off
EM_ASYNC_JS(void, report_exit, (int code), {
    await window.trompilaDriver(JSON.stringify({kind: 'exit', code: code}));
});
// clang-format on

}  // namespace

int main(int argc, char* argv[])
{
    TApplication application(argv[0], ProgramSettings());
    ::testing::InitGoogleTest(&argc, argv);
    const int code = RUN_ALL_TESTS();
    report_exit(code);
    return code;
}
