// The program's entry: runs the one application object. No command line is read.
#include "toolkit/platform/display.h"
#include "toolkit/window/win_app.h"

int main(int, char**)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    const int code = app->RunProgram();
    toolkit::platform::CurrentDisplay().Shutdown();
    return code;
}
