// The program's entry: reads the command line (the content folder, the scale, a window instead of
// the full screen), sets the display up for it, and runs the one application object; or, with
// --check, has the application check its content folder without any display. A bad command line
// ends the program at once with status 2, before any window or file is made.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "toolkit/options/launch_options.h"
#include "toolkit/platform/display.h"
#include "toolkit/platform/scaled_display.h"
#include "toolkit/window/win_app.h"

namespace {

constexpr int kBadCommandLine = 2;

} // namespace

int main(int argc, char** argv)
{
    using namespace toolkit::options;
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const LaunchRequest request = ParseLaunchOptions(args);
    if (request.error) {
        std::fputs(LaunchProblem(request.error).c_str(), stderr);
        return kBadCommandLine;
    }
    if (request.options.help) {
        std::fputs(LaunchHelp().c_str(), stdout);
        return 0;
    }
    if (request.options.version) {
        std::fputs(LaunchVersion().c_str(), stdout);
        return 0;
    }
    const bool checkDirGiven = !request.options.checkDir.empty();
    const std::string& dir = checkDirGiven ? request.options.checkDir : request.options.contentDir;
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
        const char* option = checkDirGiven ? "--check" : "--content";
        std::fputs(
            LaunchProblem({std::string(option) + ": cannot enter '" + dir + "': " + std::strerror(errno)}).c_str(),
            stderr);
        return kBadCommandLine;
    }

    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    if (request.options.check)
        return app->CheckContent(request.options.json);
    // The display shows the application's picture enlarged; it lives to the end, as windows may
    // be destroyed during exit.
    toolkit::platform::ScaleRequest scale;
    scale.factor = request.options.scale;
    scale.windowed = request.options.windowed;
    scale.content = app->GetScaledAreaSize();
    auto* display = new toolkit::platform::ScaledDisplay(toolkit::platform::CurrentDisplay(), scale);
    toolkit::platform::UseDisplay(display);

    const int code = app->RunProgram();
    toolkit::platform::CurrentDisplay().Shutdown();
    return code;
}
