// The info pane on a real window: black 17-point text over its picture, centred line by line,
// wrapped between words, cut at its bottom edge, and redrawn only for a text that really differs.
#include <gtest/gtest.h>

#include "image/tDibPal.h"
#include "namelist/tInfoPane.h"
#include "tests/fixtures/bmp_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/test_window.h"
#include "toolkit/window/afxwin.h"

namespace {

// The same three numbers as the only palette entry of infobck.bmp, so every pane pixel with no ink
// on it reads back as exactly this colour.
constexpr COLORREF kPaper = RGB(240, 230, 200);
// The whole client area is filled with this before each check, so a pixel that still differs from
// it outside kPane was painted by the pane.
constexpr COLORREF kMarker = RGB(255, 0, 255);
// 499 x 80 pixels (539 - 40, 452 - 372), the same size as the background picture written in the
// constructor.
const CRect kPane(40, 372, 539, 452);

class InfoPaneTest : public ::testing::Test {
protected:
    InfoPaneTest()
        : window(640, 480)
    {
        // Every pixel uses index 0, so the background is one solid colour and ink can be told
        // apart from it pixel by pixel.
        fixtures::WriteBmp8(dir / "infobck.bmp", 499, 80, {{240, 230, 200, 0}}, std::vector<std::uint8_t>(499 * 80, 0));
        CRect rect = kPane;
        pane.Setup(&rect, (dir / "infobck.bmp").c_str(), &palette);
        window.Pump();
        // The marker is filled after Setup and the pump, so anything drawn during setup is covered
        // and only the test's own calls leave paint.
        Fill(kMarker);
    }

    void Fill(COLORREF color)
    {
        // Each helper makes a client DC that lives only for this call, which is why SetDC is given
        // the new DC again before each SetText or Redraw.
        CClientDC dc(window.Frame());
        dc.FillSolidRect(0, 0, 640, 480, color);
    }
    void SetText(const char* text)
    {
        CClientDC dc(window.Frame());
        pane.SetDC(&dc);
        // TRUE asks for the new text to be drawn at once; the last case shows that FALSE only
        // stores it.
        pane.SetText(text, TRUE);
    }
    void Redraw()
    {
        CClientDC dc(window.Frame());
        pane.SetDC(&dc);
        pane.Redraw();
    }
    COLORREF At(int x, int y) const { return window.PixelAt(x, y); }
    // The box of the pixels that are not paper inside the pane.
    CRect InkBox(int top = kPane.top, int bottom = kPane.bottom) const
    {
        // The box starts inverted (left 640, right 0), so the first ink pixel sets all four sides;
        // with no ink, left stays at or past right and an empty CRect is returned.
        CRect box(640, 480, 0, 0);
        for (int y = top; y < bottom; ++y)
            for (int x = kPane.left; x < kPane.right; ++x)
                if (At(x, y) != kPaper) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.left < box.right ? box : CRect();
    }
    void ExpectOnlyPaneTouched() const
    {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (!kPane.PtInRect(CPoint(x, y))) {
                    // An ASSERT in a void helper stops at the first stray pixel, so one leak gives
                    // one message and not thousands.
                    ASSERT_EQ(At(x, y), kMarker) << x << "," << y;
                }
    }
    int Count(COLORREF color) const
    {
        int n = 0;
        for (int y = kPane.top; y < kPane.bottom; ++y)
            for (int x = kPane.left; x < kPane.right; ++x)
                n += At(x, y) == color ? 1 : 0;
        return n;
    }

    fixtures::ScratchDir dir;
    fixtures::TestWindow window;
    tDibPal palette;
    tInfoPane pane;
};

// 17 points at 96 pixels per inch: a 23-pixel em, lines 26 pixels apart.
constexpr int kLine = 26;

} // namespace

TEST_F(InfoPaneTest, AnEmptyTextShowsOnlyTheBackground)
{
    Redraw();
    // 499 * 80 = 39920 pixels, all of them paper: an empty text draws the background and nothing
    // else.
    EXPECT_EQ(Count(kPaper), kPane.Width() * kPane.Height());
    ExpectOnlyPaneTouched();
}

TEST_F(InfoPaneTest, TheTextIsBlackCentredAndStartsAtTheTop)
{
    SetText("Starts the game");
    const CRect ink = InkBox();
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GT(Count(RGB(0, 0, 0)), 50);
    // Margins equal to within 3 pixels count as centred, which allows for rounding and the glyphs'
    // side bearings.
    EXPECT_NEAR(ink.left - kPane.left, kPane.right - ink.right, 3);
    EXPECT_GE(ink.top, kPane.top);
    EXPECT_LE(ink.bottom, kPane.top + kLine);
    // Only black blended on the paper: every channel between the two.
    for (int y = kPane.top; y < kPane.bottom; ++y)
        for (int x = kPane.left; x < kPane.right; ++x) {
            const COLORREF c = At(x, y);
            // Black blended on paper keeps red at or below 240 and blue at or below 200; a
            // leftover marker pixel fails, because its red is 255.
            ASSERT_LE(GetRValue(c), 240);
            ASSERT_LE(GetBValue(c), 200);
        }
    ExpectOnlyPaneTouched();
}

