// A video that cannot be opened or played ends in exactly one stopped-mode notice, posted after the
// play command has returned: never a hang, a crash or a box that waits for the user.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fixtures/diag_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/toolkit/video/video_test_support.h"

namespace {

using namespace video_test;

// Each kind names how MakeDamagedFile spoils the file; Missing writes nothing, so the control is
// given a path to a file that does not exist.
enum class Damage { Missing, NotAVideo, Empty, Truncated, HeaderOnly };

struct FailureCase {
    const char* name;
    Damage damage;
    // Decides which half of the test runs: when false, the play command itself fails and its error
    // is checked at once; when true, the failure can only show while playing.
    bool opens; // the header is readable, so a device opens
};

// Only Truncated keeps enough of the real header to open a device; HeaderOnly's 64 bytes are too
// few.
const FailureCase kFailureCases[] = {
    {"Missing", Damage::Missing, false},    {"NotAVideo", Damage::NotAVideo, false},   {"Empty", Damage::Empty, false},
    {"Truncated", Damage::Truncated, true}, {"HeaderOnly", Damage::HeaderOnly, false},
};

// Makes a good 10-picture msvideo1 video and writes a damaged form of it at the same path, which
// is returned even when no file was written.
std::string MakeDamagedFile(const fixtures::ScratchDir& dir, Damage damage)
{
    const std::string path = dir / "video.avi";
    fixtures::VideoSpec spec;
    spec.codec = "msvideo1";
    spec.frames = fixtures::CyclingFrames(10);
    const fixtures::Bytes good = fixtures::ReadFile(fixtures::CachedVideo(spec));
    switch (damage) {
    case Damage::Missing: break;
    case Damage::NotAVideo: {
        const std::string text = "Title=Moonweir\r\nThis is a list, not a video.\r\n";
        fixtures::WriteFile(path, fixtures::Bytes(text.begin(), text.end()));
        break;
    }
    case Damage::Empty: fixtures::WriteFile(path, {}); break;
    // Keeps six tenths of the good bytes, so a 10000-byte video becomes 6000 bytes: the header
    // survives and the pictures run out partway.
    case Damage::Truncated: fixtures::WriteFile(path, good, good.size() * 6 / 10); break;
    case Damage::HeaderOnly: fixtures::WriteFile(path, good, 64); break;
    }
    return path;
}

class VideoFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(VideoFailureTest, EndsInOneStopNoticeAfterPlayReturned)
{
    const FailureCase& c = GetParam();
    fixtures::ScratchDir dir;
    const std::string path = MakeDamagedFile(dir, c.damage);
    fixtures::DiagCapture diag;

    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    HWND control = CreateControl(window, path);
    ASSERT_NE(control, nullptr) << "the window exists even when its file does not play";
    // A device identifier of zero means no device was opened.
    EXPECT_EQ(SendMessage(control, MCIWNDM_GETDEVICEID) != 0, c.opens);

    const LRESULT played = SendMessage(control, MCI_PLAY);
    if (!c.opens) {
        EXPECT_NE(played, 0);
        // Counting right after the play returns shows the stop was posted: a stop sent during the
        // play command would already be counted here.
        EXPECT_EQ(frame->Count(MCI_MODE_STOP), 0) << "the stop is posted, not sent inside the play command";
        char text[256] = {};
        // The stored error is the same code the play returned, and its text names the file.
        EXPECT_EQ(SendMessage(control, MCIWNDM_GETERROR, sizeof text, reinterpret_cast<LPARAM>(text)), played);
        EXPECT_NE(std::string(text).find("video.avi"), std::string::npos) << text;
    }
    // For a file that opens, the failure comes during play, so this waits up to eight seconds for
    // the stop.
    WatchUntilStopped(window, *frame, {}, std::chrono::milliseconds(8000));
    // A player's thread has ended before its stop is sent: whatever else came is queued now.
    toolkit::window::PumpPendingMessages();
    EXPECT_EQ(frame->Count(MCI_MODE_STOP), 1);
    for (const auto& n : frame->notices)
        EXPECT_EQ(n.window, control);
    for (const auto& e : diag.Events())
        EXPECT_NE(e.kind, fixtures::DiagEvent::Box) << e.text;
    if (!c.opens) {
        // The control's own report is one line on the debug output.
        int reports = 0;
        for (const auto& e : diag.Events())
            reports += e.text.find("Video error") != std::string::npos ? 1 : 0;
        EXPECT_EQ(reports, 1);
    }
    EXPECT_TRUE(DestroyWindow(control));
}

INSTANTIATE_TEST_SUITE_P(Files, VideoFailureTest, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(VideoFailureTest, NoFileNameGivesAWindowWithoutDevice)
{
    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    // A null file name still makes a window, but one with no device.
    HWND control = MCIWndCreate(window.Hwnd(), nullptr, kIntroStyle, nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(SendMessage(control, MCIWNDM_GETDEVICEID), 0);
    EXPECT_EQ(SendMessage(control, MCIWNDM_GETMODE), MCI_MODE_NOT_READY);
    // The play fails yet still posts one stop notice, so the parent is never left waiting.
    EXPECT_NE(SendMessage(control, MCI_PLAY), 0);
    toolkit::window::PumpPendingMessages(); // the stop is posted: nothing plays
    EXPECT_EQ(frame->Count(MCI_MODE_STOP), 1);
    DestroyWindow(control);
}

TEST(VideoFailureTest, WithoutNotifyModeTheParentHearsNothing)
{
    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    // This style lacks the notify-mode flag, so even a failed play sends the parent no notice.
    HWND control = MCIWndCreate(window.Hwnd(), nullptr, MCIWNDF_NOPLAYBAR, "/no/such/video.avi");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(static_cast<MCIERROR>(SendMessage(control, MCI_PLAY)), MCIERR_FILE_NOT_FOUND);
    toolkit::window::PumpPendingMessages(); // a notice would have been posted by now: nothing plays
    EXPECT_TRUE(frame->notices.empty());
    DestroyWindow(control);
}

TEST(VideoFailureTest, UnknownDeviceIdentifiersAreRefused)
{
    // Zero and an identifier that was never opened are both refused, instead of closing some other
    // device.
    EXPECT_EQ(mciSendCommand(0, MCI_CLOSE, MCI_WAIT, 0), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(mciSendCommand(123456, MCI_CLOSE, MCI_WAIT, 0), MCIERR_INVALID_DEVICE_ID);
}

} // namespace
