// The menu's music follows the focus: it loops while the menu has the focus, stops when another
// program takes it, and starts again from its beginning when the menu gets it back. Heard on the
// audio output itself: SDL's disk driver writes what each device open plays to a file of its own.
#include "tests/app/screens_harness.h"
#include "tests/fixtures/audio_capture.h"
#include "toolkit/platform/audio_testing.h"

namespace {

using namespace screens;
using fixtures::Bytes;

// Where the music's first samples begin in what was played, and how many bytes of it follow in order.
std::pair<std::size_t, std::size_t> PlayedFromStart(const Bytes& played, const Bytes& samples)
{
    const Bytes head(samples.begin(), samples.begin() + 16);
    const auto at = fixtures::Find(played, head);
    if (!at)
        return {played.size(), 0};
    std::size_t n = 0;
    while (*at + n < played.size() && played[*at + n] == samples[n % samples.size()])
        ++n;
    return {*at, n};
}

// The offset of the first 16-bit sample that is not silence.
std::size_t FirstSoundingSample(const Bytes& played)
{
    for (std::size_t i = 0; i + 1 < played.size(); i += 2)
        if (played[i] != 0 || played[i + 1] != 0)
            return i;
    return played.size();
}

TEST(ScreensMusic, StopsOnFocusLossAndStartsFromItsBeginningOnFocusGain)
{
    fixtures::DiskAudioCapture capture;
    Menu menu;
    ASSERT_TRUE(menu.ContentOk());
    ASSERT_TRUE(Menu::WriteDate(Today()));
    capture.UseFile("intro.raw");
    menu.Start();
    ASSERT_EQ(menu.Screen(), tScreen::IntroPicture);
    capture.UseFile("music-1.raw");
    menu.Click(CPoint(5, 5));
    ASSERT_EQ(menu.Screen(), tScreen::Menu);
    EXPECT_TRUE(toolkit::platform::AudioSystemIsRunning()) << "the music does not play";
    const Bytes music = fixtures::ScreenContent::MusicSamples();
    ASSERT_TRUE(menu.PumpUntil([] { return SoundNow::Played() >= 150; })) << "the music did not loop";

    // Another program takes the focus: the music stops and lets go of the device.
    capture.UseFile("silence.raw");
    menu.PushFocus(false);
    menu.Pump();
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning()) << "the music plays on without the focus";
    menu.PumpAhead(2s); // nothing that time brings (the glide's ticks, anything later) starts it again
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());

    // The focus comes back: the music starts again.
    capture.UseFile("music-2.raw");
    menu.PushFocus(true);
    menu.Pump();
    EXPECT_TRUE(toolkit::platform::AudioSystemIsRunning()) << "the music did not come back";
    ASSERT_TRUE(menu.PumpUntil([] { return SoundNow::Played() >= 30; }));
    menu.Frame()->PostMessage(WM_CLOSE);
    menu.Pump();
    ASSERT_EQ(menu.Frame(), nullptr);
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning()) << "the music outlived the window";

    const Bytes first = capture.Read("music-1.raw");
    const auto [firstAt, firstLength] = PlayedFromStart(first, music);
    EXPECT_EQ(firstAt, FirstSoundingSample(first)) << "the music did not start at its beginning";
    EXPECT_GT(firstLength, music.size()) << "the music did not loop";
    EXPECT_TRUE(capture.Read("silence.raw").empty()) << "something played while the menu had no focus";

    const Bytes second = capture.Read("music-2.raw");
    const auto [secondAt, secondLength] = PlayedFromStart(second, music);
    EXPECT_EQ(secondAt, FirstSoundingSample(second)) << "the music went on where it had stopped";
    EXPECT_GT(secondLength, music.size() / 4);
}

TEST(ScreensMusic, FocusChangesOnTheIntroPictureLeaveTheIntroSoundAlone)
{
    fixtures::ScreenContentSpec spec;
    spec.introFrames = 4000; // 0.5 s
    fixtures::DiskAudioCapture capture;
    Menu menu(spec);
    ASSERT_TRUE(menu.ContentOk());
    ASSERT_TRUE(Menu::WriteDate(Today()));
    capture.UseFile("intro.raw");
    menu.Start();
    ASSERT_EQ(menu.Screen(), tScreen::IntroPicture);
    ASSERT_TRUE(menu.PumpUntil([] { return SoundNow::Played() >= 10; })) << "the intro sound does not sound";
    menu.PushFocus(false);
    menu.Pump();
    EXPECT_TRUE(toolkit::platform::AudioSystemIsRunning()) << "the focus loss stopped the intro sound";
    menu.PushFocus(true);
    EXPECT_TRUE(menu.PumpUntil([] { return SoundNow::Played() >= 100; })) << "the intro sound did not play to its end";
    EXPECT_EQ(menu.Screen(), tScreen::IntroPicture);
    menu.Frame()->PostMessage(WM_CLOSE);
    menu.Pump();
    // The intro sound played whole, once, with no music.
    const Bytes played = capture.Read("intro.raw");
    const Bytes intro = fixtures::ScreenContent::IntroSamples(spec.introFrames);
    const auto at = fixtures::Find(played, intro);
    ASSERT_TRUE(at.has_value()) << "the intro sound was cut";
    EXPECT_TRUE(fixtures::AllBytesAre(played, *at + intro.size(), played.size(), 0));
}

} // namespace