TEST_F(InfoPaneTest, ALineBreakStartsANewCentredLine)
{
    // The CR LF forces the break, and each line is looked for in its own 26-pixel band: rows 372
    // to 397, then 398 to 423.
    SetText("A short line\r\nfollowed by a rather longer second line");
    const CRect first = InkBox(kPane.top, kPane.top + kLine);
    const CRect second = InkBox(kPane.top + kLine, kPane.top + 2 * kLine);
    ASSERT_FALSE(first.IsRectEmpty());
    ASSERT_FALSE(second.IsRectEmpty());
    EXPECT_LT(first.Width(), second.Width());
    EXPECT_NEAR(first.left - kPane.left, kPane.right - first.right, 3);
    EXPECT_NEAR(second.left - kPane.left, kPane.right - second.right, 3);
}

TEST_F(InfoPaneTest, LongTextIsWrappedBetweenWordsAndCutAtTheBottomEdge)
{
    const char* text = "This description of an entry is far too long for one line of the pane, so it wraps between "
                       "its words onto a second, a third and even a fourth line, which the bottom edge cuts off";
    SetText(text);
    const CRect ink = InkBox();
    EXPECT_GE(ink.left, kPane.left);
    EXPECT_LE(ink.right, kPane.right);
    // 80 rows hold three whole lines (3 * 26 = 78), so ink is required in each of the first three
    // bands.
    for (int line = 0; line < 3; ++line)
        EXPECT_FALSE(InkBox(kPane.top + line * kLine, kPane.top + (line + 1) * kLine).IsRectEmpty()) << line;
    ExpectOnlyPaneTouched();

    // A lower pane of the same width shows exactly the top of what a taller one shows, and nothing
    // below its edge.
    Fill(kMarker);
    // 45 rows is one 26-pixel line plus 19 rows of the second, so the short pane must cut its
    // second line's glyphs partway.
    CRect tallRect(40, 20, 539, 160);
    CRect shortRect(40, 200, 539, 245);
    tInfoPane tall;
    tInfoPane low;
    tall.Setup(&tallRect, (dir / "infobck.bmp").c_str(), &palette);
    low.Setup(&shortRect, (dir / "infobck.bmp").c_str(), &palette);
    {
        CClientDC dc(window.Frame());
        tall.SetDC(&dc);
        tall.SetText(text, TRUE);
        low.SetDC(&dc);
        low.SetText(text, TRUE);
    }
    int cutInk = 0;
    for (int r = 0; r < shortRect.Height(); ++r)
        for (int x = shortRect.left; x < shortRect.right; ++x) {
            // Both panes share left and width, so the text wraps the same way, and row r of the
            // short pane must equal row r of the tall one pixel for pixel.
            ASSERT_EQ(At(x, shortRect.top + r), At(x, tallRect.top + r)) << x << "," << r;
            cutInk += At(x, shortRect.top + r) != kPaper ? 1 : 0;
        }
    EXPECT_GT(cutInk, 100);
    // The second line's glyphs were cut through: the taller pane has ink in the row below the edge.
    int below = 0;
    for (int x = tallRect.left; x < tallRect.right; ++x)
        below += At(x, tallRect.top + shortRect.Height()) != kPaper ? 1 : 0;
    EXPECT_GT(below, 0);
    // Row 245 is the short pane's bottom edge, just outside it, and must still hold the marker.
    for (int x = 0; x < 640; ++x)
        ASSERT_EQ(At(x, shortRect.bottom), kMarker) << x;
}

TEST_F(InfoPaneTest, ATextDifferingOnlyInCaseIsNotRedrawnNorStored)
{
    SetText("Installs the Program");
    Fill(kMarker);
    // The text matches the stored one when case is ignored, so it is neither stored nor drawn, and
    // the marker at (45, 377) survives.
    SetText("INSTALLS THE program");
    EXPECT_EQ(pane.GetText(), "Installs the Program");
    EXPECT_EQ(At(kPane.left + 5, kPane.top + 5), kMarker);
    SetText("Installs the Program");
    EXPECT_EQ(At(kPane.left + 5, kPane.top + 5), kMarker);
    // A really different text is stored and drawn.
    SetText("Installs the program!");
    EXPECT_EQ(pane.GetText(), "Installs the program!");
    // The spot lies in the pane's top-left corner, away from the centred text, so after a real
    // redraw it shows paper.
    EXPECT_EQ(At(kPane.left + 5, kPane.top + 5), kPaper);
    // Without redraw the text is stored and nothing drawn; the next Redraw shows it.
    Fill(kMarker);
    {
        CClientDC dc(window.Frame());
        pane.SetDC(&dc);
        pane.SetText("Quiet", FALSE);
    }
    EXPECT_EQ(pane.GetText(), "Quiet");
    EXPECT_EQ(At(kPane.left + 5, kPane.top + 5), kMarker);
    Redraw();
    EXPECT_EQ(At(kPane.left + 5, kPane.top + 5), kPaper);
}

TEST_F(InfoPaneTest, AnAmpersandIsDrawnAsItself)
{
    SetText("R&D");
    const int withAmpersand = InkBox().Width();
    // The refill clears the first drawing, so the second InkBox measures "RD" alone; more than 5
    // pixels wider means the ampersand was drawn as a glyph.
    Fill(kMarker);
    SetText("RD");
    EXPECT_GT(withAmpersand, InkBox().Width() + 5);
}

TEST_F(InfoPaneTest, NoDcNoDrawing)
{
    // With a null DC, SetText and Redraw still store the text but draw nothing.
    pane.SetDC(nullptr);
    pane.SetText("Nothing", TRUE);
    pane.Redraw();
    EXPECT_EQ(pane.GetText(), "Nothing");
    EXPECT_EQ(At(kPane.left + 5, kPane.top + 5), kMarker);
}
