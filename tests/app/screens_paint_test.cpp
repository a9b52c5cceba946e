// What the main window shows: black over the whole screen around the centred 640 x 480 picture, on
// screens of several sizes; on the menu the selected name in red, the info text in the pane and the
// buttons over the picture.
#include <cstdlib>

#include "tests/app/screens_harness.h"
#include "tests/fixtures/video_writer.h"

namespace {

using namespace screens;
namespace content = fixtures::screen_content;

const COLORREF kBlack = RGB(0, 0, 0);

struct ScreenCase {
    int width, height;
};
const ScreenCase kScreens[] = {{800, 600}, {641, 481}, {1024, 768}, {600, 400}};

// The picture sits at the area's origin with black on every side, whatever the screen's size.
void ExpectFramedPicture(const Menu& menu, int width, int height, COLORREF border, COLORREF fill)
{
    const CPoint o = CMainFrame::GetAreaOrigin();
    auto onScreen = [&](CPoint p) { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; };
    // The picture's own corners and middle.
    for (const CPoint& a : {CPoint(0, 0), CPoint(639, 0), CPoint(0, 479), CPoint(639, 479)})
        if (onScreen(a + o)) {
            EXPECT_EQ(menu.PixelAt(a + o), border) << "area " << a.x << "," << a.y;
        }
    for (const CPoint& a : {CPoint(4, 4), CPoint(320, 240), CPoint(635, 475)})
        if (onScreen(a + o)) {
            EXPECT_EQ(menu.PixelAt(a + o), fill) << "area " << a.x << "," << a.y;
        }
    // Black just outside the picture and in the screen's corners.
    for (const CPoint& a : {CPoint(-1, 0), CPoint(0, -1), CPoint(640, 0), CPoint(0, 480), CPoint(640, 479),
                            CPoint(639, 480), CPoint(-1, 240), CPoint(320, 480)})
        if (onScreen(a + o)) {
            EXPECT_EQ(menu.PixelAt(a + o), kBlack) << "area " << a.x << "," << a.y;
        }
    for (const CPoint& s : {CPoint(0, 0), CPoint(width - 1, 0), CPoint(0, height - 1), CPoint(width - 1, height - 1)})
        if (!CRect(o.x, o.y, o.x + 640, o.y + 480).PtInRect(s)) {
            EXPECT_EQ(menu.PixelAt(s), kBlack) << "screen " << s.x << "," << s.y;
        }
    // Every pixel outside the area is black.
    int notBlack = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!CRect(o.x, o.y, o.x + 640, o.y + 480).PtInRect(CPoint(x, y)) && menu.PixelAt(CPoint(x, y)) != kBlack)
                ++notBlack;
    EXPECT_EQ(notBlack, 0);
}

TEST(ScreensPaint, TheIntroPictureSitsInTheMiddleWithBlackAround)
{
    for (const ScreenCase& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Menu menu({}, s.width, s.height);
        ASSERT_TRUE(menu.ContentOk());
        ASSERT_TRUE(Menu::WriteDate(Today()));
        menu.Start();
        ASSERT_EQ(menu.Screen(), tScreen::IntroPicture);
        EXPECT_EQ(toolkit::window::BackSurfaceOf(menu.Frame()->m_hWnd)->Width(), s.width);
        EXPECT_EQ(toolkit::window::BackSurfaceOf(menu.Frame()->m_hWnd)->Height(), s.height);
        ExpectFramedPicture(menu, s.width, s.height, Color(content::kIntroBorder), Color(content::kIntroFill));
    }
}

TEST(ScreensPaint, TheMenuPictureSitsInTheMiddleWithBlackAround)
{
    for (const ScreenCase& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        fixtures::ScreenContentSpec spec;
        spec.list->title = ""; // nothing over the picture's middle but the list and the buttons
        Menu menu(spec, s.width, s.height);
        ASSERT_TRUE(menu.ContentOk());
        ASSERT_TRUE(Menu::WriteDate(Today()));
        menu.Start();
        menu.Click(CPoint(std::max(0, s.width - 2), std::max(0, s.height - 2)));
        ASSERT_EQ(menu.Screen(), tScreen::Menu);
        ExpectFramedPicture(menu, s.width, s.height, Color(content::kMainBorder), Color(content::kMainFill));
    }
}

