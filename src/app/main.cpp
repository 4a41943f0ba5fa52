// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the application object creates the one window into fm and
// runs until that window closes. The command line is not read; argv[0] only
// names the program.
#include "app/Settings.h"
#include "exercise/ExerciseState.h"
#include "ui/Tfm.h"
#include "vcl/Forms.h"

namespace {

int Run(const char* programPath)
{
    TApplication application(programPath, ProgramSettings());
    Application->CreateForm(fm);
    Application->Run();
    return 0;
}

}  // namespace

#ifdef _WIN32
// Windows names the program by its own file; the command line is not read.
int wmain() { return Run(""); }
#else
int main(int, char* argv[]) { return Run(argv[0]); }
#endif
