// Program entry: the application object creates the one window into fm and
// runs until that window closes. The command line is not read; argv[0] only
// names the program.
#include "app/Settings.h"
#include "exercise/ExerciseState.h"
#include "ui/Tfm.h"
#include "vcl/Forms.h"

int main(int, char* argv[])
{
    TApplication application(argv[0], ProgramSettings());
    Application->Initialize();
    Application->CreateForm(fm);
    Application->Run();
    return 0;
}
