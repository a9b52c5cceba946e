// `vestibule --check DIR --pictures OUT` as the author runs it: the CPU time (user + system) of the
// whole program, the check and its report included, on the demo content and on the demo with a
// list.txt of 100,000 records (the default limit of 100 entries pictured), at 1 x: records whose
// program is missing, and records whose programs exist, named in varying case, as an author's list
// finds its programs. Goals: the demo's pictures and page within 1 s of CPU, the long list within 2 s.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>

#include <chrono>

#include "tests/fixtures/text_file.h"
#include "tests/fixtures/list_extremes.h"
#include "tests/fixtures/list_writer.h"
#include "tests/fixtures/scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    bool ok = false;
    double cpuMs = 0;
    double wallMs = 0;
    double peakMb = 0;
    int pictures = 0;
};

// The demo content, made once per build folder by the demo generator.
const std::string& Demo()
{
    static const std::string demo = [] {
        const std::string folder = VESTIBULE_BENCH_DEMO;
        const std::string command = std::string(VESTIBULE_MAKE_DEMO) + " " + folder + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 ? folder : std::string();
    }();
    return demo;
}

Run Pictures(const std::string& folder, const std::string& out, int factor)
{
    Run run;
    const std::string scale = std::to_string(factor);
    std::vector<std::string> words = {VESTIBULE_PROGRAM, "--check", folder, "--pictures", out, "--scale", scale};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.cpuMs = (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0) +
                (static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0);
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) <= 1 && fs::exists(out + "/index.html");
    for (const auto& entry : fs::directory_iterator(out))
        run.pictures += entry.path().extension() == ".png" ? 1 : 0;
    return run;
}

void Report(benchmark::State& state, const Run& run, double goalMs)
{
    if (!run.ok) {
        state.SkipWithError("the pictures were not made");
        return;
    }
    state.counters["cpu_ms"] = run.cpuMs;
    state.counters["wall_ms"] = run.wallMs;
    state.counters["peak_rss_MB"] = run.peakMb;
    state.counters["pictures"] = run.pictures;
    state.SetLabel("within " + std::to_string(static_cast<int>(goalMs)) +
                   " ms of CPU: " + (run.cpuMs <= goalMs ? "met" : "NOT met"));
}

void BM_DemoPictures(benchmark::State& state)
{
    if (Demo().empty()) {
        state.SkipWithError("the demo could not be made");
        return;
    }
    Run run;
    for (auto _ : state) {
        fixtures::ScratchDir out;
        run = Pictures(Demo(), out / "pictures", static_cast<int>(state.range(0)));
    }
    Report(state, run, state.range(0) == 1 ? 1000 : 4000);
}
BENCHMARK(BM_DemoPictures)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

// 100,000 records naming the demo's hello.sh, each with arguments of its own, its folder and name
// written in three spellings.
std::string RecordsOfExistingPrograms(int count)
{
    const char* const folders[] = {"WH_Data\\bin", "WH_DATA\\BIN", "wh_data\\Bin"};
    const char* const programs[] = {"hello.sh", "HELLO.SH", "Hello.sh"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        const fixtures::ListRecord record{std::string(1, static_cast<char>('A' + i % 26)) + " Entry " + number,
                                          folders[i % 3],
                                          std::string(programs[i % 3]) + " e" + number,
                                          "N",
                                          "R",
                                          "",
                                          "Entry " + number + " of the long list: it starts a program that exists."};
        text += record.Text() + "\r\n";
    }
    return text;
}

void HundredThousandRecords(benchmark::State& state, const std::string& records)
{
    if (Demo().empty()) {
        state.SkipWithError("the demo could not be made");
        return;
    }
    fixtures::ScratchDir content;
    fs::copy(Demo() + "/WH_Data", content / "WH_Data", fs::copy_options::recursive);
    const std::string text = "[Wrenhollow]\r\nTitle=Moonweir\r\nTitleFontSize=24\r\nTitleColorR=0\r\n"
                             "TitleColorG=0\r\nTitleColorB=255\r\n\r\n" +
                             records;
    if (!fixtures::WriteTextFile(content / "WH_Data/list.txt", text)) {
        state.SkipWithError("list.txt could not be written");
        return;
    }
    Run run;
    for (auto _ : state) {
        fixtures::ScratchDir out;
        run = Pictures(content.Path(), out / "pictures", 1);
    }
    Report(state, run, 2000);
}

void BM_HundredThousandRecordsPictures(benchmark::State& state)
{
    HundredThousandRecords(state, fixtures::ManyRecords(100000));
}
BENCHMARK(BM_HundredThousandRecordsPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HundredThousandExistingProgramsPictures(benchmark::State& state)
{
    HundredThousandRecords(state, RecordsOfExistingPrograms(100000));
}
BENCHMARK(BM_HundredThousandExistingProgramsPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
