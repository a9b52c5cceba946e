// The list's pixels on a real window: the band, the blue rows and their white shadows, rows at an
// in-between offset, the list rectangle kept to; and the 250 ms rule that feeds the info pane and
// the main window's action button.
#include <gtest/gtest.h>

#include <chrono>

#include "image/tDib.h"
#include "image/tDibPal.h"
#include "namelist/tActionButtonHost.h"
#include "tests/fixtures/bmp_writer.h"
#include "tests/fixtures/test_window.h"
#include "tests/namelist/name_list_fixture.h"
#include "toolkit/system/clock.h"
#include "toolkit/window/afxwin.h"

using namelisttest::LoadedList;
using namelisttest::Names;

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kMarker = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
const CRect kList = namelisttest::ListRect();

// The main window's side: records the buttons the list asks for.
class HostFrame : public CFrameWnd, public tActionButtonHost {
public:
    void ShowActionButton(char kind) override { shown.push_back(kind); }
    std::vector<char> shown;
};

// A 640 x 480 window painted with a marker colour, a grey background picture and its palette, and an
// application object whose main window is the window.
class PaintTest : public ::testing::Test {
protected:
    PaintTest()
        : window(640, 480, host = new HostFrame)
    {
        app.m_pMainWnd = window.Frame();
        fixtures::WriteBmp8(dir / "main.bmp", 640, 480, {{128, 128, 128, 0}, {0, 0, 0, 0}},
                            std::vector<std::uint8_t>(640 * 480, 0));
        background.Load((dir / "main.bmp").c_str());
        palette.BuildFrom(&background);
        window.Pump();
        Fill(kMarker);
    }
    ~PaintTest() override { app.m_pMainWnd = nullptr; }

    void Fill(COLORREF color)
    {
        CClientDC dc(window.Frame());
        dc.FillSolidRect(0, 0, 640, 480, color);
    }
    std::unique_ptr<LoadedList> MakeList(const Names& names)
    {
        CClientDC dc(window.Frame());
        auto loaded = std::make_unique<LoadedList>(namelisttest::Records(names), &dc, &background, &palette);
        loaded->list.SetButtonHost(host);
        return loaded;
    }
    void Paint(tNameList& list, int offset)
    {
        CClientDC dc(window.Frame());
        list.Paint(&dc, offset);
    }
    COLORREF At(int x, int y) const { return window.PixelAt(x, y); }
    // Pixels of exactly `color` in frame rows [top, bottom) of the list.
    int Count(COLORREF color, int top, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = kList.left; x < kList.right; ++x)
                n += At(x, y) == color ? 1 : 0;
        return n;
    }
    int Ink(int top, int bottom) const { return (bottom - top) * kList.Width() - Count(kGrey, top, bottom); }
    void ExpectOutsideUntouched() const
    {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (!kList.PtInRect(CPoint(x, y))) {
                    ASSERT_EQ(At(x, y), kMarker) << x << "," << y;
                }
    }

    fixtures::ScratchDir dir;
    HostFrame* host = nullptr;
    fixtures::TestWindow window;
    CWinApp app;
    tDib background;
    tDibPal palette;
};

} // namespace

TEST_F(PaintTest, AtRestTheSelectionIsRedInTheBandAndItsNeighboursBlue)
{
    auto l = MakeList({"Alpha", "Bravo", "Charlie"});
    l->list.Select(1);
    l->GlideOffsets();
    Fill(kMarker);
    Paint(l->list, -1);
    ExpectOutsideUntouched();
    // Frame rows: top row 125-169, band 170-214, bottom row 215-258.
    EXPECT_GT(Count(kRed, 170, 215), 100);
    EXPECT_EQ(Count(kBlue, 170, 215), 0);
    EXPECT_GT(Count(kBlue, 125, 170), 100);
    EXPECT_GT(Count(kBlue, 215, 259), 100);
    EXPECT_EQ(Count(kRed, 125, 170), 0);
    EXPECT_EQ(Count(kRed, 215, 259), 0);
    EXPECT_GT(Count(kWhite, 125, 259), 100);
    // Only the list's colours and their blends lie on the grey.
    for (int y = kList.top; y < kList.bottom; ++y)
        for (int x = kList.left; x < kList.right; ++x)
            ASSERT_NE(At(x, y), kMarker) << x << "," << y;
}

