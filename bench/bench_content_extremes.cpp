// The menu's start on list.txt files at the edges of what it reads (tests/fixtures/list_extremes):
// for each, the time and CPU from the application's start to the painted main menu and the peak
// resident memory of the process, each start in a process of its own (bench/menu_probe, which links
// what the program links), on SDL's offscreen video driver at 1024 x 768. Printed against the goals:
// every case on the menu within 2 s with at most 64 MB; 100,000 records within 250 ms of CPU and
// 60 MB. For the long list, letter search and the glide are timed against a list of 14 entries.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/MainFrm.h"
#include "support/tIntroDateKey.h"
#include "tests/fixtures/list_extremes.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/screen_content.h"
#include "tests/fixtures/text_file.h"

namespace {

constexpr double kMenuSecondsGoal = 2.0;
constexpr double kMenuMegabytesGoal = 64.0;
constexpr double kGrowthCpuMsGoal = 250.0;
constexpr double kGrowthMegabytesGoal = 60.0;

struct Figures {
    bool reached = false;
    double cpuMs = 0, wallMs = 0, peakMb = 0, baseMb = 0;
    double letterCpuMs = 0; // per letter key, the list repainted
    double glideCpuMs = 0;  // per 20 ms tick while gliding
};

// Runs the probe on a content folder and reads its figures.
Figures RunProbe(const std::string& root, bool navigate)
{
    Figures f;
    std::string command = std::string("'") + VESTIBULE_MENU_PROBE + "' '" + root + "'" + (navigate ? " navigate" : "");
    std::FILE* probe = popen(command.c_str(), "r");
    if (!probe)
        return f;
    int reached = 0;
    if (std::fscanf(probe, "%d %lf %lf %lf %lf %lf %lf", &reached, &f.cpuMs, &f.wallMs, &f.peakMb, &f.baseMb,
                    &f.letterCpuMs, &f.glideCpuMs) == 7)
        f.reached = reached == 1;
    pclose(probe);
    return f;
}

// One start in a process of its own, on a content folder whose list.txt is `listText`.
Figures Measure(const std::string& listText, bool navigate)
{
    fixtures::ScratchDir state;
    fixtures::ScopedEnv registry("VESTIBULE_REGISTRY", state / "registry.sqlite");
    fixtures::ScopedEnv runtime("XDG_RUNTIME_DIR", state.Path());
    fixtures::ScreenContentSpec spec;
    spec.list.reset();
    spec.writeVideo = false;
    fixtures::ScreenContent content(spec);
    if (!content.Ok() || !fixtures::WriteTextFile(content.Path("WH_Data/list.txt"), listText))
        return Figures{};
    // The video was shown today: the start goes to the intro picture.
    WriteIntroDateToday();
    return RunProbe(content.Root(), navigate);
}

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

void BM_MenuOnListExtreme(benchmark::State& state, const fixtures::ListExtreme& extreme)
{
    Figures f;
    for (auto _ : state)
        f = Measure(extreme.text, false);
    if (!f.reached) {
        state.SkipWithError("the menu did not come up");
        return;
    }
    state.counters["wall_ms"] = f.wallMs;
    state.counters["cpu_ms"] = f.cpuMs;
    state.counters["peak_rss_MB"] = f.peakMb;
    const bool met = f.wallMs <= kMenuSecondsGoal * 1000 && f.peakMb <= kMenuMegabytesGoal;
    state.SetLabel(std::string("menu within 2 s and 64 MB: ") + Verdict(met));
}

void BM_HundredThousandRecords(benchmark::State& state)
{
    const std::string records = fixtures::ManyRecords(static_cast<int>(state.range(0)));
    const std::string text = "[Wrenhollow]\r\nTitle=Moonweir\r\nTitleFontSize=24\r\nTitleColorR=0\r\n"
                             "TitleColorG=0\r\nTitleColorB=255\r\n\r\n" +
                             records;
    Figures f;
    for (auto _ : state)
        f = Measure(text, true);
    if (!f.reached) {
        state.SkipWithError("the menu did not come up");
        return;
    }
    state.counters["list_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    state.counters["cpu_ms"] = f.cpuMs;
    state.counters["peak_rss_MB"] = f.peakMb;
    state.counters["rss_before_start_MB"] = f.baseMb;
    state.counters["letter_cpu_ms"] = f.letterCpuMs;
    state.counters["glide_cpu_ms_per_tick"] = f.glideCpuMs;
    const bool met = f.cpuMs <= kGrowthCpuMsGoal && f.peakMb <= kGrowthMegabytesGoal;
    state.SetLabel(std::to_string(state.range(0)) + " records; menu within 250 ms CPU and 60 MB: " + Verdict(met));
}
BENCHMARK(BM_HundredThousandRecords)->Arg(14)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One benchmark per case of the table.
const bool kRegistered = [] {
    static const std::vector<fixtures::ListExtreme> table = fixtures::ListExtremes();
    for (const fixtures::ListExtreme& extreme : table)
        benchmark::RegisterBenchmark(("BM_MenuOnListExtreme/" + extreme.name).c_str(), BM_MenuOnListExtreme, extreme)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
