// Pictures: loading a 640 x 480 8-bit BMP, and drawing it whole (and stretched) to a window DC.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "image/tDib.h"
#include "tests/fixtures/bmp_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/test_window.h"
#include "toolkit/gdi/cdc.h"

namespace {

// These sizes set both the picture and the test window, so a whole draw covers the window exactly.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::vector<std::uint8_t> Pattern()
{
    std::vector<std::uint8_t> indices;
    indices.reserve(kWidth * kHeight);
    // Each index is ((x * 7 + y * 3) ^ (x >> 4)) truncated to 8 bits; for x = 20, y = 1 that is
    // 143 ^ 1 = 142.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            indices.push_back(static_cast<std::uint8_t>((x * 7 + y * 3) ^ (x >> 4)));
    return indices;
}

const std::string& PictureFile()
{
    // Both statics are made on the first call: the file is written once and its folder lasts until
    // the program exits, so every benchmark loads the same file.
    static fixtures::ScratchDir dir;
    static const std::string path = [] {
        const std::string p = dir / "main_01.bmp";
        fixtures::WriteBmp8(p, kWidth, kHeight, fixtures::DistinctPalette(), Pattern());
        return p;
    }();
    return path;
}

fixtures::TestWindow& Window()
{
    // The drivers are set before the static window is first constructed; the overwrite flag of 0
    // leaves a caller's choice in place.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    static fixtures::TestWindow window(kWidth, kHeight);
    return window;
}

void BM_LoadPicture640x480(benchmark::State& state)
{
    const std::string& path = PictureFile();
    tDib image;
    for (auto _ : state) {
        const BOOL loaded = image.Load(path.c_str());
        benchmark::DoNotOptimize(loaded);
    }
    // The same image is reloaded on every pass, so the bytes counted come from the size after the
    // last load.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.GetImageSize()));
}
BENCHMARK(BM_LoadPicture640x480)->Unit(benchmark::kMicrosecond);

void BM_DrawWhole640x480ToWindowDC(benchmark::State& state)
{
    tDib image;
    image.Load(PictureFile().c_str());
    fixtures::TestWindow& window = Window();
    for (auto _ : state) {
        // The DC is taken inside the loop, so each pass includes getting and releasing it.
        CClientDC dc(window.Frame());
        image.Draw(&dc);
        benchmark::ClobberMemory();
    }
    // Each pass draws 640 x 480 = 307,200 pixels.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DrawWhole640x480ToWindowDC)->Unit(benchmark::kMicrosecond);

void BM_LoadAndDraw640x480(benchmark::State& state)
{
    const std::string& path = PictureFile();
    fixtures::TestWindow& window = Window();
    tDib image;
    for (auto _ : state) {
        image.Load(path.c_str());
        CClientDC dc(window.Frame());
        image.Draw(&dc);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadAndDraw640x480)->Unit(benchmark::kMicrosecond);

void BM_DrawStretched320x240To640x480(benchmark::State& state)
{
    tDib image;
    image.Load(PictureFile().c_str());
    fixtures::TestWindow& window = Window();
    for (auto _ : state) {
        CClientDC dc(window.Frame());
        // The top-left 320 x 240 quarter is drawn into the full 640 x 480, doubling it each way;
        // the pixels counted below are those of the destination.
        image.DrawPart(&dc, CRect(0, 0, 320, 240), CRect(0, 0, kWidth, kHeight));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DrawStretched320x240To640x480)->Unit(benchmark::kMicrosecond);

} // namespace
