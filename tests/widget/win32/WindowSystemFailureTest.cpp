// SPDX-License-Identifier: GPL-3.0-or-later
// A window that Windows refuses to make (as a system out of window handles
// would) ends the program with one message box that says so, and exit
// status 1: never a blank or half-built window. The refusal is provoked by
// a hook that vetoes the making of windows of one class, in a process of
// its own: this test program started again on the one test below that
// makes the window.
#include "support/ProgramFixture.h"
#include "vcl/win32/Convert.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const wchar_t* const refusedVariable = L"TROMPILA_REFUSED_CLASS";

// The class a window is made of, without the version that the common
// controls put before the system's classes ("6.0...!Edit").
std::wstring ClassName(const CREATESTRUCTW& creating)
{
    if (IS_INTRESOURCE(creating.lpszClass))
        return L"";
    const std::wstring name = creating.lpszClass;
    return name.substr(name.find(L'!') + 1);
}

// Refuses the first window of the class, and only that one: the message
// box that tells of it is made of such windows too.
LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam)
{
    static bool refusedOne = false;
    if (code == HCBT_CREATEWND && !refusedOne) {
        wchar_t refused[64] = {};
        GetEnvironmentVariableW(refusedVariable, refused, 64);
        refusedOne = lstrcmpiW(ClassName(*reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs).c_str(), refused) == 0;
        if (refusedOne)
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Run only by the test below, in a process of its own: makes the window
// with one class refused, answering (and printing) the box that tells of it.
TEST(WindowSystemFailureProcess, DISABLED_MakesTheWindowWithOneClassRefused)
{
    SetWindowsHookExW(WH_CBT, Refuse, nullptr, GetCurrentThreadId());
    MessageBoxAnswerer* answerer = nullptr;
    MessageBoxAnswerer answering([&answerer] {
        const SeenMessage& box = answerer->Seen().back();
        std::printf("box \"%s\": %s\n", box.caption.c_str(), box.text.c_str());
        std::fflush(stdout);
    });
    answerer = &answering;
    ResetExerciseState();
    Application->CreateForm(fm);
    std::printf("the window was made\n");
}

struct Ended {
    DWORD exitCode = 0;
    std::string output;
};

// This test program on that one test, with a class of window refused.
Ended RunRefusing(const wchar_t* windowClass)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring command =
        L"\"" + std::wstring(path) + L"\" --gtest_filter=WindowSystemFailureProcess.* --gtest_also_run_disabled_tests";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reading = nullptr, writing = nullptr;
    CreatePipe(&reading, &writing, &inherit, 0);
    SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writing;
    startup.hStdError = writing;
    PROCESS_INFORMATION process{};
    SetEnvironmentVariableW(refusedVariable, windowClass);
    const BOOL started =
        CreateProcessW(path, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(refusedVariable, nullptr);
    CloseHandle(writing);
    Ended ended;
    if (!started) {
        CloseHandle(reading);
        ended.exitCode = GetLastError();
        return ended;
    }
    // It writes a few lines, which the pipe holds until it has ended.
    constexpr DWORD patienceMs = 30000;
    if (WaitForSingleObject(process.hProcess, patienceMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 124);
        ended.output = "(it did not end within 30 s) ";
    }
    char buffer[512];
    DWORD count = 0;
    while (ReadFile(reading, buffer, sizeof buffer, &count, nullptr) && count > 0)
        ended.output.append(buffer, count);
    GetExitCodeProcess(process.hProcess, &ended.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(reading);
    return ended;
}

class WindowSystemFailureTest : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(WindowSystemFailureTest, EndsTheProgramWithOneClearMessage)
{
    const Ended ended = RunRefusing(GetParam());
    EXPECT_EQ(ended.exitCode, 1U);
    EXPECT_NE(ended.output.find("box \"widget_tests\": widget_tests ne peut pas continuer : le système n'a pas pu "
                                "créer sa fenêtre (CreateWindowEx " +
                                vcl::Narrow(GetParam())),
              std::string::npos)
        << ended.output;
    EXPECT_NE(ended.output.find("widget_tests: widget_tests ne peut pas continuer"), std::string::npos)
        << "the message on the standard error stream too, where no box may be seen: " << ended.output;
    EXPECT_EQ(ended.output.find("the window was made"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Classes, WindowSystemFailureTest,
                         ::testing::Values(L"TrompilaForm", L"EDIT", L"STATIC", L"BUTTON"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) { return vcl::Narrow(info.param); });

}  // namespace
