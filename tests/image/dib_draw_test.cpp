// tDib drawing on pixels of real memory and window DCs: clipping of the source, the stored
// rectangles, the rows passed for a part, scaling, origin, clip region, and the fitted forms.
#include <gtest/gtest.h>

#include "image/tDib.h"
#include "tests/fixtures/test_window.h"
#include "tests/image/image_test_util.h"

using image_test::CoordinateColour;
using image_test::CoordinatePicture;
using image_test::kBackground;
using image_test::LoadPicture;
using image_test::MemoryDC;

namespace {

// Expects the destination rectangle to show the source rectangle (picture coordinates) scaled by
// dropping or repeating, and everything else in the DC to be background.
void ExpectDrawn(const MemoryDC& target, CRect source, CRect destinationOnSurface)
{
    // Every pixel of the DC is checked, not only the destination, so a stray write outside the
    // destination also fails; ASSERT_EQ stops at the first mismatch, and the message gives its
    // coordinates.
    for (int y = 0; y < target.Height(); ++y) {
        for (int x = 0; x < target.Width(); ++x) {
            COLORREF expected = kBackground;
            if (destinationOnSurface.PtInRect(CPoint(x, y))) {
                // Maps a destination pixel back to the source with truncating integer division.
                // With source width 40 and destination width 80, x = 5 gives sx = 5 * 40 / 80 = 2,
                // so each column appears twice. When the destination is empty, PtInRect is false
                // everywhere, so these divisions by its width and height never run.
                const int sx =
                    source.left + (x - destinationOnSurface.left) * source.Width() / destinationOnSurface.Width();
                const int sy =
                    source.top + (y - destinationOnSurface.top) * source.Height() / destinationOnSurface.Height();
                expected = CoordinateColour(sx, sy);
            }
            ASSERT_EQ(target.At(x, y), expected) << x << "," << y;
        }
    }
}

// Each test gets a fresh tDib. Picture's ASSERT_TRUE only returns from the helper on a failed
// load; the test itself goes on with a recorded failure.
class DibDraw : public ::testing::Test {
protected:
    // A picture whose pixel (x, y) has index 10 * x + y (mod 256) in distinct colours.
    void Picture(int width, int height) { ASSERT_TRUE(LoadPicture(image, CoordinatePicture(width, height))); }
    // Until Picture is called, this is the default picture, a 16 x 16 grey ramp.
    tDib image;
};

// The requested source overshoots the 40 x 30 picture on every side. It must be cut to the picture
// while the 80 x 60 destination is kept, so the stored source sets a scale of exactly 2.
TEST_F(DibDraw, ASourceReachingOutsideIsCutToThePictureAndFillsTheDestination)
{
    Picture(40, 30);
    MemoryDC target(100, 70);
    image.DrawPart(&target.dc, CRect(-10, -10, 50, 50), CRect(0, 0, 80, 60));
    EXPECT_EQ(image.GetSrcRect(), CRect(0, 0, 40, 30));
    EXPECT_EQ(image.GetDstRect(), CRect(0, 0, 80, 60));
    ExpectDrawn(target, CRect(0, 0, 40, 30), CRect(0, 0, 80, 60));
    // A draw that transfers pixels leaves COLORONCOLOR as the DC's stretch mode; the next test
    // expects a refused draw to leave the fresh DC's BLACKONWHITE.
    EXPECT_EQ(target.dc.GetStretchBltMode(), COLORONCOLOR);
}

TEST_F(DibDraw, ASourceOutsideThePictureDrawsNothingAndKeepsTheRectangles)
{
    Picture(40, 30);
    image.SetSrcRect(CRect(1, 2, 3, 4));
    image.SetDstRect(CRect(5, 6, 7, 8));
    MemoryDC target(50, 50);
    // Sources right of, left of and below the picture, plus one of zero width: each must be
    // refused without touching the rectangles stored just before.
    for (CRect outside : {CRect(40, 0, 60, 30), CRect(-20, 0, 0, 30), CRect(0, 30, 40, 40), CRect(10, 10, 10, 20)}) {
        image.DrawPart(&target.dc, outside, CRect(0, 0, 40, 30));
        EXPECT_EQ(image.GetSrcRect(), CRect(1, 2, 3, 4));
        EXPECT_EQ(image.GetDstRect(), CRect(5, 6, 7, 8));
    }
    // An empty expected destination means the whole DC must still be background.
    ExpectDrawn(target, CRect(), CRect());
    EXPECT_EQ(target.dc.GetStretchBltMode(), BLACKONWHITE);
}

TEST_F(DibDraw, StoredRectanglesCopyTheMiddleThirdOneToOne)
{
    Picture(60, 30);
    // Columns 20 to 39 of a 60-wide picture go into a destination of the same 20 x 30 size, so the
    // copy is one to one.
    image.SetSrcRect(CRect(20, 0, 40, 30));
    image.SetDstRect(CRect(100, 50, 120, 80));
    MemoryDC target(130, 90);
    // With only a DC, Draw uses the source and destination rectangles stored above.
    image.Draw(&target.dc);
    ExpectDrawn(target, CRect(20, 0, 40, 30), CRect(100, 50, 120, 80));
}

TEST_F(DibDraw, APartTakesItsRowsCountedFromTheTop)
{
    // Source rows 10 to 19 of 30: the transfer gets bottom-up row 10 (30 - 20).
    Picture(40, 30);
    MemoryDC target(50, 20);
    // A 40 x 10 source into a 40 x 10 destination is unscaled; the offset of 5, 5 leaves a
    // background border that ExpectDrawn also checks.
    image.DrawPart(&target.dc, CRect(0, 10, 40, 20), CRect(5, 5, 45, 15));
    ExpectDrawn(target, CRect(0, 10, 40, 20), CRect(5, 5, 45, 15));
    EXPECT_EQ(image.GetSrcRect(), CRect(0, 10, 40, 20));
}

TEST_F(DibDraw, TheOtherFormsDrawTheWholePicture)
{
    Picture(7, 5);
    {
        MemoryDC target(30, 20);
        image.Draw(&target.dc, CRect(2, 3, 16, 18)); // stretched 2 x 3
        // A 7 x 5 picture into a 14 x 15 destination: each column is drawn twice and each row
        // three times.
        ExpectDrawn(target, CRect(0, 0, 7, 5), CRect(2, 3, 16, 18));
        EXPECT_EQ(image.GetSrcRect(), CRect(0, 0, 7, 5));
        EXPECT_EQ(image.GetDstRect(), CRect(2, 3, 16, 18));
    }
    {
        MemoryDC target(30, 20);
        // The point form does not scale: the destination is the point plus the picture's 7 x 5
        // size, from 4, 1 to 11, 6.
        image.Draw(&target.dc, CPoint(4, 1));
        ExpectDrawn(target, CRect(0, 0, 7, 5), CRect(4, 1, 11, 6));
    }
    {
        MemoryDC target(30, 20);
        // The x, y form behaves like the point form and stores the rectangle it computed as the
        // destination.
        image.Draw(&target.dc, 9, 8);
        ExpectDrawn(target, CRect(0, 0, 7, 5), CRect(9, 8, 16, 13));
        EXPECT_EQ(image.GetDstRect(), CRect(9, 8, 16, 13));
    }
}

TEST_F(DibDraw, ShrinksByDroppingRowsAndColumns)
{
    Picture(12, 9);
    MemoryDC target(10, 10);
    // A 12 x 9 picture into 4 x 3 keeps every third row and column.
    image.Draw(&target.dc, CRect(0, 0, 4, 3));
    ExpectDrawn(target, CRect(0, 0, 12, 9), CRect(0, 0, 4, 3));
    // Destination pixel (1, 1) reads source (1 * 12 / 4, 1 * 9 / 3) = (3, 3), so rows and columns
    // 1 and 2 are dropped.
    EXPECT_EQ(target.At(1, 1), CoordinateColour(3, 3));
}

TEST_F(DibDraw, HonoursTheViewportOriginAndTheClipRegion)
{
    Picture(10, 10);
    MemoryDC target(40, 40);
    // The viewport origin moves logical 0, 0 to device 15, 12. The clip region is given in device
    // coordinates, so device columns 20 and beyond are cut, and only picture columns 0 to 4 show,
    // at 15 to 19.
    target.dc.SetViewportOrg(15, 12);
    CRgn clip;
    clip.CreateRectRgn(0, 0, 20, 40); // device coordinates
    target.dc.SelectClipRgn(&clip);
    image.Draw(&target.dc, 0, 0);
    target.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(image.GetDstRect(), CRect(0, 0, 10, 10)); // logical, as given
    ExpectDrawn(target, CRect(0, 0, 5, 10), CRect(15, 12, 20, 22));
}

TEST_F(DibDraw, DefaultPictureDrawsItsGreyRamp)
{
    tDib blank;
    MemoryDC target(20, 20);
    // With nothing stored, the default picture is drawn unscaled at 0, 0. Row y is grey 16 * y
    // across its width, and pixels from 16 on stay background.
    blank.Draw(&target.dc);
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(target.At(0, y), RGB(16 * y, 16 * y, 16 * y));
        EXPECT_EQ(target.At(15, y), RGB(16 * y, 16 * y, 16 * y));
    }
    EXPECT_EQ(target.At(16, 0), kBackground);
    EXPECT_EQ(target.At(0, 16), kBackground);
}

