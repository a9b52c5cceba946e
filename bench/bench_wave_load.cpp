// How long tWavePlayer::Load takes for sounds of the sizes the menu uses (a short intro sound, a
// looping music track), and the RIFF search over many chunks before the data.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sound/tWavePlayer.h"
#include "tests/fixtures/wav_writer.h"

namespace {

// The process id in the name keeps two benchmark runs on one machine from writing the same file;
// each benchmark removes its file when its loop ends.
std::string WriteSound(const std::string& name, const fixtures::Bytes& bytes)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_wave_" + std::to_string(::getpid()) + "_" + name)).string();
    fixtures::WriteFile(path, bytes);
    return path;
}

void LoadSeconds(benchmark::State& state)
{
    // Overwrites any SDL_AUDIODRIVER already set, so any SDL audio the player opens goes to SDL's
    // dummy driver and the timings do not depend on a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fixtures::WavFormat format;
    format.channels = 2;
    format.samplesPerSec = 44100;
    // One frame per sample time: Arg(10) gives 44100 * 10 = 441000 frames.
    const auto frames = static_cast<std::size_t>(44100 * state.range(0));
    const std::string path = WriteSound("load.wav", fixtures::PcmWav(format, fixtures::CountingSamples16(frames, 2)));
    tWavePlayer player;
    for (auto _ : state) {
        benchmark::DoNotOptimize(player.Load(path.c_str()));
    }
    // Each stereo 16-bit frame is 4 bytes, so Arg(1) counts 44100 * 4 = 176400 bytes for each
    // Load.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frames) * 4);
    std::filesystem::remove(path);
}
BENCHMARK(LoadSeconds)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void LoadAfterManyChunks(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fixtures::WavBuilder builder;
    // Arg(1000) puts a thousand 33-byte JUNK chunks ahead of fmt, so Load walks past all of them
    // before it reaches the format and the 800 samples.
    for (int i = 0; i < state.range(0); ++i) {
        builder.Chunk("JUNK", fixtures::Bytes(33, 0));
    }
    builder.Fmt(fixtures::WavFormat{}).Data(fixtures::CountingSamples16(800));
    const std::string path = WriteSound("chunks.wav", builder.Build());
    tWavePlayer player;
    for (auto _ : state) {
        benchmark::DoNotOptimize(player.Load(path.c_str()));
    }
    std::filesystem::remove(path);
}
BENCHMARK(LoadAfterManyChunks)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
