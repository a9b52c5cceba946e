// The video's sound track reaches the audio device in step with the picture: SDL's disk driver writes
// every sample handed to the device into a file, at the pace a sound card would take them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/fixtures/audio_capture.h"
#include "tests/toolkit/video/video_test_support.h"

namespace {

using namespace video_test;

long FileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// The first 16-bit sample (of any channel) louder than the threshold, as a byte offset; -1 if none.
long FirstLoud(const fixtures::Bytes& bytes, long from = 0, int threshold = 1000)
{
    for (size_t i = static_cast<size_t>(from) & ~size_t{1}; i + 1 < bytes.size(); i += 2) {
        const auto v = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (std::abs(v) > threshold)
            return static_cast<long>(i);
    }
    return -1;
}

long LastLoud(const fixtures::Bytes& bytes, int threshold = 1000)
{
    for (size_t i = bytes.size() & ~size_t{1}; i >= 2; i -= 2) {
        const auto v = static_cast<std::int16_t>(bytes[i - 2] | (bytes[i - 1] << 8));
        if (std::abs(v) > threshold)
            return static_cast<long>(i - 2);
    }
    return -1;
}

TEST(VideoSoundTest, ToneStartsWhenItsPictureShowsAndPlaysWhole)
{
    fixtures::DiskAudioCapture capture;
    const std::string output = capture.UseFile("video.raw");

    // One second of black pictures and silence, then one second of white pictures and a tone.
    fixtures::VideoSpec spec;
    spec.codec = "msvideo1";
    const fixtures::Rgb black{0, 0, 0};
    const fixtures::Rgb white{255, 255, 255};
    for (int i = 0; i < 20; ++i)
        spec.frames.push_back(i < 10 ? fixtures::FrameHalves{black, black} : fixtures::FrameHalves{white, white});
    spec.soundRate = 44100;
    spec.soundChannels = 2;
    spec.toneStart = 1.0;
    const std::string path = fixtures::CachedVideo(spec);
    ASSERT_FALSE(path.empty());
    constexpr double kBytesPerSecond = 44100.0 * 2 * 2;

    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    HWND control = CreateControl(window, path);
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(SendMessage(control, MCI_PLAY), 0);

    long playedWhenWhite = -1;
    WatchUntilStopped(window, *frame, {}, std::chrono::milliseconds(15000), [&] {
        if (playedWhenWhite < 0 && Near(window.PixelAt(kLeft + kWidth / 2, kTop + kHeight / 2), white, 20))
            playedWhenWhite = FileSize(output);
    });
    ASSERT_EQ(frame->Count(MCI_MODE_STOP), 1);
    ASSERT_GE(playedWhenWhite, 0) << "the white pictures never showed";
    DestroyWindow(control);

    const fixtures::Bytes sound = capture.Read("video.raw");
    const long onset = FirstLoud(sound);
    ASSERT_GE(onset, 0) << "no tone reached the device";
    // The tone reached the device when its first picture showed (the file lags the device by at
    // most a write buffer).
    EXPECT_NEAR((playedWhenWhite - onset) / kBytesPerSecond, 0.0, 0.15);
    // All of it: one second of tone.
    EXPECT_NEAR((LastLoud(sound) - onset) / kBytesPerSecond, 1.0, 0.03);
    // And one second of silence before it, give or take the device's start.
    EXPECT_NEAR(onset / kBytesPerSecond, 1.0, 0.15);
}

} // namespace
