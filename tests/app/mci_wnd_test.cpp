// CMciWnd: the intro video window. It plays through the video control, keeps presses and keys from the
// control for the main window, closes its device when destroyed (also from inside its own stop
// notice), and reports a video that cannot play in the error log instead of leaving screen 1 stuck.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/MciWnd.h"
#include "support/tErrorLog.h"
#include "tests/fixtures/diag_capture.h"
#include "tests/fixtures/notice_frame.h"
#include "tests/fixtures/platform_path.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/test_window.h"
#include "tests/fixtures/video_writer.h"
#include "toolkit/window/window_driving.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kIntroStyle = 0x10B;
constexpr int kLeft = 80;
constexpr int kTop = 60;

// Microsoft Video 1 encodes fast; the codecs themselves are the control's tests.
std::string IntroVideo()
{
    fixtures::VideoSpec spec;
    spec.codec = "msvideo1";
    spec.frames = fixtures::CyclingFrames(5);
    return fixtures::CachedVideo(spec);
}

void PumpUntilStopped(const fixtures::NoticeFrame& frame,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
{
    const auto end = Clock::now() + limit;
    while (frame.Count(MCI_MODE_STOP) == 0 && Clock::now() < end)
        toolkit::window::PumpMessagesFor(5);
}

// Sits in the class's slot for the control's own procedure: records what reaches the control.
struct ControlSpy {
    static inline WNDPROC original = nullptr;
    static inline std::vector<std::pair<UINT, WPARAM>> seen;

    explicit ControlSpy(CMciWnd& wnd)
        : slot(wnd.GetSuperWndProcAddr())
    {
        original = *slot;
        seen.clear();
        *slot = &Proc;
    }
    ~ControlSpy() { *slot = original; }
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        seen.emplace_back(message, wParam);
        return CallWindowProc(original, hwnd, message, wParam, lParam);
    }
    static bool Saw(UINT message)
    {
        for (const auto& [m, w] : seen)
            if (m == message)
                return true;
        return false;
    }
    WNDPROC* slot;
};

class MciWndTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Frame = new fixtures::NoticeFrame;
        m_Window = std::make_unique<fixtures::TestWindow>(800, 600, m_Frame);
    }
    void TearDown() override
    {
        m_Video.DestroyWindow();
        m_Window.reset();
    }
    void Place() { m_Video.MoveWindow(kLeft, kTop, 640, 480, FALSE); }

    fixtures::NoticeFrame* m_Frame = nullptr;
    std::unique_ptr<fixtures::TestWindow> m_Window;
    CMciWnd m_Video;
};

TEST_F(MciWndTest, CreateAttachesInFrontOfTheControlsOwnProcedure)
{
    const std::string path = IntroVideo();
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(m_Video.Create(m_Frame, kIntroStyle, fixtures::WithBackslashes(path).c_str()));
    EXPECT_EQ(CWnd::FromHandle(m_Video.m_hWnd), &m_Video);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(m_Video.m_hWnd, GWLP_WNDPROC)), &AfxWndProc);
    WNDPROC super = *m_Video.GetSuperWndProcAddr();
    EXPECT_NE(super, nullptr);
    EXPECT_NE(super, &AfxWndProc);
    // One slot for the class: every CMciWnd shares it.
    CMciWnd other;
    EXPECT_EQ(other.GetSuperWndProcAddr(), m_Video.GetSuperWndProcAddr());
    EXPECT_EQ(m_Video.GetParent(), m_Frame);
    EXPECT_TRUE(m_Video.IsWindowVisible());
    EXPECT_NE(m_Video.GetDeviceID(), 0u);
    EXPECT_STREQ(CMciWnd::kClassName, "CMciWnd");
}

TEST_F(MciWndTest, PlaysToTheEndAndMayBeDestroyedInsideTheStopNotice)
{
    const std::string path = IntroVideo();
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(m_Video.Create(m_Frame, kIntroStyle, path.c_str()));
    Place();
    const MCIDEVICEID device = m_Video.GetDeviceID();
    // As the main window does on the end of the video: destroy the video window there and then.
    m_Frame->onNotice = [this](const fixtures::NoticeFrame::Notice& n) {
        if (n.window == m_Video.m_hWnd && n.mode == MCI_MODE_STOP)
            m_Video.DestroyWindow();
    };
    m_Video.SetPalette(nullptr);
    m_Video.Play();
    PumpUntilStopped(*m_Frame);
    ASSERT_EQ(m_Frame->Count(MCI_MODE_STOP), 1);
    EXPECT_EQ(m_Frame->Count(MCI_MODE_PLAY), 1);
    EXPECT_EQ(m_Video.m_hWnd, nullptr);
    // OnDestroy closed the device.
    EXPECT_EQ(mciSendCommand(device, MCI_CLOSE, MCI_WAIT, 0), MCIERR_INVALID_DEVICE_ID);
    // The player's thread had ended before the stop was sent: whatever else it said is queued now.
    toolkit::window::PumpPendingMessages();
    EXPECT_EQ(m_Frame->Count(MCI_MODE_STOP), 1);
}