TEST_F(PaintTest, EachNameHasAWhiteShadowOneRightAndTwoDown)
{
    auto l = MakeList({"Alpha", "Bravo", "Charlie"});
    l->SelectAndRest(1);
    Paint(l->list, -1);
    // Where the text is fully blue (or red), its shadow's pixel 1 right and 2 down is fully white,
    // unless the text itself covers that pixel too: then it is the text colour blended on white.
    int white = 0;
    for (int y = kList.top; y < kList.bottom - 2; ++y)
        for (int x = kList.left; x < kList.right - 1; ++x) {
            const COLORREF text = At(x, y);
            if (text != kBlue && text != kRed)
                continue;
            const COLORREF shadow = At(x + 1, y + 2);
            if (shadow == kWhite) {
                ++white;
                continue;
            }
            const bool bandPixel = y + 2 >= 170 && y + 2 < 215;
            if (bandPixel)
                // Red over blue over white: never the grey background.
                ASSERT_TRUE(GetRValue(shadow) > GetGValue(shadow) || GetBValue(shadow) > GetGValue(shadow))
                    << x << "," << y;
            else
                ASSERT_TRUE(GetBValue(shadow) == 255 && GetRValue(shadow) == GetGValue(shadow)) << x << "," << y;
        }
    EXPECT_GT(white, 100);
    // No white without text 1 left and 2 up of it (give or take the glyph's soft edge).
    for (int y = kList.top + 2; y < kList.bottom; ++y)
        for (int x = kList.left + 1; x < kList.right; ++x)
            if (At(x, y) == kWhite) {
                ASSERT_NE(At(x - 1, y - 2), kGrey) << x << "," << y;
            }
}

TEST_F(PaintTest, FirstAndLastSelectionsLeaveTheirOuterRowEmpty)
{
    auto l = MakeList({"Alpha", "Bravo", "Charlie"});
    Paint(l->list, -1);
    EXPECT_EQ(Ink(125, 170), 0);
    EXPECT_GT(Count(kRed, 170, 215), 100);
    EXPECT_GT(Ink(215, 259), 100);

    l->SelectAndRest(2);
    Paint(l->list, -1);
    EXPECT_GT(Ink(125, 170), 100);
    EXPECT_GT(Count(kRed, 170, 215), 100);
    EXPECT_EQ(Ink(215, 259), 0);
}

TEST_F(PaintTest, AtAnInBetweenOffsetRowsSlideAndTurnRedWhereTheyOverlapTheBand)
{
    auto l = MakeList({"Alpha", "Bravo", "Charlie"});
    Paint(l->list, 0);
    std::vector<bool> rest(static_cast<size_t>(kList.Width() * kList.Height()));
    for (int y = 0; y < kList.Height(); ++y)
        for (int x = 0; x < kList.Width(); ++x)
            rest[static_cast<size_t>(y * kList.Width() + x)] = At(kList.left + x, kList.top + y) != kGrey;

    // Offset 20: entry -1 (none) at y -20, entry 0 at y 25, entry 1 at y 70 (list coordinates).
    Paint(l->list, 20);
    EXPECT_EQ(l->list.GetScrollOffset(), 20);
    for (int y = 0; y + 20 < kList.Height() && y < 110; ++y)
        for (int x = 0; x < kList.Width(); ++x) {
            const bool ink = At(kList.left + x, kList.top + y) != kGrey;
            ASSERT_EQ(ink, rest[static_cast<size_t>((y + 20) * kList.Width() + x)]) << x << "," << y;
        }
    // The band (list y 45-89, frame 170-214) shows the lower part of entry 0 and the upper part of
    // entry 1 in red; above and below it the names are blue.
    EXPECT_GT(Count(kRed, 170, 195), 50); // entry 0, list y 45-69
    EXPECT_GT(Count(kRed, 195, 215), 50); // entry 1, list y 70-89
    EXPECT_EQ(Count(kBlue, 170, 215), 0);
    EXPECT_GT(Count(kBlue, 150, 170), 50); // entry 0 above the band
    EXPECT_GT(Count(kBlue, 215, 259), 50); // entry 1 below it
    EXPECT_EQ(Count(kRed, 125, 170), 0);
}

