// The main window on a small content folder, on SDL's offscreen video driver and dummy audio driver:
// - StartToFirstPaint: constructing CMainFrame until its first WM_PAINT is done (shown and updated),
//   on the video screen (no date stored) and on the intro picture (today's date stored);
// - MenuPaint: one full paint of the main menu (the whole window invalidated with erasing, then the
//   erase and paint messages dispatched);
// - MenuCpuAtRest / MenuCpuGliding: the process CPU time the message loop uses while the menu rests
//   for 10 s, and while it glides for 10 s with Down and Up pressed every 100 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/MainFrm.h"
#include "app/Vestibule.h"
#include "support/tRegistry.h"
#include "tests/fixtures/current_directory.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/screen_content.h"
#include "toolkit/window/window_driving.h"
#include "toolkit/window/window_api.h"

namespace {

using fixtures::ListRecord;
using fixtures::ScreenContent;

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The drivers the benchmarks run on, unless the caller chose others.
void UseHeadlessDrivers()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

fixtures::ScreenContentSpec BenchContent()
{
    fixtures::ScreenContentSpec spec;
    spec.list->title = "Moonweir Benchmarks";
    const char* names[] = {"Alpha", "Bravo",   "Charlie", "Delta", "Echo", "Foxtrot",  "Golf",  "Hotel",
                           "India", "Juliett", "Kilo",    "Lima",  "Mike", "November", "Oscar", "Papa"};
    for (const char* name : names)
        spec.list->records.push_back(fixtures::StartEntry(name, name, "N", "R",
                                                          std::string("The entry ") + name +
                                                              ", with a description of a few words that the pane "
                                                              "breaks into lines between its words."));
    return spec;
}

// A content folder as the current directory, a registry of its own and a 1024 x 768 screen.
class Setting {
public:
    Setting()
        : m_Registry("VESTIBULE_REGISTRY", (m_State / "registry.sqlite").c_str())
        , m_Runtime("XDG_RUNTIME_DIR", m_State.Path().c_str())
        , m_Content(BenchContent())
        , m_Cwd(m_Content.Root())
    {
        toolkit::window::SetScreenSizeOverride(1024, 768);
    }
    ~Setting() { toolkit::window::SetScreenSizeOverride(0, 0); }
    bool Ok() const { return m_Content.Ok(); }

    static void StoreToday(bool today)
    {
        tRegistry key;
        key.SetMainKeyName(kIntroKeyName);
        const CTime now = CTime::GetCurrentTime();
        key.WriteDword(kIntroDayValue, today ? static_cast<DWORD>(now.GetDay()) : 0);
        key.WriteDword(kIntroMonthValue, static_cast<DWORD>(now.GetMonth()));
        key.WriteDword(kIntroYearValue, static_cast<DWORD>(now.GetYear()));
    }

private:
    fixtures::ScratchDir m_State;
    fixtures::ScopedEnv m_Registry;
    fixtures::ScopedEnv m_Runtime;
    ScreenContent m_Content;
    fixtures::CurrentDirectory m_Cwd;
};

void DropQuit()
{
    toolkit::window::PumpPendingMessages();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message == WM_QUIT)
        ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
}

// A main menu, opened the user's way: the intro picture, then a click.
class OpenMenu {
public:
    OpenMenu()
    {
        Setting::StoreToday(true);
        m_Frame = new CMainFrame;
        m_App.m_pMainWnd = m_Frame;
        m_Frame->ShowWindow(SW_SHOW);
        m_Frame->UpdateWindow();
        m_Frame->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        toolkit::window::PumpMessagesFor(400); // painted, and the first selection settled
    }
    ~OpenMenu()
    {
        if (m_App.m_pMainWnd)
            m_Frame->DestroyWindow();
        DropQuit();
    }
    CMainFrame* Frame() const { return m_Frame; }
    bool Ok() const { return m_Frame->GetScreen() == tScreen::Menu; }
    void PushKey(UINT virtualKey) const { toolkit::window::PushKey(m_Frame->m_hWnd, virtualKey, true); }

private:
    CVestibuleApp m_App;
    CMainFrame* m_Frame = nullptr;
};

void BM_StartToFirstPaint(benchmark::State& state)
{
    UseHeadlessDrivers();
    Setting setting;
    if (!setting.Ok()) {
        state.SkipWithError("the content folder could not be made");
        return;
    }
    const bool video = state.range(0) == 1;
    CVestibuleApp app;
    for (auto _ : state) {
        state.PauseTiming();
        Setting::StoreToday(!video);
        state.ResumeTiming();
        auto* frame = new CMainFrame;
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        state.PauseTiming();
        if (frame->GetScreen() != (video ? tScreen::IntroVideo : tScreen::IntroPicture))
            state.SkipWithError("the window came up on another screen");
        frame->DestroyWindow();
        DropQuit();
        state.ResumeTiming();
    }
    state.SetLabel(video ? "video screen" : "intro picture");
}
BENCHMARK(BM_StartToFirstPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MenuPaint(benchmark::State& state)
{
    UseHeadlessDrivers();
    Setting setting;
    OpenMenu menu;
    if (!setting.Ok() || !menu.Ok()) {
        state.SkipWithError("the menu did not come up");
        return;
    }
    for (auto _ : state) {
        menu.Frame()->Invalidate(TRUE);
        toolkit::window::PumpPendingMessages();
    }
}
BENCHMARK(BM_MenuPaint)->Unit(benchmark::kMillisecond);

// Pumps the menu's loop for 10 s; with `glide`, Down or Up is pressed every 100 ms (ten Downs, then
// ten Ups, over and over), so the list never rests. Reports the CPU used as a share of one core.
void MenuCpu(benchmark::State& state, bool glide)
{
    UseHeadlessDrivers();
    Setting setting;
    OpenMenu menu;
    if (!setting.Ok() || !menu.Ok()) {
        state.SkipWithError("the menu did not come up");
        return;
    }
    constexpr int kSeconds = 10;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuSeconds();
        for (int slice = 0; slice < kSeconds * 10; ++slice) {
            if (glide)
                menu.PushKey((slice / 10) % 2 == 0 ? VK_DOWN : VK_UP);
            toolkit::window::PumpMessagesFor(100);
        }
        const double cpu = ProcessCpuSeconds() - cpuStart;
        state.counters["cpu_s"] = cpu;
        state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / kSeconds;
    }
}

void BM_MenuCpuAtRest(benchmark::State& state) { MenuCpu(state, false); }
void BM_MenuCpuGliding(benchmark::State& state) { MenuCpu(state, true); }
BENCHMARK(BM_MenuCpuAtRest)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MenuCpuGliding)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