TEST_F(DibDraw, DrawsIntoAWindow)
{
    Picture(40, 30);
    fixtures::TestWindow window(120, 90);
    {
        CClientDC dc(window.Frame());
        // The window is cleared to background first so that pixels outside the destination can be
        // compared.
        dc.FillSolidRect(0, 0, 120, 90, kBackground);
        dc.SetViewportOrg(30, 20);
        // A 20 x 20 source into a 40 x 40 destination doubles each pixel. The viewport origin puts
        // it at window 30, 20, so window (33, 21) shows source (10 + 3 / 2, 5 + 1 / 2) = (11, 5).
        image.SetSrcRect(CRect(10, 5, 30, 25));
        image.SetDstRect(CRect(0, 0, 40, 40));
        image.Draw(&dc);
    }
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) {
            const bool inside = x >= 30 && x < 70 && y >= 20 && y < 60;
            const COLORREF expected = inside ? CoordinateColour(10 + (x - 30) / 2, 5 + (y - 20) / 2) : kBackground;
            ASSERT_EQ(window.PixelAt(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(DibDraw, AnImageWithoutABlockDrawsNothing)
{
    // CreateBlank(0, 0) leaves no pixel block; both Draw forms must then leave every pixel as
    // background.
    image.CreateBlank(0, 0);
    MemoryDC target(10, 10);
    image.Draw(&target.dc);
    image.Draw(&target.dc, 0, 0);
    ExpectDrawn(target, CRect(), CRect());
}

// One fitting case: the source whose shape is kept, the frame to fit it in, and the destination
// expected.
struct FitCase {
    CRect source;
    CRect frame;
    CRect expected;
};

TEST(DibFitted, KeepsTheSourceShapeCentredInTheFrame)
{
    // 640 x 480 in a 200 x 100 frame is limited by height: width 100 * 640 / 480 = 133, centred at
    // (200 - 133) / 2 = 33, giving 33 to 166. In a 100 x 200 frame the width limits: height 75,
    // top (200 - 75) / 2 = 62. A 3 x 1 source in the 30 x 30 frame at -10 gets height 10, top -10
    // + 10 = 0.
    const FitCase cases[] = {
        {CRect(0, 0, 640, 480), CRect(0, 0, 200, 100), CRect(33, 0, 166, 100)},
        {CRect(0, 0, 640, 480), CRect(0, 0, 320, 240), CRect(0, 0, 320, 240)},
        {CRect(0, 0, 640, 480), CRect(0, 0, 100, 200), CRect(0, 62, 100, 137)},
        {CRect(10, 20, 50, 60), CRect(100, 100, 300, 150), CRect(175, 100, 225, 150)},
        {CRect(0, 0, 3, 1), CRect(-10, -10, 20, 20), CRect(-10, 0, 20, 10)},
        {CRect(0, 0, 1, 1), CRect(0, 0, 7, 7), CRect(0, 0, 7, 7)},
        // Nothing to keep the shape of: the frame as it is.
        {CRect(0, 0, 0, 10), CRect(0, 0, 50, 50), CRect(0, 0, 50, 50)},
        {CRect(0, 0, 10, 10), CRect(5, 5, 5, 50), CRect(5, 5, 5, 50)},
    };
    for (const FitCase& c : cases) {
        tDib image;
        // A fresh tDib is enough, as no picture is read. The source is stored unchanged, and the
        // fitted result is stored as the destination.
        image.SetFittedRects(c.source, c.frame);
        EXPECT_EQ(image.GetSrcRect(), c.source);
        EXPECT_EQ(image.GetDstRect(), c.expected)
            << c.frame.left << "," << c.frame.top << "," << c.frame.right << "," << c.frame.bottom;
    }
}

TEST_F(DibDraw, DrawFittedDrawsIntoTheFittedRectangle)
{
    Picture(20, 10);
    MemoryDC target(40, 40);
    image.DrawFitted(&target.dc, CRect(0, 0, 20, 10), CRect(0, 0, 40, 40));
    // 20 x 10 fitted into 40 x 40 becomes 40 x 20, centred at top (40 - 20) / 2 = 10.
    EXPECT_EQ(image.GetDstRect(), CRect(0, 10, 40, 30));
    ExpectDrawn(target, CRect(0, 0, 20, 10), CRect(0, 10, 40, 30));
}

} // namespace