TEST_F(PaintTest, ACaptionIsDrawnLikeAnyEntryAndAWideNameIsCutAtBothEdges)
{
    const std::string wide = "An extremely long entry name that is far wider than the list";
    auto l = MakeList({"#Caption", wide});
    Paint(l->list, -1);
    EXPECT_GT(Count(kRed, 170, 215), 100); // the caption, selected at the start
    int leftmost = 640;
    int rightmost = -1;
    for (int y = 215; y < 259; ++y)
        for (int x = kList.left; x < kList.right; ++x)
            if (At(x, y) != kGrey) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    EXPECT_EQ(leftmost, kList.left);
    EXPECT_EQ(rightmost, kList.right - 1);
    ExpectOutsideUntouched();
}

TEST_F(PaintTest, AnInactiveListDrawsNothingAndARestingGlidePaintsNothing)
{
    auto l = MakeList({"Alpha", "Bravo"});
    l->list.SetActive(FALSE);
    Paint(l->list, -1);
    EXPECT_EQ(At(300, 200), kMarker);
    l->list.SetActive(TRUE);
    CClientDC dc(window.Frame());
    l->list.OnTimer(&dc); // at rest
    EXPECT_EQ(At(300, 200), kMarker);
    l->list.Select(1);
    l->list.OnTimer(&dc);
    EXPECT_NE(At(300, 200), kMarker);
}

TEST_F(PaintTest, TheFirstPaintFeedsThePaneAndTheButtonAndLaterOnesWaitForTheSelectionToSettle)
{
    std::vector<fixtures::ListRecord> records{fixtures::Entry("Alpha", "About alpha", "r"),
                                              fixtures::Entry("Bravo", "About bravo", "I"),
                                              fixtures::Entry("Charlie", "ABOUT ALPHA", "R")};
    toolkit::system::TestClock clock; // the rule reads the tick count: moved here, not waited for
    CClientDC setup(window.Frame());
    LoadedList l(records, &setup, &background, &palette);
    l.list.SetButtonHost(host);
    Paint(l.list, -1);
    EXPECT_EQ(l.list.m_InfoPane.GetText(), "About alpha");
    EXPECT_EQ(host->shown, std::vector<char>{'R'}); // "r" upper-cased

    l.list.Select(1);
    Paint(l.list, -1);
    EXPECT_EQ(l.list.m_InfoPane.GetText(), "About alpha");
    EXPECT_EQ(host->shown.size(), 1u);
    clock.Advance(std::chrono::milliseconds(200)); // not settled yet
    Paint(l.list, -1);
    EXPECT_EQ(l.list.m_InfoPane.GetText(), "About alpha");
    EXPECT_EQ(host->shown.size(), 1u);

    clock.Advance(std::chrono::milliseconds(70));
    Paint(l.list, -1);
    EXPECT_EQ(l.list.m_InfoPane.GetText(), "About bravo");
    EXPECT_EQ(host->shown, (std::vector<char>{'R', 'I'}));

    // A text that differs only in case does not replace the pane's.
    l.list.Select(0);
    clock.Advance(std::chrono::milliseconds(270));
    Paint(l.list, -1);
    EXPECT_EQ(l.list.m_InfoPane.GetText(), "About alpha");
    l.list.Select(2);
    clock.Advance(std::chrono::milliseconds(270));
    Paint(l.list, -1);
    EXPECT_EQ(l.list.m_InfoPane.GetText(), "About alpha");
    EXPECT_EQ(host->shown, (std::vector<char>{'R', 'I', 'R', 'R'}));
}

TEST_F(PaintTest, AnEmptyListDrawsTheBackgroundAndAsksForTheInstallButton)
{
    auto l = MakeList({});
    Paint(l->list, -1);
    EXPECT_EQ(Ink(kList.top, kList.bottom), 0);
    EXPECT_EQ(l->list.m_InfoPane.GetText(), "");
    EXPECT_EQ(host->shown, std::vector<char>{'\0'});
    ExpectOutsideUntouched();
}
