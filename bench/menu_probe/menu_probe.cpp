// The probe of bench_content_extremes: one start of the menu in a process that links what the
// program links (no benchmark library, no FFmpeg), so its memory is the program's. In the content
// folder given (a registry that says the video was shown today is set up by the caller), it starts
// the application, clicks the intro picture away and, once the main menu is painted, prints
//   reached cpu_ms wall_ms peak_rss_mb rss_before_mb letter_cpu_ms glide_cpu_ms_per_tick
// With "navigate", letter keys and a glide over the whole list follow and are timed too.
// Usage: menu_probe CONTENT_ROOT [navigate]
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/MainFrm.h"
#include "app/Vestibule.h"
#include "tests/fixtures/process_memory.h"
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_driving.h"

namespace {

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Key(HWND hwnd, UINT key)
{
    toolkit::window::PushKey(hwnd, key, true);
    toolkit::window::PushKey(hwnd, key, false);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: menu_probe CONTENT_ROOT [navigate]\n");
        return 2;
    }
    const bool navigate = argc > 2 && std::strcmp(argv[2], "navigate") == 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    toolkit::window::SetScreenSizeOverride(1024, 768);

    const double before = fixtures::StatusMegabytes("VmRSS");
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = CpuMs();
    CVestibuleApp app;
    if (!app.InitInstance() || !app.m_pMainWnd) {
        std::printf("0 0 0 0 0 0 0\n");
        return 1;
    }
    auto* frame = static_cast<CMainFrame*>(app.m_pMainWnd);
    toolkit::window::PumpPendingMessages();
    const HWND hwnd = frame->m_hWnd;
    toolkit::window::PushMouse(hwnd, toolkit::platform::EventKind::ButtonDown, CPoint(5, 5));
    toolkit::window::PushMouse(hwnd, toolkit::platform::EventKind::ButtonUp, CPoint(5, 5));
    toolkit::window::PumpPendingMessages();
    const bool reached = frame->GetScreen() == tScreen::Menu;
    const double cpuMs = CpuMs() - cpu;
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    const double peak = fixtures::StatusMegabytes("VmHWM");

    double letterMs = 0, glideMs = 0;
    if (reached && navigate) {
        toolkit::window::PumpMessagesFor(300); // the first selection settles
        constexpr int kLetters = 52;           // twice the alphabet: the next entry of each letter
        double start = CpuMs();
        for (int i = 0; i < kLetters; ++i) {
            Key(hwnd, static_cast<UINT>('A' + i % 26));
            toolkit::window::PumpPendingMessages();
        }
        // A digit no name starts with: the search goes through the whole list, twice.
        for (int i = 0; i < kLetters; ++i) {
            Key(hwnd, '7');
            toolkit::window::PumpPendingMessages();
        }
        letterMs = (CpuMs() - start) / (2 * kLetters);
        // End, and Home half a second later, twice: glides over the whole list, 2 s of 20 ms ticks.
        start = CpuMs();
        for (UINT key : {VK_END, VK_HOME, VK_END, VK_HOME}) {
            Key(hwnd, key);
            toolkit::window::PumpMessagesFor(500);
        }
        glideMs = (CpuMs() - start) / 100.0;
    }
    std::printf("%d %.1f %.1f %.1f %.1f %.3f %.3f\n", reached ? 1 : 0, cpuMs, wallMs, peak, before, letterMs, glideMs);
    std::fflush(stdout);
    frame->DestroyWindow();
    toolkit::window::PumpPendingMessages();
    return reached ? 0 : 1;
}
