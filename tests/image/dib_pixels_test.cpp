// tDib pixel access, re-indexing to a palette, and copying rectangles of indices.
#include <gtest/gtest.h>

#include <vector>

#include "image/tDib.h"
#include "tests/image/image_test_util.h"
#include "toolkit/gdi/palette.h"

using fixtures::DiagCapture;
using fixtures::TraceLine;
using image_test::BlockOf;
using image_test::LoadPicture;

namespace {

// The two traces of a read outside the picture: the address lookup's, then the coordinate check's.
const auto kAddrTrace = TraceLine("Attempt to get out of range pixel addr");
const auto kCoordsTrace = TraceLine("Out of range pixel coords");

TEST(DibPixels, AddressesOnlyPixelsOfThePicture)
{
    tDib image;
    ASSERT_TRUE(image.CreateBlank(5, 3));
    // Width 5 gives a stride of 8. Rows are stored bottom-up, so picture row 0 of 3 is the last
    // stored row, at 2 * 8 = 16, and row 2 starts at 0.
    EXPECT_EQ(image.GetPixelPtr(0, 0), image.GetBits() + 2 * 8); // the last stored row
    EXPECT_EQ(image.GetPixelPtr(4, 2), image.GetBits() + 4);
    // Each coordinate off the picture, including extremes that would overflow a plain stride
    // multiplication, must give null and exactly one trace.
    for (auto [x, y] : {std::pair{5, 0}, {0, 3}, {-1, 0}, {0, -1}, {INT32_MIN, INT32_MAX}}) {
        DiagCapture diag;
        EXPECT_EQ(image.GetPixelPtr(x, y), nullptr) << x << "," << y;
        EXPECT_EQ(diag.Events(), std::vector{kAddrTrace});
    }
}

TEST(DibPixels, IndexAndColourOutsideThePictureAreEntryZeroAfterBothTraces)
{
    tDib image;
    // Default grey ramp: row 15 has grey 16 * 15 = 240.
    EXPECT_EQ(image.GetPixelColor(5, 15), RGB(240, 240, 240));
    image.GetColorTable()[0] = RGBQUAD{3, 2, 1, 0};
    DiagCapture diag;
    // An out-of-range read returns index 0 after both traces, so the colour read comes from table
    // entry 0, here changed to tell it apart.
    EXPECT_EQ(image.GetPixelIndex(16, 0), 0);
    EXPECT_EQ(diag.Events(), (std::vector{kAddrTrace, kCoordsTrace}));
    diag.Clear();
    EXPECT_EQ(image.GetPixelColor(16, 0), RGB(1, 2, 3));
    EXPECT_EQ(diag.Events(), (std::vector{kAddrTrace, kCoordsTrace}));
}

CPalette* MakePalette(CPalette& palette, const std::vector<PALETTEENTRY>& entries)
{
    // The buffer holds the LOGPALETTE header and the entries that follow it; palNumEntries tells
    // CreatePalette how many to take.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(entries.size());
    std::copy(entries.begin(), entries.end(), lp->palPalEntry);
    EXPECT_TRUE(palette.CreatePalette(lp));
    return &palette;
}

TEST(DibRemap, ReindexesToThePaletteAndTakesItsColours)
{
    // Indices 0..3: red, green, blue, near white; padding bytes of index 0.
    const std::vector<fixtures::BmpColor> colours{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {250, 250, 250}};
    tDib image;
    // Each source colour must go to its nearest palette entry: red to 2, green to 3, blue to 0 and
    // near white to 1. The pixels 0, 1, 2, 3, 3, 0 thus become 2, 3, 0, 1, 1, 2.
    ASSERT_TRUE(LoadPicture(image, fixtures::Bmp8(3, 2, colours, {0, 1, 2, 3, 3, 0})));
    // A reserved byte that the remap must leave as it is.
    image.GetColorTable()[1].rgbReserved = 0x77;
    image.GetColorTable()[9] = RGBQUAD{0, 0, 250, 0}; // a slot beyond the count is mapped too
    const BITMAPINFOHEADER headerBefore = image.GetHeader()->bmiHeader;

    CPalette palette;
    MakePalette(palette, {{0, 0, 250, 0}, {255, 255, 255, 0}, {250, 0, 0, 0}, {0, 250, 0, 0}, {0, 0, 0, 0}});
    DiagCapture diag;
    ASSERT_TRUE(image.RemapToPalette(&palette));
    EXPECT_TRUE(diag.Events().empty());

    const std::vector<int> expected{2, 3, 0, 1, 1, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(image.GetPixelIndex(i % 3, i / 3), expected[i]) << i;
    EXPECT_EQ(image.GetBits()[3], 2); // padding (index 0, red) is mapped like any pixel
    // The first 5 slots now hold the palette's colours; reserved bytes, later slots and the
    // header stay.
    EXPECT_EQ(image.GetPixelColor(0, 0), RGB(250, 0, 0));
    EXPECT_EQ(image.GetPixelColor(2, 0), RGB(0, 0, 250));
    EXPECT_EQ(image.GetPixelColor(0, 1), RGB(255, 255, 255));
    EXPECT_EQ(image.GetColorTable()[1].rgbReserved, 0x77);
    EXPECT_EQ(image.GetColorTable()[4].rgbRed, 0);
    EXPECT_EQ(image.GetColorTable()[9].rgbRed, 250);
    EXPECT_EQ(std::memcmp(&image.GetHeader()->bmiHeader, &headerBefore, sizeof headerBefore), 0);
}

TEST(DibRemap, APaletteLargerThanAByteIsSearchedInItsFirst256Entries)
{
    tDib image; // grey ramp
    std::vector<PALETTEENTRY> entries(300, PALETTEENTRY{0, 0, 0, 0});
    // Entry i is grey 255 - i. The ramp's pixel (0, 1) is grey 16, matched exactly by entry 255 -
    // 16 = 239.
    for (int i = 0; i < 256; ++i)
        entries[i] =
            PALETTEENTRY{static_cast<BYTE>(255 - i), static_cast<BYTE>(255 - i), static_cast<BYTE>(255 - i), 0};
    entries[299] = PALETTEENTRY{16, 16, 16, 0}; // exact, but out of a byte's reach
    CPalette palette;
    MakePalette(palette, entries);
    ASSERT_TRUE(image.RemapToPalette(&palette));
    EXPECT_EQ(image.GetPixelIndex(0, 1), 239);
    EXPECT_EQ(image.GetPixelColor(0, 1), RGB(16, 16, 16));
}

TEST(DibRemap, NeedsAPalette)
{
    tDib image;
    const std::vector<BYTE> before = BlockOf(image);
    CPalette noHandle;
    // Both a null palette and one without a handle must be refused with the trace, leaving the
    // block unchanged.
    for (CPalette* palette : {static_cast<CPalette*>(nullptr), &noHandle}) {
        DiagCapture diag;
        EXPECT_FALSE(image.RemapToPalette(palette));
        EXPECT_EQ(diag.Events(), std::vector{TraceLine("No palette to map to")});
        EXPECT_EQ(BlockOf(image), before);
    }
}

// A picture whose every pixel has the index `fill`.
tDib Filled(int width, int height, BYTE fill)
{
    tDib image;
    EXPECT_TRUE(image.CreateBlank(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *image.GetPixelPtr(x, y) = fill;
    return image;
}

TEST(DibCopyRect, CopiesIndicesWithOrWithoutAKey)
{
    tDib source;
    // The two 7s go to target (1, 3) and (2, 2). There the plain copy shows them, and the keyed
    // copy skips index 7, keeping 200.
    ASSERT_TRUE(LoadPicture(source, image_test::CoordinatePicture(6, 5)));
    *source.GetPixelPtr(2, 2) = 7;
    *source.GetPixelPtr(3, 1) = 7;

    tDib plain = Filled(8, 8, 200);
    // Arguments: target, target x and y, width and height, source x and y, key. A 3 x 2 block from
    // source (2, 1) lands at target (1, 2), so target (x, y) takes source (x + 1, y - 1).
    source.CopyRectTo(&plain, 1, 2, 3, 2, 2, 1, tDib::kNoKey);
    tDib keyed = Filled(8, 8, 200);
    source.CopyRectTo(&keyed, 1, 2, 3, 2, 2, 1, PALETTEINDEX(7));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
            const BYTE from = inside ? source.GetPixelIndex(x + 1, y - 1) : 200;
            EXPECT_EQ(plain.GetPixelIndex(x, y), from) << x << "," << y;
            EXPECT_EQ(keyed.GetPixelIndex(x, y), from == 7 ? 200 : from) << x << "," << y;
        }
    }
    EXPECT_EQ(plain.GetPixelIndex(1, 3), 7);
    EXPECT_EQ(keyed.GetPixelIndex(1, 3), 200);
}

TEST(DibCopyRect, NeverWritesOrReadsOutsideEitherPicture)
{
    struct Case {
        int xt, yt, w, h, xs, ys;
        CRect written; // in target coordinates
    };
    // Both rectangles are clipped together. A source starting at -3, -2 shifts the written area to
    // target 3, 2 and leaves 4 - 3 = 1 column and 4 - 2 = 2 rows. A source at 4, 3 in a 6 x 5
    // picture leaves 2 x 2.
    const Case cases[] = {
        {-2, -1, 4, 3, 0, 0, CRect(0, 0, 2, 2)}, // target rectangle starts left of and above the target
        {3, 3, 5, 5, 0, 0, CRect(3, 3, 5, 5)},   // runs off the target's right and bottom
        {0, 0, 4, 4, -3, -2, CRect(3, 2, 4, 4)}, // source starts outside the source
        {0, 0, 9, 9, 4, 3, CRect(0, 0, 2, 2)},   // runs off the source
        {10, 0, 2, 2, 0, 0, CRect()},            // wholly outside the target
        {0, 0, 2, 2, 0, 40, CRect()},            // wholly outside the source
        {0, 0, 0, 5, 0, 0, CRect()},             // no width
        {0, 0, 5, -1, 0, 0, CRect()},            // negative height
        {INT32_MAX - 1, 0, 5, 5, 0, 0, CRect()}, // far away
        {0, 0, INT32_MAX, INT32_MAX, INT32_MIN, 0, CRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xt << "," << c.yt << " " << c.w << "x" << c.h << " from " << c.xs << ","
                                        << c.ys);
        tDib source = Filled(6, 5, 9);
        tDib target = Filled(5, 5, 200);
        const std::vector<BYTE> sourceBefore = BlockOf(source);
        source.CopyRectTo(&target, c.xt, c.yt, c.w, c.h, c.xs, c.ys, tDib::kNoKey);
        EXPECT_EQ(BlockOf(source), sourceBefore);
        // 1064 is the 40-byte header plus 256 four-byte colours, and 8 * 5 the padded rows; the
        // copy must not resize the target.
        EXPECT_EQ(target.GetImageSize(), 1064u + 8 * 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(target.GetPixelIndex(x, y), c.written.PtInRect(CPoint(x, y)) ? 9 : 200) << x << "," << y;
        // The padding of every row is untouched.
        for (int row = 0; row < 5; ++row)
            for (int pad = 5; pad < 8; ++pad)
                ASSERT_EQ(target.GetBits()[row * 8 + pad], 0) << row;
    }
}

TEST(DibCopyRect, WithinOnePictureOverlappingRectanglesCopyTheOriginalPixels)
{
    // Shifts by 2 along either axis or 1 along both, each way, with and without a key. Index 255
    // never occurs in an 8 x 8 coordinate picture, so the keyed copy must equal the plain one.
    for (auto [dx, dy] : {std::pair{0, 2}, {0, -2}, {2, 0}, {-2, 0}, {1, 1}, {-1, -1}}) {
        for (COLORREF key : {tDib::kNoKey, PALETTEINDEX(255)}) {
            SCOPED_TRACE(testing::Message() << dx << "," << dy << " key " << std::hex << key);
            tDib image;
            ASSERT_TRUE(LoadPicture(image, image_test::CoordinatePicture(8, 8)));
            const tDib original(image);
            // Source and target rectangles overlap, and every target pixel must equal the
            // original, as if the source were read in full before any write.
            image.CopyRectTo(&image, 2 + dx, 2 + dy, 4, 4, 2, 2, key);
            // Reads from the copy taken before the move go through a non-const reference.
            tDib& copy = const_cast<tDib&>(original);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    ASSERT_EQ(image.GetPixelIndex(2 + dx + x, 2 + dy + y), copy.GetPixelIndex(2 + x, 2 + y))
                        << x << "," << y;
        }
    }
}

} // namespace