TEST(ScreensPaint, TheVideoScreenShowsItsPictureAroundTheVideoWindow)
{
    fixtures::ScreenContentSpec spec;
    spec.videoFrames = 40;
    Menu menu(spec);
    ASSERT_TRUE(menu.ContentOk());
    menu.Start();
    ASSERT_EQ(menu.Screen(), tScreen::IntroVideo);
    EXPECT_EQ(menu.PixelAt(CPoint(79, 59)), kBlack);
    EXPECT_EQ(menu.PixelAt(CPoint(720, 540)), kBlack);
    // The video covers the whole area: the picture under it does not show, once the video's second
    // picture is on the window.
    const fixtures::FrameHalves second = fixtures::CyclingFrames(2)[1];
    const auto near = [](COLORREF c, const fixtures::Rgb& want) {
        return std::abs(GetRValue(c) - want.r) <= 60 && std::abs(GetGValue(c) - want.g) <= 60 &&
               std::abs(GetBValue(c) - want.b) <= 60;
    };
    ASSERT_TRUE(menu.PumpUntil([&] {
        return near(menu.AreaPixel(160, 240), second.left) && near(menu.AreaPixel(480, 240), second.right);
    })) << "the video's second picture never showed";
    EXPECT_EQ(
        menu.CountInArea(CRect(0, 0, 640, 480),
                         [](COLORREF c) { return c == Color(content::kAnimFill) || c == Color(content::kAnimBorder); }),
        0);
}

TEST(ScreensPaint, TheMenuShowsTheSelectedNameInRedItsNeighboursInBlueTheInfoAndTheButtons)
{
    fixtures::ScreenContentSpec spec;
    spec.list->records = {fixtures::StartEntry("WWWW", "w", "N", "I", "MMMM MMMM MMMM"),
                          fixtures::StartEntry("HHHH", "h", "N", "I", "Second")};
    Menu menu(spec);
    ASSERT_TRUE(menu.ContentOk());
    ASSERT_TRUE(Menu::WriteDate(Today()));
    menu.Start();
    menu.Click(CPoint(5, 5));
    ASSERT_EQ(menu.Screen(), tScreen::Menu);
    auto red = [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; };
    auto blue = [](COLORREF c) { return GetBValue(c) > 200 && GetRValue(c) < 60 && GetGValue(c) < 60; };
    auto dark = [](COLORREF c) { return GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90; };
    // The first entry in the red band, the second below it in blue, nothing above.
    EXPECT_GT(menu.CountInArea(kBandRect, red), 60);
    EXPECT_GT(menu.CountInArea(CRect(54, 215, 589, 259), blue), 60);
    EXPECT_EQ(menu.CountInArea(CRect(54, 125, 589, 170), blue), 0);
    EXPECT_EQ(menu.CountInArea(CRect(54, 125, 589, 170), red), 0);
    // The info text: dark letters on the pane's light backdrop.
    EXPECT_GT(menu.CountInArea(kInfoRect, dark), 60);
    EXPECT_EQ(menu.AreaPixel(kInfoRect.left + 1, kInfoRect.top + 1), Color(content::kInfoFill));
    // Quit and Install in their normal frames.
    EXPECT_EQ(menu.CountColorInArea(CRect(kQuitCorner, CSize(content::kButtonWidth, content::kButtonHeight)),
                                    Color(content::kQuitFrames[0])),
              content::kButtonWidth * content::kButtonHeight);
    EXPECT_EQ(menu.CountColorInArea(CRect(kActionCorner, CSize(content::kButtonWidth, content::kButtonHeight)),
                                    Color(content::kInstallFrames[0])),
              content::kButtonWidth * content::kButtonHeight);
}

TEST(ScreensPaint, AButtonLightsUnderThePointerAndShowsItsPressedFrameWhilePressed)
{
    Menu menu;
    ASSERT_TRUE(menu.ContentOk());
    ASSERT_TRUE(Menu::WriteDate(Today()));
    menu.Start();
    menu.Click(CPoint(5, 5));
    ASSERT_EQ(menu.Screen(), tScreen::Menu);
    const CPoint quit = Menu::InArea(ButtonMiddle(kQuitCorner).x, ButtonMiddle(kQuitCorner).y);
    const CPoint quitPixel = Menu::InArea(kQuitCorner.x + 2, kQuitCorner.y + 2);
    EXPECT_EQ(menu.PixelAt(quitPixel), Color(content::kQuitFrames[0]));
    menu.PushMove(quit);
    menu.Pump();
    EXPECT_EQ(menu.PixelAt(quitPixel), Color(content::kQuitFrames[1]));
    menu.PushButton(EventKind::ButtonDown, quit);
    menu.Pump();
    EXPECT_EQ(menu.PixelAt(quitPixel), Color(content::kQuitFrames[2]));
    menu.PushMove(Menu::InArea(10, 470));
    menu.PushButton(EventKind::ButtonUp, Menu::InArea(10, 470));
    menu.Pump();
    EXPECT_EQ(menu.PixelAt(quitPixel), Color(content::kQuitFrames[0]));
    EXPECT_NE(menu.Frame(), nullptr);
}

} // namespace
