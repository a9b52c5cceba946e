// The program's entry: hands the command line to the one application object, which parses it into
// its command-line object and does what that asks. A bad command line ends the program at once
// with status 2, before any window or file is made.
#include <cstdio>

#include "toolkit/window/win_app.h"

int main(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    app->m_Arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::unique_ptr<CCommandLineInfo> info = app->CreateCommandLineInfo();
    if (const toolkit::options::ParseError error = app->ParseCommandLine(*info)) {
        std::fputs(info->ProblemLine(error).c_str(), stderr);
        return CWinApp::kBadCommandLine;
    }
    return app->ProcessShellCommand(*info);
}