TEST_F(MciWndTest, CloseDeviceClosesTwiceAndReturnsTheSecondResult)
{
    const std::string path = IntroVideo();
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(m_Video.Create(m_Frame, kIntroStyle, path.c_str()));
    const MCIDEVICEID device = m_Video.GetDeviceID();
    ASSERT_NE(device, 0u);
    // The control's close takes the device; the direct close then finds none.
    EXPECT_EQ(m_Video.CloseDevice(), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(m_Video.GetDeviceID(), 0u);
    // Without a device only the control's close happens.
    EXPECT_EQ(m_Video.CloseDevice(), 0u);
}

TEST_F(MciWndTest, PressesAndKeysGoToTheParentInTheVideoWindowsCoordinates)
{
    const std::string path = IntroVideo();
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(m_Video.Create(m_Frame, kIntroStyle, path.c_str()));
    Place();
    ControlSpy spy(m_Video);
    m_Video.Play();

    const HWND top = m_Frame->m_hWnd;
    toolkit::window::PushMouse(top, toolkit::platform::EventKind::ButtonDown, CPoint(kLeft + 30, kTop + 45));
    m_Video.SetFocus();
    toolkit::window::PushKey(top, VK_DOWN, true);
    toolkit::window::PumpPendingMessages(); // the press and the key

    ASSERT_EQ(m_Frame->inputs.size(), 2u);
    EXPECT_EQ(m_Frame->inputs[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(m_Frame->inputs[0].lParam, MAKELPARAM(30, 45));
    EXPECT_EQ(m_Frame->inputs[1].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(m_Frame->inputs[1].wParam, static_cast<WPARAM>(VK_DOWN));
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(m_Frame->inputs[1].lParam)), 1); // repeat count
    EXPECT_FALSE(ControlSpy::Saw(WM_LBUTTONDOWN));
    EXPECT_FALSE(ControlSpy::Saw(WM_KEYDOWN));
    // Nor does the press or the key end or pause the video.
    EXPECT_EQ(m_Frame->Count(MCI_MODE_STOP), 0);
    PumpUntilStopped(*m_Frame);
    EXPECT_EQ(m_Frame->Count(MCI_MODE_STOP), 1);
    EXPECT_EQ(m_Frame->Count(MCI_MODE_PAUSE), 0);
}

TEST_F(MciWndTest, OwnerDrawMessagesAndCommandsReachTheControl)
{
    const std::string path = IntroVideo();
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(m_Video.Create(m_Frame, kIntroStyle, path.c_str()));
    ControlSpy spy(m_Video);
    for (UINT message : {WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM}) {
        ControlSpy::seen.clear();
        m_Video.SendMessage(message, 7, 0);
        ASSERT_EQ(ControlSpy::seen.size(), 1u) << message;
        EXPECT_EQ(ControlSpy::seen[0], std::make_pair(message, WPARAM{7}));
    }
    ControlSpy::seen.clear();
    EXPECT_EQ(m_Video.SendMessage(WM_COMMAND, MAKEWPARAM(5, 0), 0), 1);
    EXPECT_TRUE(ControlSpy::Saw(WM_COMMAND));
    ControlSpy::seen.clear();
    // A command from a window that no longer exists still reaches the control first.
    EXPECT_EQ(m_Video.SendMessage(WM_COMMAND, MAKEWPARAM(5, 0), 0x1234), 1);
    EXPECT_TRUE(ControlSpy::Saw(WM_COMMAND));
}

struct UnplayableCase {
    const char* name;
    const char* content; // null: no file
};

class MciWndUnplayableTest : public testing::TestWithParam<UnplayableCase> {};

TEST_P(MciWndUnplayableTest, IsLoggedAndEndsTheVideoScreenOnce)
{
    fixtures::ScratchDir dir;
    const std::string path = dir / "anim.avi";
    if (GetParam().content)
        fixtures::WriteFile(path,
                            fixtures::Bytes(GetParam().content, GetParam().content + std::strlen(GetParam().content)));
    const std::string log = dir / "Errors.log";
    char savedLog[sizeof tErrorLog::s_LogPath];
    std::memcpy(savedLog, tErrorLog::s_LogPath, sizeof savedLog);
    std::snprintf(tErrorLog::s_LogPath, sizeof tErrorLog::s_LogPath, "%s", log.c_str());

    {
        fixtures::DiagCapture diag;
        auto* frame = new fixtures::NoticeFrame;
        fixtures::TestWindow window(800, 600, frame);
        CMciWnd video;
        frame->onNotice = [&video](const fixtures::NoticeFrame::Notice& n) {
            if (n.window == video.m_hWnd && n.mode == MCI_MODE_STOP)
                video.DestroyWindow();
        };
        ASSERT_TRUE(video.Create(frame, kIntroStyle, fixtures::WithBackslashes(path).c_str()));
        EXPECT_EQ(video.GetDeviceID(), 0u);
        video.Play();
        EXPECT_EQ(frame->Count(MCI_MODE_STOP), 0) << "the stop comes after Play has returned";
        PumpUntilStopped(*frame, std::chrono::milliseconds(3000));
        toolkit::window::PumpPendingMessages(); // nothing plays: a second notice would be queued
        EXPECT_EQ(frame->Count(MCI_MODE_STOP), 1);
        EXPECT_EQ(video.m_hWnd, nullptr);

        int traces = 0;
        for (const auto& e : diag.Events()) {
            EXPECT_NE(e.kind, fixtures::DiagEvent::Box) << e.text;
            EXPECT_EQ(e.text.find("Video error"), std::string::npos) << "reported twice: " << e.text;
            traces += e.text.find("cannot be played") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(traces, 1);
    }
    const fixtures::Bytes written = fixtures::ReadFile(log);
    const std::string text(written.begin(), written.end());
    EXPECT_NE(text.find("cannot be played"), std::string::npos) << text;
    EXPECT_NE(text.find("anim.avi"), std::string::npos) << text;
    std::memcpy(tErrorLog::s_LogPath, savedLog, sizeof savedLog);
}

INSTANTIATE_TEST_SUITE_P(Files, MciWndUnplayableTest,
                         testing::Values(UnplayableCase{"Missing", nullptr},
                                         UnplayableCase{"NotAVideo", "just text\n"}),
                         [](const testing::TestParamInfo<UnplayableCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
