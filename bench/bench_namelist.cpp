// The name list's costs on the timer's path: one glide step (the list composed off screen and
// copied to a window DC) and one redraw of the info pane; and one row's text for scale.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "image/tDib.h"
#include "image/tDibPal.h"
#include "namelist/tNameList.h"
#include "tests/fixtures/bmp_writer.h"
#include "tests/fixtures/list_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/test_window.h"
#include "toolkit/window/afxwin.h"

namespace {

// A 640 x 480 window, a menu picture with some detail, and a list of 12 entries.
struct Menu {
    // Builds the whole menu once: the two pictures are written to the scratch folder, the menu
    // picture is loaded and its palette derived from it, then the list is written, set up on the
    // window, loaded, given its info pane and made active.
    Menu()
        : window(640, 480)
    {
        std::vector<std::uint8_t> pixels(640 * 480);
        // Each pixel takes index (x / 8 + y / 8) % 256, so the picture is made of 8 x 8 blocks in
        // diagonal bands; pixel (17, 9), for instance, gets (2 + 1) % 256 = 3.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                pixels[static_cast<size_t>(y * 640 + x)] = static_cast<std::uint8_t>((x / 8 + y / 8) % 256);
        fixtures::WriteBmp8(dir / "main.bmp", 640, 480, fixtures::DistinctPalette(256), pixels);
        // The pane's background is 499 x 80, the same size as the pane rectangle set below (40 to
        // 539 across, 372 to 452 down), and every pixel uses grey index 200.
        fixtures::WriteBmp8(dir / "infobck.bmp", 499, 80, fixtures::GreyPalette(256),
                            std::vector<std::uint8_t>(499 * 80, 200));
        background.Load((dir / "main.bmp").c_str());
        // The one palette taken from the menu picture is handed to both the list and its info
        // pane.
        palette.BuildFrom(&background);

        fixtures::ListFile file;
        for (int i = 0; i < 12; ++i)
            file.records.push_back(fixtures::Entry("Moonweir Chapter " + std::to_string(i + 1),
                                                   "Starts chapter " + std::to_string(i + 1) +
                                                       " of the journey through the valley, with its music, its "
                                                       "pictures and the story told so far."));
        fixtures::WriteListFile(dir / "list.txt", file);

        CClientDC dc(window.Frame());
        // The list's rectangle is 535 x 134, the same size as the bitmap that BM_DrawTextRow draws
        // on.
        CRect rect(54, 125, 589, 259);
        list.Setup(&dc, &rect, &background, &palette, 45);
        list.Load((dir / "list.txt").c_str());
        CRect pane(40, 372, 539, 452);
        list.m_InfoPane.Setup(&pane, (dir / "infobck.bmp").c_str(), &palette);
        list.SetActive(TRUE);
    }

    // Members are built in the order declared, so the scratch folder exists before the constructor
    // body writes into it and is removed only after the list and pictures are gone.
    fixtures::ScratchDir dir;
    fixtures::TestWindow window;
    tDib background;
    tDibPal palette;
    tNameList list;
};

Menu& TheMenu()
{
    // The menu is made on the first call and never deleted, so every benchmark shares it; the
    // drivers are chosen before the window is created, and an overwrite flag of 0 keeps any driver
    // the caller already set.
    static Menu* menu = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
        return new Menu;
    }();
    return *menu;
}

void BM_GlideStep(benchmark::State& state)
{
    Menu& menu = TheMenu();
    CClientDC dc(menu.window.Frame());
    menu.list.Paint(&dc, -1); // the pane and the button settle first
    int offset = 0;
    for (auto _ : state) {
        menu.list.Paint(&dc, offset);
        // The offset steps by 7 and wraps below 450 (0, 7, ..., 448, then 455 % 450 = 5), so
        // successive passes paint different offsets.
        offset = (offset + 7) % 450;
    }
}
BENCHMARK(BM_GlideStep)->Unit(benchmark::kMicrosecond);

void BM_InfoPaneRedraw(benchmark::State& state)
{
    Menu& menu = TheMenu();
    CClientDC dc(menu.window.Frame());
    // The pane gets its DC and text once, outside the loop, so only Redraw is timed.
    menu.list.m_InfoPane.SetDC(&dc);
    menu.list.m_InfoPane.SetText("Starts chapter 1 of the journey through the valley, with its music, its pictures and "
                                 "the story told so far.",
                                 FALSE);
    for (auto _ : state)
        menu.list.m_InfoPane.Redraw();
}
BENCHMARK(BM_InfoPaneRedraw)->Unit(benchmark::kMicrosecond);

void BM_DrawTextRow(benchmark::State& state)
{
    CDC dc;
    // An off-screen DC with a 535 x 134 bitmap and a 43-high bold font stands in for the list's
    // row drawing, without the window.
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 535, 134);
    dc.SelectObject(&bitmap);
    CFont font;
    font.CreateFont(43, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    DEFAULT_QUALITY, 0, "Arial");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    for (auto _ : state) {
        // The rectangle is rebuilt on every pass so each call starts from the same row.
        CRect row(0, 45, 535, 134);
        benchmark::DoNotOptimize(dc.DrawText("Moonweir Chapter 12", -1, &row, DT_CENTER | DT_VCENTER | DT_NOPREFIX));
    }
    // Selects the font out before the font, bitmap and DC are destroyed at the end of the scope.
    dc.SelectObject(static_cast<CFont*>(nullptr));
}
BENCHMARK(BM_DrawTextRow)->Unit(benchmark::kMicrosecond);

} // namespace
