// The program's entry: runs the one application object. No command line is read.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "toolkit/window/win_app.h"

int main(int, char**)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    const int code = app->RunProgram();
    SDL_Quit();
    return code;
}
