// Decoding and scaling cost of the intro video: a 640 x 480 Cinepak file (FFmpeg's moving test
// picture, 15 pictures a second) decoded and scaled to the 640 x 480 window's pixels, as the
// video control's player thread does. "video_s_per_s" is how many seconds of video one second of
// processor time gets through; its inverse is the processor share of playing it in real time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

#include "tests/fixtures/video_writer.h"
#include "toolkit/video/video_file.h"

namespace {

constexpr int kFps = 15;

const std::string& CinepakVideo(int width, int height)
{
    static std::string paths[2];
    std::string& path = paths[width == 640 ? 0 : 1];
    if (path.empty()) {
        const std::string out = fixtures::VideoCacheDir() + "/bench_" + std::to_string(width) + ".avi";
        const std::string source = "testsrc2=s=" + std::to_string(width) + "x" + std::to_string(height) +
                                   ":r=" + std::to_string(kFps) + ":d=1";
        if (fixtures::RunProgram({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                  source, "-c:v", "cinepak", out}))
            path = out;
    }
    return path;
}

void DecodeAndScale(benchmark::State& state, int width, int height)
{
    const std::string& path = CinepakVideo(width, height);
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the Cinepak video");
        return;
    }
    std::vector<std::uint32_t> pixels(640 * 480);
    toolkit::video::PictureScaler scaler;
    std::int64_t pictures = 0;
    for (auto _ : state) {
        std::string error;
        auto file = toolkit::video::VideoFile::Open(path, error);
        if (!file) {
            state.SkipWithError(error.c_str());
            return;
        }
        while (file->Read()) {
            for (auto& picture : file->Pictures()) {
                scaler.Scale(*picture.frame, 640, 480, pixels.data(), 640);
                ++pictures;
            }
            file->Pictures().clear();
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kAvgIterations);
    state.counters["video_s_per_s"] =
        benchmark::Counter(static_cast<double>(pictures) / kFps, benchmark::Counter::kIsRate);
}

void BM_Cinepak640DecodeAndScale(benchmark::State& state) { DecodeAndScale(state, 640, 480); }
void BM_Cinepak320DecodeAndScaleTo640(benchmark::State& state) { DecodeAndScale(state, 320, 240); }

BENCHMARK(BM_Cinepak640DecodeAndScale)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Cinepak320DecodeAndScaleTo640)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
