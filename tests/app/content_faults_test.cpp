// A damaged content folder, end to end in-process: for every file the menu opens, missing, empty,
// cut in half, replaced by random bytes, by a FIFO nobody writes or by a link to /dev/zero (which
// the menu takes as a file it cannot read, without waiting) (pictures also: of another depth,
// RLE-compressed), the
// program runs through the intro to the menu, shows exactly the message boxes the picture loader
// defines for that file and no others, and closes cleanly on Escape.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainFrm.h"
#include "tests/app/screens_harness.h"
#include "tests/fixtures/content_folder.h"
#include "tests/fixtures/diag_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "toolkit/window/window_driving.h"
#include "toolkit/window/window_api.h"

namespace {

using fixtures::Damage;
using screens::InFolder;
using screens::PumpUntil;
using screens::PushClick;
using screens::PushKey;
using screens::ScreenSizeOverride;

bool IsPicture(const std::string& name) { return name.size() > 4 && name.substr(name.size() - 4) == ".bmp"; }

// The message boxes the system defines for a damaged file: only pictures have them. The reason's
// box (depth, compression) comes first, then the loader's open message; "anim.bmp" is loaded twice
// (by the window's construction and by the video screen).
std::vector<std::string> ExpectedBoxes(const std::string& name, Damage damage)
{
    std::vector<std::string> boxes;
    if (!IsPicture(name))
        return boxes;
    const int loads = name == "anim.bmp" ? 2 : 1;
    for (int i = 0; i < loads; ++i) {
        if (damage == Damage::Depth24)
            boxes.push_back("Only 8 bit DIBs are supported");
        if (damage == Damage::Rle8)
            boxes.push_back("Compressed (RLE) DIBs are not supported");
        boxes.push_back("Failed to open file WH_Data\\" + name + "\n");
    }
    return boxes;
}

struct FaultCase {
    std::string file;
    Damage damage;
};

std::vector<FaultCase> AllFaults()
{
    std::vector<FaultCase> cases;
    for (const std::string& name : fixtures::ContentFileNames()) {
        for (Damage d :
             {Damage::Missing, Damage::Empty, Damage::Truncated, Damage::Random, Damage::Fifo, Damage::DevZero})
            cases.push_back({name, d});
        if (IsPicture(name)) {
            cases.push_back({name, Damage::Depth24});
            cases.push_back({name, Damage::Rle8});
        }
    }
    return cases;
}

class ContentFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ContentFaults, TheMenuComesUpWithTheDefinedMessagesAndEscapeCloses)
{
    const FaultCase& c = GetParam();
    ScreenSizeOverride screen(800, 600);
    fixtures::ScratchDir dir;
    ASSERT_TRUE(fixtures::WriteContentFolder(dir.Path()));
    ASSERT_TRUE(fixtures::DamageContentFile(dir.Path(), c.file, c.damage));
    InFolder inFolder(dir.Path());
    fixtures::DiagCapture diag;

    CWinApp app;
    auto* frame = new CMainFrame;
    HWND hwnd = frame->m_hWnd;
    ASSERT_NE(hwnd, nullptr);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    frame->SetFocus();
    // A fresh registry: the first start of the day, so the intro video plays first.
    EXPECT_EQ(frame->GetScreen(), tScreen::IntroVideo);

    ASSERT_TRUE(PumpUntil([&] { return frame->GetScreen() == tScreen::IntroPicture; }))
        << "the video screen never ended";
    PushClick(hwnd, 400, 300);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetScreen() == tScreen::Menu; }))
        << "a click did not leave the intro picture";
    {
        toolkit::system::TestClock clock;
        toolkit::window::PumpMessagesFor(60); // a few glide ticks and paints on the menu
    }

    PushKey(hwnd, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }, std::chrono::milliseconds(5000)))
        << "Escape did not close the menu";

    std::vector<std::string> boxes;
    for (const fixtures::DiagEvent& e : diag.Events())
        if (e.kind == fixtures::DiagEvent::Box)
            boxes.push_back(e.text);
    EXPECT_EQ(boxes, ExpectedBoxes(c.file, c.damage));
}

std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info)
{
    std::string name = info.param.file + "_" + fixtures::DamageName(info.param.damage);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFileEveryDamage, ContentFaults, ::testing::ValuesIn(AllFaults()), CaseName);

// The undamaged folder is the baseline: no box at all.
TEST(ContentFaultsBaseline, ACompleteFolderShowsNoMessage)
{
    ScreenSizeOverride screen(800, 600);
    fixtures::ScratchDir dir;
    ASSERT_TRUE(fixtures::WriteContentFolder(dir.Path()));
    InFolder inFolder(dir.Path());
    fixtures::DiagCapture diag;
    CWinApp app;
    auto* frame = new CMainFrame;
    HWND hwnd = frame->m_hWnd;
    frame->ShowWindow(SW_SHOW);
    frame->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return frame->GetScreen() == tScreen::IntroPicture; }));
    PushClick(hwnd, 400, 300);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetScreen() == tScreen::Menu; }));
    PushKey(hwnd, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }, std::chrono::milliseconds(5000)));
    for (const fixtures::DiagEvent& e : diag.Events())
        EXPECT_NE(e.kind, fixtures::DiagEvent::Box) << e.text;
}

} // namespace
