// StretchDIBits: an 8-bit DIB block drawn onto real memory and window DCs, checked on pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/fixtures/test_window.h"
#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/dib.h"

namespace {

// A packed 8-bit DIB: header, 256-slot colour table, bottom-up padded rows. Pixel (x, y) from the
// top gets index `indexAt(x, y)`; colour i is (i, 255 - i, i * 3).
struct DibBlock {
    // Header at 0, colour table at 40, pixel rows from 1064.
    std::vector<BYTE> bytes;

    DibBlock(int width, int height, BYTE (*indexAt)(int, int))
    {
        // Rows are padded to four bytes: width 5 gives 8, width 3 gives 4.
        const int stride = (width + 3) & ~3;
        // 1064 is the 40-byte header plus 256 four-byte colours.
        bytes.assign(1064 + static_cast<size_t>(stride) * height, 0xAB); // padding is not zero
        BITMAPINFOHEADER h{};
        // 40 is the size of BITMAPINFOHEADER; compression stays 0 (BI_RGB) and biClrUsed stays 0.
        h.biSize = 40;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = 8;
        std::memcpy(bytes.data(), &h, sizeof h);
        for (int i = 0; i < 256; ++i) {
            // RGBQUAD runs blue, green, red: blue is i * 3 wrapping at a byte, green is 255 - i,
            // red is i.
            RGBQUAD q{static_cast<BYTE>(i * 3), static_cast<BYTE>(255 - i), static_cast<BYTE>(i), 0};
            std::memcpy(bytes.data() + 40 + 4 * i, &q, 4);
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bytes[1064 + static_cast<size_t>(height - 1 - y) * stride + x] = indexAt(x, y);
    }
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(bytes.data()); }
    BITMAPINFOHEADER& Header() { return Info()->bmiHeader; }
    const BYTE* Bits() const { return bytes.data() + 1064; }
};

// Matches the table: index 100 gives blue 300 & 0xFF = 44, as the byte cast stores it.
COLORREF ColourOf(int index) { return RGB(index, 255 - index, (index * 3) & 0xFF); }

// Index 10 * x + y for small pictures: every pixel tells where it came from.
BYTE Coordinates(int x, int y) { return static_cast<BYTE>(10 * x + y); }

// No index gives this colour: red 1 means index 1, whose green is 254.
constexpr COLORREF kBackground = RGB(1, 2, 3);

class MemoryDC {
public:
    MemoryDC(int width, int height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        dc.SelectObject(&bitmap);
        // Every pixel starts as kBackground, so any pixel drawn shows.
        dc.FillSolidRect(0, 0, width, height, kBackground);
    }
    COLORREF At(int x, int y)
    {
        // Reads in device coordinates whatever origin a test set, then puts the origin back.
        const CPoint old = dc.SetViewportOrg(0, 0);
        const COLORREF c = dc.GetPixel(x, y);
        dc.SetViewportOrg(old);
        return c;
    }
    CDC dc;
    CBitmap bitmap;
};

// Always SRCCOPY, with the colour table read as RGB colours.
int Draw(CDC& dc, DibBlock& dib, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs)
{
    return StretchDIBits(&dc, xd, yd, wd, hd, xs, ys, ws, hs, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
}

TEST(StretchDIBits, CopiesOneToOneFromBottomUpRowsForEveryStride)
{
    // Widths 1, 3, 4, 5 and 7 give strides 4, 4, 4, 8 and 8, with and without padding.
    for (int width : {1, 3, 4, 5, 7}) {
        SCOPED_TRACE(width);
        DibBlock dib(width, 3, Coordinates);
        MemoryDC target(10, 6);
        // The answer is 3, the source height in scan lines.
        EXPECT_EQ(Draw(target.dc, dib, 2, 1, width, 3, 0, 0, width, 3), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(target.At(2 + x, 1 + y), ColourOf(Coordinates(x, y))) << x << "," << y;
        // Nothing around the destination is touched, padding bytes included.
        EXPECT_EQ(target.At(1, 1), kBackground);
        // The column right of the block, where padding bytes would land if they were copied.
        EXPECT_EQ(target.At(2 + width, 1), kBackground);
        EXPECT_EQ(target.At(2, 0), kBackground);
        EXPECT_EQ(target.At(2, 4), kBackground);
    }
}

TEST(StretchDIBits, SourceRowsCountFromTheBottom)
{
    // A 4 x 6 picture; the part with ySrc 1 and height 2 is picture rows 3 and 4 from the top.
    DibBlock dib(4, 6, Coordinates);
    MemoryDC target(8, 8);
    // The top destination row shows picture row 3, the upper of the two, since bottom-up order
    // puts stored row 2 above stored row 1.
    Draw(target.dc, dib, 0, 0, 2, 2, 1, 1, 2, 2);
    EXPECT_EQ(target.At(0, 0), ColourOf(Coordinates(1, 3)));
    EXPECT_EQ(target.At(1, 0), ColourOf(Coordinates(2, 3)));
    EXPECT_EQ(target.At(0, 1), ColourOf(Coordinates(1, 4)));
    EXPECT_EQ(target.At(1, 1), ColourOf(Coordinates(2, 4)));
    EXPECT_EQ(target.At(2, 0), kBackground);
    EXPECT_EQ(target.At(0, 2), kBackground);
}

struct ScaleCase {
    int srcExtent;
    int destExtent;
    std::vector<int> sourceOfEach; // the source column (and row) each destination one shows
};

class StretchScale : public ::testing::TestWithParam<ScaleCase> {};

// Every pixel must be exactly one source pixel's colour, which a blend would not give.
TEST_P(StretchScale, RepeatsOrDropsRowsAndColumnsWithoutBlending)
{
    const ScaleCase& c = GetParam();
    DibBlock dib(c.srcExtent, c.srcExtent, Coordinates);
    MemoryDC target(c.destExtent + 2, c.destExtent + 2);
    Draw(target.dc, dib, 0, 0, c.destExtent, c.destExtent, 0, 0, c.srcExtent, c.srcExtent);
    for (int y = 0; y < c.destExtent; ++y)
        for (int x = 0; x < c.destExtent; ++x)
            EXPECT_EQ(target.At(x, y), ColourOf(Coordinates(c.sourceOfEach[x], c.sourceOfEach[y]))) << x << "," << y;
    EXPECT_EQ(target.At(c.destExtent, 0), kBackground);
    EXPECT_EQ(target.At(0, c.destExtent), kBackground);
}

// Each list is floor(i * src / dest): for 3 onto 5, the values 0, 0.6, 1.2, 1.8 and 2.4 give 0, 0,
// 1, 1, 2.
INSTANTIATE_TEST_SUITE_P(Sizes, StretchScale,
                         ::testing::Values(ScaleCase{3, 3, {0, 1, 2}}, ScaleCase{2, 4, {0, 0, 1, 1}},
                                           ScaleCase{3, 5, {0, 0, 1, 1, 2}}, ScaleCase{4, 2, {0, 2}},
                                           ScaleCase{5, 3, {0, 1, 3}}, ScaleCase{6, 1, {0}}));

TEST(StretchDIBits, NegativeDestinationWidthMirrors)
{
    DibBlock dib(3, 1, Coordinates);
    MemoryDC target(6, 2);
    // Destination from x 4 back to x 1: columns 1, 2, 3 show source columns 2, 1, 0.
    EXPECT_NE(Draw(target.dc, dib, 4, 0, -3, 1, 0, 0, 3, 1), 0);
    EXPECT_EQ(target.At(1, 0), ColourOf(Coordinates(2, 0)));
    EXPECT_EQ(target.At(2, 0), ColourOf(Coordinates(1, 0)));
    EXPECT_EQ(target.At(3, 0), ColourOf(Coordinates(0, 0)));
    EXPECT_EQ(target.At(4, 0), kBackground);
}

TEST(StretchDIBits, HonoursViewportOriginAndClipRegion)
{
    DibBlock dib(4, 4, Coordinates);
    MemoryDC target(20, 20);
    // Logical (0,0) is device (5,6), so the 4 x 4 block covers device x 5..8 and y 6..9.
    target.dc.SetViewportOrg(5, 6);
    CRgn clip;
    clip.CreateRectRgn(6, 7, 8, 20); // device coordinates: only columns 6 and 7 from row 7
    target.dc.SelectClipRgn(&clip);
    Draw(target.dc, dib, 0, 0, 4, 4, 0, 0, 4, 4);
    target.dc.SelectClipRgn(nullptr);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The block's area met with the clip: x 6 and 7, y 7 to 9; device (x, y) shows picture
            // pixel (x - 5, y - 6).
            const bool drawn = x >= 6 && x < 8 && y >= 7 && y < 10;
            const COLORREF expected = drawn ? ColourOf(Coordinates(x - 5, y - 6)) : kBackground;
            ASSERT_EQ(target.At(x, y), expected) << x << "," << y;
        }
    }
}

TEST(StretchDIBits, LeavesPixelsWhoseSourceIsOutsideThePicture)
{
    DibBlock dib(3, 3, Coordinates);
    MemoryDC target(8, 8);
    // Source columns -1 .. 1 and stored rows 1 .. 3 (picture rows 1 .. -1 from the top).
    Draw(target.dc, dib, 0, 0, 3, 3, -1, 1, 3, 3);
    EXPECT_EQ(target.At(0, 0), kBackground);
    EXPECT_EQ(target.At(1, 0), kBackground); // stored row 3 does not exist
    EXPECT_EQ(target.At(0, 1), kBackground); // column -1
    EXPECT_EQ(target.At(1, 1), ColourOf(Coordinates(0, 0)));
    EXPECT_EQ(target.At(2, 2), ColourOf(Coordinates(1, 1)));
}

TEST(StretchDIBits, ColoursBeyondTheUsedCountAreBlack)
{
    DibBlock dib(2, 1, [](int x, int) { return static_cast<BYTE>(x == 0 ? 3 : 200); });
    // Index 3 lies within the 16 used colours, 200 beyond them.
    dib.Header().biClrUsed = 16;
    MemoryDC target(4, 2);
    Draw(target.dc, dib, 0, 0, 2, 1, 0, 0, 2, 1);
    EXPECT_EQ(target.At(0, 0), ColourOf(3));
    EXPECT_EQ(target.At(1, 0), RGB(0, 0, 0));
}

TEST(StretchDIBits, RefusesWhatItCannotDrawWithoutDrawing)
{
    struct Case {
        const char* what;
        void (*spoil)(DibBlock&);
        UINT usage;
        DWORD rop;
        int destWidth;
        int srcHeight;
        bool nullBits;
        bool nullInfo;
    };
    const auto none = [](DibBlock&) {};
    // Each case spoils one thing: a header field, a null pointer, the usage, the operation or a
    // zero extent.
    const Case cases[] = {
        {"null bits", none, DIB_RGB_COLORS, SRCCOPY, 4, 4, true, false},
        {"null info", none, DIB_RGB_COLORS, SRCCOPY, 4, 4, false, true},
        {"24 bits", [](DibBlock& d) { d.Header().biBitCount = 24; }, DIB_RGB_COLORS, SRCCOPY, 4, 4, false, false},
        {"RLE8", [](DibBlock& d) { d.Header().biCompression = BI_RLE8; }, DIB_RGB_COLORS, SRCCOPY, 4, 4, false, false},
        {"core header", [](DibBlock& d) { d.Header().biSize = 12; }, DIB_RGB_COLORS, SRCCOPY, 4, 4, false, false},
        {"zero width", [](DibBlock& d) { d.Header().biWidth = 0; }, DIB_RGB_COLORS, SRCCOPY, 4, 4, false, false},
        {"negative height", [](DibBlock& d) { d.Header().biHeight = -4; }, DIB_RGB_COLORS, SRCCOPY, 4, 4, false, false},
        {"300 colours", [](DibBlock& d) { d.Header().biClrUsed = 300; }, DIB_RGB_COLORS, SRCCOPY, 4, 4, false, false},
        {"palette indices", none, DIB_PAL_COLORS, SRCCOPY, 4, 4, false, false},
        {"other raster operation", none, DIB_RGB_COLORS, PATCOPY, 4, 4, false, false},
        {"zero destination width", none, DIB_RGB_COLORS, SRCCOPY, 0, 4, false, false},
        {"zero source height", none, DIB_RGB_COLORS, SRCCOPY, 4, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DibBlock dib(4, 4, Coordinates);
        c.spoil(dib);
        MemoryDC target(6, 6);
        // For each case the answer is 0 and not one pixel changes.
        EXPECT_EQ(StretchDIBits(&target.dc, 0, 0, c.destWidth, 4, 0, 0, 4, c.srcHeight,
                                c.nullBits ? nullptr : dib.Bits(), c.nullInfo ? nullptr : dib.Info(), c.usage, c.rop),
                  0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(target.At(x, y), kBackground) << x << "," << y;
    }
}

TEST(StretchDIBits, NeedsASurface)
{
    DibBlock dib(2, 2, Coordinates);
    CDC noBitmap;
    // A DC with no bitmap selected has nothing to draw on, and a null DC answers 0 as well.
    noBitmap.CreateCompatibleDC(nullptr);
    EXPECT_EQ(Draw(noBitmap, dib, 0, 0, 2, 2, 0, 0, 2, 2), 0);
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 2, 2, 0, 0, 2, 2, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(StretchDIBits, DrawsIntoAWindowThroughItsClientDC)
{
    fixtures::TestWindow window(64, 48);
    DibBlock dib(8, 6, Coordinates);
    {
        CClientDC dc(window.Frame());
        dc.FillSolidRect(0, 0, 64, 48, kBackground);
        // The block's logical (0,0) lands at window (10,20).
        dc.SetViewportOrg(10, 20);
        // Source width 8 drawn 16 wide doubles each column; the answer is the 6 scan lines.
        EXPECT_EQ(Draw(dc, dib, 0, 0, 16, 6, 0, 0, 8, 6), 6);
    }
    // x / 2 is the source column that doubling gives.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(window.PixelAt(10 + x, 20 + y), ColourOf(Coordinates(x / 2, y))) << x << "," << y;
    // Just left of, right of (10 + 16) and below (20 + 6) the block.
    EXPECT_EQ(window.PixelAt(9, 20), kBackground);
    EXPECT_EQ(window.PixelAt(26, 20), kBackground);
    EXPECT_EQ(window.PixelAt(10, 26), kBackground);
}

} // namespace
