// The main window's screens: the intro video once per calendar day (by the date in the registry), the
// intro picture with its sound, the menu after a click; a video that cannot play does not hold the
// sequence up; keys and stray notices move nothing.
#include "tests/app/screens_harness.h"
#include "tests/fixtures/audio_capture.h"
#include "tests/fixtures/diag_capture.h"
#include "toolkit/media/video_module.h"
#include "toolkit/platform/audio_testing.h"

namespace {

using namespace screens;
namespace content = fixtures::screen_content;

// True only when a frame exists and has a child window; the video plays in the frame's first
// child, so the tests use this as "the video window is up", and a null frame counts as no video.
bool HasChildWindow(CMainFrame* frame) { return frame && toolkit::window::FirstChildOf(frame->m_hWnd) != nullptr; }

// A registry with no stored date makes Start choose the intro video, and by the time Start returns
// today's date is already stored.
TEST(ScreensSequence, AFirstStartPlaysTheVideoAndStoresTodaysDate)
{
    Menu menu;
    ASSERT_TRUE(menu.ContentOk());
    Date stored{};
    ASSERT_FALSE(Menu::ReadDate(&stored)) << "a fresh registry holds no date";
    menu.Start();
    EXPECT_EQ(menu.Screen(), tScreen::IntroVideo);
    EXPECT_TRUE(HasChildWindow(menu.Frame())) << "the video window plays";
    ASSERT_TRUE(Menu::ReadDate(&stored));
    const Date today = Today();
    EXPECT_EQ(stored.day, today.day);
    EXPECT_EQ(stored.month, today.month);
    EXPECT_EQ(stored.year, today.year);
    // The video window covers the centred area.
    const HWND video = toolkit::window::FirstChildOf(menu.Frame()->m_hWnd);
    CRect placed;
    // GetWindowRect gives screen coordinates, which here equal frame coordinates, so the video
    // window's rectangle can be compared with the area directly.
    GetWindowRect(video, &placed); // the frame covers the screen from its top-left corner
    // The 640 x 480 area centred on an 800 x 600 screen: left (800 - 640) / 2 = 80, top (600 -
    // 480) / 2 = 60, right 80 + 640 = 720, bottom 60 + 480 = 540.
    EXPECT_EQ(placed, CRect(80, 60, 720, 540));
    EXPECT_TRUE(IsWindowVisible(video));
}

TEST(ScreensSequence, TheStoredDateDecidesBetweenVideoAndIntroPicture)
{
    const Date today = Today();
    struct Case {
        const char* what;
        Date stored;
        tScreen screen;
    };
    // Only an exact match of all three fields skips the video. On the 1st of a month "day before"
    // stores day 0, which is no real date but still differs from today, so the video is still
    // expected.
    const Case cases[] = {
        {"today", today, tScreen::IntroPicture},
        {"day before", {today.day - 1, today.month, today.year}, tScreen::IntroVideo},
        {"day after", {today.day + 1, today.month, today.year}, tScreen::IntroVideo},
        {"month before", {today.day, today.month - 1, today.year}, tScreen::IntroVideo},
        {"month after", {today.day, today.month + 1, today.year}, tScreen::IntroVideo},
        {"year before", {today.day, today.month, today.year - 1}, tScreen::IntroVideo},
        {"year after", {today.day, today.month, today.year + 1}, tScreen::IntroVideo},
        {"all zero", {0, 0, 0}, tScreen::IntroVideo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu menu;
        ASSERT_TRUE(menu.ContentOk());
        // The date is written before Start because Start reads it to choose the first screen.
        ASSERT_TRUE(Menu::WriteDate(c.stored));
        menu.Start();
        EXPECT_EQ(menu.Screen(), c.screen);
        // The video window exists exactly when the video screen was chosen, and on no other
        // screen.
        EXPECT_EQ(HasChildWindow(menu.Frame()), c.screen == tScreen::IntroVideo);
        // Either way the date is today's afterwards: the video stores it as it starts.
        Date stored{};
        ASSERT_TRUE(Menu::ReadDate(&stored));
        EXPECT_EQ(stored.day, today.day);
        EXPECT_EQ(stored.month, today.month);
        EXPECT_EQ(stored.year, today.year);
    }
}

TEST(ScreensSequence, OneMissingDateValueCountsAsNoVideoToday)
{
    // Each pass writes two of the three values and leaves one out; a partial date must count as no
    // date, so every pass expects the video.
    for (const char* missing : {kIntroDayValue, kIntroMonthValue, kIntroYearValue}) {
        SCOPED_TRACE(missing);
        Menu menu;
        ASSERT_TRUE(menu.ContentOk());
        const Date today = Today();
        // The key is written directly, not through WriteDate, which always writes all three
        // values.
        tRegistry key;
        key.SetMainKeyName(kIntroKeyName);
        const std::pair<const char*, DWORD> values[] = {
            {kIntroDayValue, today.day}, {kIntroMonthValue, today.month}, {kIntroYearValue, today.year}};
        for (const auto& [name, value] : values)
            if (std::string(name) != missing) {
                ASSERT_TRUE(key.WriteDword(name, value));
            }
        menu.Start();
        EXPECT_EQ(menu.Screen(), tScreen::IntroVideo);
    }
}

TEST(ScreensSequence, TheEndOfTheVideoLeadsToTheIntroPicture)
{
    Menu menu;
    ASSERT_TRUE(menu.ContentOk());
    menu.Start();
    ASSERT_EQ(menu.Screen(), tScreen::IntroVideo);
    // The screen changes only once the video has played through; the failure message names the
    // screen it stopped on.
    ASSERT_TRUE(menu.PumpUntil([&] { return menu.Screen() == tScreen::IntroPicture; })) << "screen " << menu.Screen();
    EXPECT_FALSE(HasChildWindow(menu.Frame())) << "the video window has gone";
    // One more pass of the loop before the picture's pixels are read.
    menu.Pump();
    EXPECT_EQ(menu.AreaPixel(0, 0), Color(content::kIntroBorder));
    EXPECT_EQ(menu.AreaPixel(320, 240), Color(content::kIntroFill));
    // It stays there: neither the end of the intro sound nor time moves on.
    EXPECT_TRUE(menu.PumpUntil([] { return SoundNow::Played() >= 100; })) << "the intro sound did not play to its end";
    EXPECT_EQ(menu.Screen(), tScreen::IntroPicture);
    // A minute of time passing must not leave the intro picture: only a click does.
    menu.PumpAhead(60s);
    EXPECT_EQ(menu.Screen(), tScreen::IntroPicture);
}

TEST(ScreensSequence, AVideoThatCannotPlayLeadsOnToTheIntroPicture)
{
    struct Case {
        const char* what;
        fixtures::ScreenContentSpec spec;
    };
    fixtures::ScreenContentSpec garbage;
    // The length 40 is given because the literal holds zero bytes, which would end the string
    // early without it. The bytes begin like an AVI file, but what follows is no video.
    garbage.videoBytes = std::string("RIFF\x10\0\0\0AVI LIST this is no video at all", 40);
    fixtures::ScreenContentSpec missing;
    // No video file is written at all.
    missing.writeVideo = false;
    fixtures::ScreenContentSpec empty;
    // A video file of zero bytes.
    empty.videoBytes = std::string();
    for (const Case& c : {Case{"not a video", garbage}, Case{"no file", missing}, Case{"empty file", empty}}) {
        SCOPED_TRACE(c.what);
        Menu menu(c.spec);
        ASSERT_TRUE(menu.ContentOk());
        menu.Start();
        // Each failure case must reach the intro picture within 5 seconds rather than hang on the
        // video screen.
        EXPECT_TRUE(menu.PumpUntil([&] { return menu.Screen() == tScreen::IntroPicture; }, 5s))
            << "screen " << menu.Screen();
        EXPECT_FALSE(HasChildWindow(menu.Frame()));
    }
}

TEST(ScreensSequence, WithoutTheVideoModuleTheSequenceGoesOnToTheMenu)
{
    // The only place searched for the video module lies inside an empty scratch directory, so the
    // module cannot load.
    fixtures::ScratchDir nowhere;
    toolkit::media::SetVideoModuleSearchPath({nowhere / "lib/vestibule/video.so"});
    fixtures::DiagCapture diag;
    {
        Menu menu;
        ASSERT_TRUE(menu.ContentOk());
        menu.Start();
        EXPECT_TRUE(menu.PumpUntil([&] { return menu.Screen() == tScreen::IntroPicture; }, 5s))
            << "screen " << menu.Screen();
        EXPECT_FALSE(HasChildWindow(menu.Frame()));
        menu.ToMenu();
    }
    // Sets the search path back to an empty list so that later tests are not left with the
    // unusable one.
    toolkit::media::SetVideoModuleSearchPath({});
    int videoReports = 0;
    // Every event whose text mentions the video module counts, so a report repeated on each
    // attempt would fail the expectation of exactly one.
    for (const auto& e : diag.Events())
        videoReports += e.text.find("video module") != std::string::npos ? 1 : 0;
    EXPECT_EQ(videoReports, 1) << "one line tells why the video did not play";
}

TEST(ScreensSequence, StopNoticesOfOtherWindowsAndOtherModesAreIgnored)
{
    fixtures::ScreenContentSpec longVideo;
    longVideo.videoFrames = 40; // 4 s: still playing while the notices come
    Menu menu(longVideo);
    ASSERT_TRUE(menu.ContentOk());
    menu.Start();
    ASSERT_EQ(menu.Screen(), tScreen::IntroVideo);
    const HWND video = toolkit::window::FirstChildOf(menu.Frame()->m_hWnd);
    // SendMessage delivers the notice synchronously, so the screen can be checked right after each
    // call; wParam names the window the notice claims to come from and lParam carries the mode.
    const auto notify = [&](HWND from, LONG mode) {
        menu.Frame()->SendMessage(MCIWNDM_NOTIFYMODE, reinterpret_cast<WPARAM>(from), mode);
    };
    // A stop with no sender, a stop from the frame itself, and every mode other than stop from the
    // real video window must all leave the video playing.
    notify(nullptr, MCI_MODE_STOP);
    notify(menu.Frame()->m_hWnd, MCI_MODE_STOP);
    for (LONG mode : {MCI_MODE_NOT_READY, MCI_MODE_PLAY, MCI_MODE_PAUSE, MCI_MODE_SEEK})
        notify(video, mode);
    EXPECT_EQ(menu.Screen(), tScreen::IntroVideo);
    // Only a stop notice from the video window itself moves on to the intro picture.
    notify(video, MCI_MODE_STOP);
    EXPECT_EQ(menu.Screen(), tScreen::IntroPicture);
    menu.Click(CPoint(5, 5));
    ASSERT_EQ(menu.Screen(), tScreen::Menu);
    // A late stop notice (of the video window that has gone, or of none) never leads back.
    notify(video, MCI_MODE_STOP);
    notify(nullptr, MCI_MODE_STOP);
    EXPECT_EQ(menu.Screen(), tScreen::Menu);
}

TEST(ScreensSequence, KeysOnTheVideoAndTheIntroPictureDoNothing)
{
    fixtures::ScreenContentSpec spec;
    spec.videoFrames = 40;
    // One entry, so that an Enter that wrongly started the selected entry would show up in
    // ProgramsStarted.
    spec.list->records = {fixtures::StartEntry("Alpha", "alpha")};
    Menu menu(spec);
    ASSERT_TRUE(menu.ContentOk());
    menu.Start();
    ASSERT_EQ(menu.Screen(), tScreen::IntroVideo);
    for (UINT key : {VK_RETURN, VK_ESCAPE, VK_DOWN, VK_SPACE, UINT{'A'}})
        menu.Key(key);
    menu.PushButton(EventKind::ButtonDown, Menu::InArea(320, 240)); // a press on the video
    menu.Pump();
    EXPECT_EQ(menu.Screen(), tScreen::IntroVideo);
    ASSERT_NE(menu.Frame(), nullptr);

    // A stop notice from the video window ends the 4-second video at once instead of waiting for
    // it.
    menu.Frame()->SendMessage(MCIWNDM_NOTIFYMODE,
                              reinterpret_cast<WPARAM>(toolkit::window::FirstChildOf(menu.Frame()->m_hWnd)),
                              MCI_MODE_STOP);
    ASSERT_EQ(menu.Screen(), tScreen::IntroPicture);
    // ProgramsStarted is a running count, so the test compares it with this snapshot rather than
    // with zero.
    const unsigned started = Menu::ProgramsStarted();
    for (UINT key : {VK_RETURN, VK_ESCAPE, VK_DOWN, VK_SPACE, UINT{'A'}})
        menu.Key(key);
    menu.PumpAhead(1s); // and whatever they left for later
    EXPECT_EQ(menu.Screen(), tScreen::IntroPicture);
    ASSERT_NE(menu.Frame(), nullptr) << "Escape closed the window";
    EXPECT_EQ(Menu::ProgramsStarted(), started) << "Enter started the entry";
}

TEST(ScreensSequence, AReleaseOnTheIntroPictureOpensTheMenuAndClicksNoButton)
{
    struct Case {
        const char* what;
        CPoint area;
    };
    // The first two points are the button middles in area coordinates, so a release carried over
    // to the freshly opened menu would click Quit or Install; (-40, -30) lies outside the area, on
    // the black border.
    const Case cases[] = {
        {"on Quit", ButtonMiddle(kQuitCorner)},
        {"on Install", ButtonMiddle(kActionCorner)},
        {"on the list", CPoint(320, 190)},
        {"outside the area", CPoint(-40, -30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::ScreenContentSpec spec;
        spec.list->records = {fixtures::StartEntry("Alpha", "alpha"), fixtures::StartEntry("Beta", "beta")};
        Menu menu(spec);
        ASSERT_TRUE(menu.ContentOk());
        ASSERT_TRUE(Menu::WriteDate(Today()));
        menu.Start();
        ASSERT_EQ(menu.Screen(), tScreen::IntroPicture);
        const unsigned started = Menu::ProgramsStarted();
        menu.Click(Menu::InArea(c.area.x, c.area.y));
        EXPECT_EQ(menu.Screen(), tScreen::Menu);
        ASSERT_NE(menu.Frame(), nullptr) << "the release clicked Quit";
        // Lets anything the release queued for later run before checking that no button acted.
        menu.PumpAhead(1s); // and whatever it left for later
        EXPECT_NE(menu.Frame(), nullptr);
        EXPECT_EQ(Menu::ProgramsStarted(), started) << "the release started an entry";
    }
}

TEST(ScreensSequence, TheIntroSoundPlaysAndIsReleasedWhenTheWindowGoesOnTheIntroPicture)
{
    // The capture exists before the menu, and UseFile names the file before Start, so the output
    // of the device opened by the intro picture lands in intro.raw.
    fixtures::DiskAudioCapture capture;
    Menu menu;
    ASSERT_TRUE(menu.ContentOk());
    ASSERT_TRUE(Menu::WriteDate(Today()));
    capture.UseFile("intro.raw");
    menu.Start();
    ASSERT_EQ(menu.Screen(), tScreen::IntroPicture);
    EXPECT_TRUE(toolkit::platform::AudioSystemIsRunning()) << "the intro sound plays";
    EXPECT_TRUE(menu.PumpUntil([] { return SoundNow::Played() >= 100; })) << "the intro sound did not play to its end";
    menu.Frame()->PostMessage(WM_CLOSE);
    menu.Pump();
    ASSERT_EQ(menu.Frame(), nullptr);
    // After the window closes the audio device must be released, not merely left silent.
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning()) << "the player still held the device";
    const fixtures::Bytes played = capture.Read("intro.raw");
    // The whole intro sound must appear in the output as one run of bytes, in order.
    EXPECT_TRUE(fixtures::Find(played, fixtures::ScreenContent::IntroSamples()).has_value())
        << "the intro sound did not reach the output whole (" << played.size() << " bytes)";
}

} // namespace
