// The video control plays videos of every codec the intro files use, scaled to its window, with one
// stopped-mode notice to its parent after the last picture.
#include <gtest/gtest.h>

#include "tests/toolkit/video/video_test_support.h"

namespace {

using namespace video_test;
using fixtures::CachedVideo;
using fixtures::CyclingFrames;
using fixtures::VideoSpec;

struct CodecCase {
    const char* codec;
    int width;
    int height;
    int frames;
};

// Cinepak encodes slowly at 640 x 480: a few pictures only.
const CodecCase kCodecCases[] = {
    {"cinepak", 320, 240, 8},  {"cinepak", 640, 480, 4},  {"msvideo1", 320, 240, 10}, {"msvideo1", 640, 480, 10},
    {"rawvideo", 320, 240, 8}, {"rawvideo", 640, 480, 8}, {"msrle", 320, 240, 10},    {"msrle", 640, 480, 10},
    {"rawdib", 320, 240, 10},  {"rawdib", 640, 480, 10},
};

std::string CaseName(const testing::TestParamInfo<CodecCase>& info)
{
    return std::string(info.param.codec) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

class VideoCodecTest : public testing::TestWithParam<CodecCase> {};

TEST_P(VideoCodecTest, PlaysEveryPictureScaledToTheWindowAndStopsOnceAtTheEnd)
{
    const CodecCase& c = GetParam();
    VideoSpec spec;
    spec.codec = c.codec;
    spec.width = c.width;
    spec.height = c.height;
    spec.frames = CyclingFrames(c.frames);
    const std::string path = CachedVideo(spec);
    ASSERT_FALSE(path.empty()) << "cannot make the " << c.codec << " video";

    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    HWND control = CreateControl(window, path);
    ASSERT_NE(control, nullptr);
    EXPECT_NE(SendMessage(control, MCIWNDM_GETDEVICEID), 0);
    PaintedPictures painted(window, control, spec.frames);
    // What the window shows when the end of play is heard.
    std::optional<size_t> shownAtStop;
    frame->onNotice = [&](const fixtures::NoticeFrame::Notice& n) {
        // (The pictures cycle through a few colours: looked for from the last one painted.)
        if (n.mode == MCI_MODE_STOP)
            shownAtStop =
                PictureShown(window, spec.frames, painted.Pictures().empty() ? 0 : painted.Pictures().back().frame);
    };
    const auto asked = Clock::now();
    EXPECT_EQ(SendMessage(control, MCI_PLAY), 0);

    WatchUntilStopped(window, *frame, {});
    ASSERT_EQ(frame->Count(MCI_MODE_STOP), 1) << "no end of play reported";
    // The player's thread had ended before the stop was sent: whatever else it said is queued now.
    toolkit::window::PumpPendingMessages();

    // The parent heard: playing, then stopped once, both from this control.
    ASSERT_EQ(frame->notices.size(), 2u);
    EXPECT_EQ(frame->notices[0].mode, MCI_MODE_PLAY);
    EXPECT_EQ(frame->notices[1].mode, MCI_MODE_STOP);
    for (const auto& n : frame->notices)
        EXPECT_EQ(n.window, control);

    // The pictures were painted in order, up to the last one, which the window showed when the end
    // was heard. A picture that comes late makes way for the one due by then, so a busy machine
    // may skip some, but none shows before its time.
    const std::vector<Seen>& seen = painted.Pictures();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().frame, spec.frames.size() - 1);
    EXPECT_EQ(shownAtStop, spec.frames.size() - 1);
    EXPECT_GE(seen.size(), spec.frames.size() / 2) << "most pictures were never shown";
    const double frameLength = 1.0 / spec.fps;
    for (const Seen& s : seen)
        EXPECT_GE(Seconds(s.when - asked), static_cast<double>(s.frame) * frameLength - 0.005)
            << "picture " << s.frame << " came early";

    // The stop came when the video's time was up: not before the duration counted from the play's
    // request (within a picture's length), and not long after it counted from the first picture.
    // (The notice is timed when this thread takes it, which a busy machine may delay a little; a
    // player stalled or at half speed is past the half second on the videos of a second.)
    const auto& stop = frame->notices[1].when;
    EXPECT_GE(Seconds(stop - asked), spec.Duration() - frameLength);
    EXPECT_LE(Seconds(stop - seen.front().when), spec.Duration() + 0.5);

    // The last picture stays, scaled to fill the whole 640 x 480 window, and nothing outside it.
    const auto& last = spec.frames.back();
    EXPECT_TRUE(Near(window.PixelAt(kLeft + 2, kTop + 2), last.left));
    EXPECT_TRUE(Near(window.PixelAt(kLeft + 2, kTop + kHeight - 3), last.left));
    EXPECT_TRUE(Near(window.PixelAt(kLeft + kWidth / 2 - 12, kTop + kHeight / 2), last.left));
    EXPECT_TRUE(Near(window.PixelAt(kLeft + kWidth / 2 + 12, kTop + kHeight / 2), last.right));
    EXPECT_TRUE(Near(window.PixelAt(kLeft + kWidth - 3, kTop + 2), last.right));
    EXPECT_TRUE(Near(window.PixelAt(kLeft + kWidth - 3, kTop + kHeight - 3), last.right));
    EXPECT_FALSE(Near(window.PixelAt(kLeft - 1, kTop + 2), last.left));
    EXPECT_FALSE(Near(window.PixelAt(kLeft + kWidth, kTop + 2), last.right));
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoCodecTest, testing::ValuesIn(kCodecCases), CaseName);

VideoSpec SmallVideo(int frames = 6)
{
    VideoSpec spec;
    spec.codec = "msvideo1";
    spec.frames = CyclingFrames(frames);
    return spec;
}

TEST(VideoControlTest, IsAVisibleChildOfItsParentWithTheVideosSizeUntilMoved)
{
    const std::string path = CachedVideo(SmallVideo());
    ASSERT_FALSE(path.empty());
    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    HWND control = MCIWndCreate(window.Hwnd(), nullptr, kIntroStyle, path.c_str());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetParent(control), window.Hwnd());
    EXPECT_TRUE(IsWindowVisible(control));
    RECT client{};
    GetClientRect(control, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    EXPECT_EQ(SendMessage(control, MCIWNDM_GETMODE), MCI_MODE_STOP);
    // Before playing, it shows black over its whole area, not the parent's content.
    window.Pump();
    EXPECT_EQ(window.PixelAt(5, 5), RGB(0, 0, 0));
    DestroyWindow(control);
}

TEST(VideoControlTest, TakesABackslashPath)
{
    const std::string path = CachedVideo(SmallVideo());
    ASSERT_FALSE(path.empty());
    std::string windowsPath = path;
    for (char& ch : windowsPath)
        if (ch == '/')
            ch = '\\';
    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    HWND control = CreateControl(window, windowsPath);
    ASSERT_NE(control, nullptr);
    EXPECT_NE(SendMessage(control, MCIWNDM_GETDEVICEID), 0);
    DestroyWindow(control);
}

// What the parent heard after a play cut short in the middle: the play, and then only the witness's
// play to its end (see PlayWitnessToTheEnd).
void ExpectOnlyTheWitnessStopped(const fixtures::NoticeFrame& frame, HWND control, HWND witness)
{
    ASSERT_EQ(frame.notices.size(), 3u);
    EXPECT_EQ(frame.notices[0].window, control);
    EXPECT_EQ(frame.notices[0].mode, MCI_MODE_PLAY);
    EXPECT_EQ(frame.notices[1].window, witness);
    EXPECT_EQ(frame.notices[1].mode, MCI_MODE_PLAY);
    EXPECT_EQ(frame.notices[2].window, witness);
    EXPECT_EQ(frame.notices[2].mode, MCI_MODE_STOP);
}

TEST(VideoControlTest, DestroyedMidPlayStopsAtOnceAndReportsNothingMore)
{
    const VideoSpec spec = SmallVideo(10);
    const std::string path = CachedVideo(spec);
    ASSERT_FALSE(path.empty());
    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    HWND control = CreateControl(window, path);
    ASSERT_NE(control, nullptr);
    const auto device = static_cast<MCIDEVICEID>(SendMessage(control, MCIWNDM_GETDEVICEID));
    SendMessage(control, MCI_PLAY);
    ASSERT_EQ(frame->Count(MCI_MODE_PLAY), 1);
    ASSERT_TRUE(PumpUntilPastTheFirstPicture(window, *frame, spec.frames))
        << "the play never got past its first picture";
    EXPECT_TRUE(DestroyWindow(control));
    EXPECT_FALSE(IsWindow(control));
    // Its device is gone with it.
    EXPECT_EQ(mciSendCommand(device, MCI_CLOSE, MCI_WAIT, 0), MCIERR_INVALID_DEVICE_ID);
    const HWND witness = PlayWitnessToTheEnd(window, *frame, path);
    ASSERT_NE(witness, nullptr);
    ExpectOnlyTheWitnessStopped(*frame, control, witness);
}

TEST(VideoControlTest, MayBeDestroyedInsideItsOwnStopNotice)
{
    const std::string path = CachedVideo(SmallVideo(4));
    ASSERT_FALSE(path.empty());
    auto* frame = new fixtures::NoticeFrame;
    frame->onNotice = [](const fixtures::NoticeFrame::Notice& n) {
        if (n.mode == MCI_MODE_STOP)
            DestroyWindow(n.window);
    };
    fixtures::TestWindow window(800, 600, frame);
    HWND control = CreateControl(window, path);
    ASSERT_NE(control, nullptr);
    SendMessage(control, MCI_PLAY);
    WatchUntilStopped(window, *frame, {});
    EXPECT_EQ(frame->Count(MCI_MODE_STOP), 1);
    EXPECT_FALSE(IsWindow(control));
    // The player's thread had ended before the stop was sent: whatever else it said is queued now.
    toolkit::window::PumpPendingMessages();
    EXPECT_EQ(frame->Count(MCI_MODE_STOP), 1);
}

TEST(VideoControlTest, DirectCloseByDeviceIdentifierStopsThePlay)
{
    const VideoSpec spec = SmallVideo(10);
    const std::string path = CachedVideo(spec);
    ASSERT_FALSE(path.empty());
    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    HWND control = CreateControl(window, path);
    ASSERT_NE(control, nullptr);
    const auto device = static_cast<MCIDEVICEID>(SendMessage(control, MCIWNDM_GETDEVICEID));
    ASSERT_NE(device, 0u);
    SendMessage(control, MCI_PLAY);
    ASSERT_TRUE(PumpUntilPastTheFirstPicture(window, *frame, spec.frames))
        << "the play never got past its first picture";
    EXPECT_EQ(mciSendCommand(device, MCI_CLOSE, MCI_WAIT, 0), 0u);
    EXPECT_EQ(SendMessage(control, MCIWNDM_GETDEVICEID), 0);
    EXPECT_EQ(mciSendCommand(device, MCI_CLOSE, MCI_WAIT, 0), MCIERR_INVALID_DEVICE_ID);
    const HWND witness = PlayWitnessToTheEnd(window, *frame, path);
    ASSERT_NE(witness, nullptr);
    ExpectOnlyTheWitnessStopped(*frame, control, witness);
    DestroyWindow(control);
}

TEST(VideoControlTest, PictureKeepsItsOwnSizeWithNoAutoSizeMovie)
{
    VideoSpec spec = SmallVideo(3);
    const std::string path = CachedVideo(spec);
    ASSERT_FALSE(path.empty());
    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    HWND control = CreateControl(window, path, kIntroStyle | MCIWNDF_NOAUTOSIZEMOVIE);
    ASSERT_NE(control, nullptr);
    SendMessage(control, MCI_PLAY);
    WatchUntilStopped(window, *frame, {});
    ASSERT_EQ(frame->Count(MCI_MODE_STOP), 1);
    window.Pump();
    const auto& last = spec.frames.back();
    EXPECT_TRUE(Near(window.PixelAt(kLeft + 80, kTop + 120), last.left));
    EXPECT_TRUE(Near(window.PixelAt(kLeft + 240, kTop + 120), last.right));
    EXPECT_EQ(window.PixelAt(kLeft + 400, kTop + 120), RGB(0, 0, 0));
    EXPECT_EQ(window.PixelAt(kLeft + 100, kTop + 300), RGB(0, 0, 0));
    DestroyWindow(control);
}

} // namespace
