// The application object and the main window's frame: one running copy, a borderless screen-sized
// window titled "Moonweir" with the 640 x 480 area in its middle, the start deferred to the exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/MainFrm.h"
#include "app/Vestibule.h"
#include "tests/app/screens_harness.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/wait_until.h"
#include "toolkit/window/window_driving.h"
#include "toolkit/system/running_copy.h"

namespace {

namespace fs = std::filesystem;

using screens::ScreenSizeOverride;

// The origin is (screen width - 640, screen height - 480) halved with truncation toward zero: 1920
// x 1080 gives (640, 300), 600 x 400 gives (-20, -40), and 639 x 479 gives (0, 0) since -1 / 2 is
// 0.
TEST(MainFrameArea, OriginIsCentredWithTruncatingDivision)
{
    struct Case {
        int width, height, x, y;
    };
    for (const Case& c : std::vector<Case>{{800, 600, 80, 60},
                                           {1024, 768, 192, 144},
                                           {641, 481, 0, 0},
                                           {640, 480, 0, 0},
                                           {600, 400, -20, -40},
                                           {639, 479, 0, 0},
                                           {1920, 1080, 640, 300}}) {
        ScreenSizeOverride screen(c.width, c.height);
        EXPECT_EQ(CMainFrame::GetAreaOrigin(), CPoint(c.x, c.y)) << c.width << "x" << c.height;
    }
}

TEST(MainFrameWindow, BorderlessScreenSizedAndTitled)
{
    ScreenSizeOverride screen(800, 600);
    CWinApp app;
    auto* frame = new CMainFrame;
    ASSERT_NE(frame->m_hWnd, nullptr);
    CRect r;
    frame->GetWindowRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 800, 600));
    // Only WS_POPUP remains once WS_VISIBLE is masked off: no caption, border or child bits.
    EXPECT_EQ(frame->GetStyle() & ~WS_VISIBLE, WS_POPUP);
    EXPECT_EQ(frame->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Moonweir");
    EXPECT_FALSE(frame->IsWindowVisible()); // shown by the application object, not by itself
    // With no caption style, the native window is created without a frame.
    EXPECT_FALSE(toolkit::platform::CurrentDisplay().IsFramed(toolkit::window::NativeWindowOf(frame->m_hWnd)));
    frame->DestroyWindow();
}

TEST(Application, ASecondCopyEndsSilentlyAndStartsNothing)
{
    ScreenSizeOverride screen(800, 600);
    CWinApp first;
    // The first copy's titled top-level frame holds the running-copy lock under its title, for the
    // second copy to meet.
    auto* running = new CMainFrame;
    {
        CVestibuleApp second;
        second.m_LaunchFile = "never-started";
        EXPECT_FALSE(second.InitInstance());
        EXPECT_EQ(second.m_pMainWnd, nullptr);
    }
    running->DestroyWindow();
}

TEST(Application, TheDeferredStartRunsOnlyAfterTheWindowHasGone)
{
    ScreenSizeOverride screen(800, 600);
    const fixtures::ScratchDir dir;
    const fs::path folder = dir.Path();
    const fs::path marker = folder / "marker";
    // The started script tells whether the running copy's lock is still held when it runs.
    {
        std::ofstream script(folder / "after.sh");
        // flock -n succeeds only when nobody holds the lock file ($1), and the outcome is written
        // to the marker ($2).
        script << "#!/bin/sh\nif flock -n \"$1\" true; then echo gone > \"$2\"; else echo present > \"$2\"; fi\n";
    }
    // owner_all makes the script executable for the start.
    fs::permissions(folder / "after.sh", fs::perms::owner_all);
    const std::string lock = toolkit::system::RunningCopyLockPath("Moonweir");
    ASSERT_FALSE(lock.empty());

    CVestibuleApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.m_pMainWnd, nullptr);
    app.m_LaunchDir = folder.c_str();
    // The launch names the script, with the lock path and the marker as its arguments.
    app.m_LaunchFile = ("after.sh " + lock + " " + marker.string()).c_str();
    // Posted rather than sent, so the close is handled inside Run's loop.
    app.m_pMainWnd->PostMessage(WM_CLOSE);
    app.Run(); // the loop, then ExitInstance with the start
    EXPECT_EQ(app.m_pMainWnd, nullptr);

    std::string seen;
    // The started program runs on its own, so the test polls until the marker holds a line.
    fixtures::WaitUntil([&] {
        std::ifstream in(marker);
        std::getline(in, seen);
        return !seen.empty();
    });
    // "gone" means the lock was free when the script ran, so the window was destroyed before the
    // start.
    EXPECT_EQ(seen, "gone");
}

TEST(Application, LeavingWithoutAChoiceStartsNothing)
{
    ScreenSizeOverride screen(800, 600);
    CVestibuleApp app;
    ASSERT_TRUE(app.InitInstance());
    app.m_pMainWnd->PostMessage(WM_CLOSE);
    // A close with no choice made ends the run with 0 and no launch file.
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(app.m_LaunchFile.IsEmpty());
}

} // namespace
