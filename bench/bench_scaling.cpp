// Integer scaling's cost:
// - ScaleRect: enlarging the name list's rectangle (535 x 134, what a glide step changes) and the
//   whole 640 x 480 area into a 3840 x 2160 screen, at 1, 2, 3 and 4 x;
// - GlideTick: one glide step of the real menu (its timer tick: the list composed off screen and
//   drawn, then the changed pixels enlarged and sent) on a fake 1024 x 768 screen (1 x) and a fake
//   3840 x 2160 screen (4 x), the display of each one the enlarging display over the fake one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/MainFrm.h"
#include "app/Vestibule.h"
#include "support/tRegistry.h"
#include "tests/fixtures/current_directory.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/screen_content.h"
#include "tests/fixtures/test_display.h"
#include "toolkit/platform/scaled_display.h"
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_driving.h"

namespace {

void BM_ScaleRect(benchmark::State& state)
{
    const int factor = static_cast<int>(state.range(0));
    const bool whole = state.range(1) == 1;
    std::vector<std::uint32_t> area(640 * 480);
    for (std::size_t i = 0; i < area.size(); ++i)
        area[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    std::vector<std::uint32_t> screen(3840 * 2160);
    const toolkit::platform::PixelTarget target{screen.data(), 3840, 2160, 3840};
    const CRect changed = whole ? CRect(0, 0, 640, 480) : CRect(54, 125, 589, 259);
    const CPoint inset((3840 - factor * 640) / 2, (2160 - factor * 480) / 2);
    for (auto _ : state) {
        const CRect written = toolkit::platform::ScaleRect(area.data(), 640, 480, changed, factor, inset, target);
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(whole ? "the whole area" : "the list") + " at " + std::to_string(factor) + " x");
}
BENCHMARK(BM_ScaleRect)->ArgsProduct({{1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

fixtures::ScreenContentSpec BenchContent()
{
    fixtures::ScreenContentSpec spec;
    spec.list->title = "Moonweir Benchmarks";
    for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel"})
        spec.list->records.push_back(fixtures::StartEntry(name, name, "N", "R", std::string("The entry ") + name));
    return spec;
}

void BM_GlideTick(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const CSize screen = state.range(0) == 4 ? CSize(3840, 2160) : CSize(1024, 768);
    fixtures::ScratchDir stateDir;
    fixtures::ScopedEnv registry("VESTIBULE_REGISTRY", (stateDir / "registry.sqlite").c_str());
    fixtures::ScopedEnv runtime("XDG_RUNTIME_DIR", stateDir.Path().c_str());
    fixtures::ScreenContent content(BenchContent());
    fixtures::CurrentDirectory cwd(content.Root());
    fixtures::TestDisplay fake(screen);
    toolkit::platform::ScaledDisplay scaled(fake, toolkit::platform::ScaleRequest{0, false, CSize(640, 480)});
    toolkit::platform::UseDisplay(&scaled);
    {
        tRegistry key; // today's date: the menu opens from the intro picture
        key.SetMainKeyName(kIntroKeyName);
        const CTime now = CTime::GetCurrentTime();
        key.WriteDword(kIntroDayValue, static_cast<DWORD>(now.GetDay()));
        key.WriteDword(kIntroMonthValue, static_cast<DWORD>(now.GetMonth()));
        key.WriteDword(kIntroYearValue, static_cast<DWORD>(now.GetYear()));
    }
    {
        CVestibuleApp app;
        auto* frame = new CMainFrame;
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        frame->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        toolkit::window::PumpMessagesFor(300);
        if (!content.Ok() || frame->GetScreen() != tScreen::Menu) {
            state.SkipWithError("the menu did not come up");
        } else {
            const int presentsBefore = fake.PresentCount();
            long ticks = 0;
            for (auto _ : state) {
                // A key every eight ticks keeps the list gliding (a glide of one row takes more).
                if (ticks % 8 == 0) {
                    state.PauseTiming();
                    frame->SendMessage(WM_KEYDOWN, (ticks / 8) % 8 < 4 ? VK_DOWN : VK_UP, 1);
                    state.ResumeTiming();
                }
                frame->SendMessage(WM_TIMER, 101, 0);
                toolkit::window::PresentAll();
                ++ticks;
            }
            state.counters["presents_per_tick"] =
                ticks ? static_cast<double>(fake.PresentCount() - presentsBefore) / static_cast<double>(ticks) : 0;
        }
        frame->DestroyWindow();
        toolkit::window::PumpPendingMessages();
    }
    toolkit::platform::UseDisplay(nullptr);
    state.SetLabel(std::to_string(screen.cx) + " x " + std::to_string(screen.cy) + " at " +
                   std::to_string(scaled.Scale().Factor()) + " x");
}
BENCHMARK(BM_GlideTick)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
