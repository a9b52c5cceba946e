// tDib's block: the blank picture, the colour-count rule, copies, and an image without a block.
#include <gtest/gtest.h>

#include "image/tDib.h"
#include "tests/image/image_test_util.h"

using fixtures::DiagCapture;
using fixtures::TraceLine;
using image_test::BlockOf;

namespace {

// A default-constructed image already holds a block: 8 bits per pixel, 256 grey entries, and row y
// filled with index 16 * y.
TEST(DibBlank, NewImageIsASixteenBySixteenGreyRamp)
{
    tDib image;
    EXPECT_EQ(image.GetWidth(), 16);
    EXPECT_EQ(image.GetHeight(), 16);
    EXPECT_EQ(image.GetColorCount(), 256);
    EXPECT_EQ(image.GetRowStride(), 16);
    EXPECT_EQ(image.GetSrcRect(), CRect(0, 0, 16, 16));
    EXPECT_EQ(image.GetDstRect(), CRect(0, 0, 16, 16));
    const BITMAPINFOHEADER& h = image.GetHeader()->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biSizeImage, 0u);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(h.biClrImportant, 0u);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD q = image.GetColorTable()[i];
        ASSERT_TRUE(q.rgbRed == i && q.rgbGreen == i && q.rgbBlue == i && q.rgbReserved == 0) << i;
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(image.GetPixelIndex(x, y), 16 * y) << x << "," << y;
    // The top row is the last one stored.
    EXPECT_EQ(image.GetBits()[0], 240);
    // Offset 240 starts the last stored row, which is y = 0, so it holds 16 * 0.
    EXPECT_EQ(image.GetBits()[15 * 16], 0);
}

TEST(DibBlank, CreateBlankLaysOutTheBlockAndKeepsTheRectangles)
{
    tDib image;
    image.SetSrcRect(CRect(1, 2, 3, 4));
    image.SetDstRect(CRect(5, 6, 7, 8));
    ASSERT_TRUE(image.CreateBlank(3, 2));
    // Rows are padded to a multiple of 4 bytes, so a width of 3 gives 4.
    EXPECT_EQ(image.GetRowStride(), 4);
    // The block is laid out as a 40-byte header, then 256 * 4 = 1024 bytes of palette, then 4 * 2
    // = 8 bytes of pixels: 1072 in all, with the pixels starting at 1064.
    EXPECT_EQ(image.GetImageSize(), 1072u);
    EXPECT_EQ(image.GetBits(), reinterpret_cast<BYTE*>(image.GetHeader()) + 1064);
    EXPECT_EQ(reinterpret_cast<BYTE*>(image.GetColorTable()), reinterpret_cast<BYTE*>(image.GetHeader()) + 40);
    EXPECT_EQ(image.GetPixelIndex(0, 0), 0);
    EXPECT_EQ(image.GetPixelIndex(2, 0), 0);
    // The values agree with 256 * y / height: for a height of 2, row 1 gets 256 * 1 / 2 = 128.
    EXPECT_EQ(image.GetPixelIndex(0, 1), 128);
    EXPECT_EQ(image.GetPixelIndex(2, 1), 128);
    // The ramp leaves the padding alone; it holds zeros, not leftovers.
    EXPECT_EQ(image.GetBits()[3], 0);
    // Byte 7 is the padding of the second stored row; bytes 4 to 6 are its pixels.
    EXPECT_EQ(image.GetBits()[7], 0);
    // Rectangles set before CreateBlank survive it.
    EXPECT_EQ(image.GetSrcRect(), CRect(1, 2, 3, 4));
    EXPECT_EQ(image.GetDstRect(), CRect(5, 6, 7, 8));
}

TEST(DibBlank, RampRunsTowardsWhiteForAnyHeight)
{
    tDib image;
    ASSERT_TRUE(image.CreateBlank(2, 3));
    EXPECT_EQ(image.GetPixelIndex(1, 0), 0);
    // The same rule, rounded down, applies with a height of 3: 256 / 3 = 85 and 512 / 3 = 170.
    EXPECT_EQ(image.GetPixelIndex(1, 1), 85);
    EXPECT_EQ(image.GetPixelIndex(1, 2), 170);
}

TEST(DibBlank, SizesOutsideTheLimitsFailLikeAFailedAllocation)
{
    // Zero, negative and oversized sizes are refused alike, each with a single "Out of memory"
    // line.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-4, 4}, {4, -4}, {70000, 70000}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        tDib image;
        DiagCapture diag;
        EXPECT_FALSE(image.CreateBlank(w, h));
        EXPECT_EQ(diag.Events(), std::vector{TraceLine("Out of memory")});
        // The image is left without a block, and everything copes with that.
        EXPECT_EQ(image.GetHeader(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetHeight(), 0);
        EXPECT_EQ(image.GetColorTable(), nullptr);
        EXPECT_EQ(image.GetColorCount(), 0);
        EXPECT_EQ(image.GetBits(), nullptr);
        EXPECT_EQ(image.GetImageSize(), 0u);
        EXPECT_EQ(image.GetPixelColor(0, 0), 0u);
        // These calls are checked only for coping with a missing block in either direction.
        EXPECT_FALSE(image.RemapToPalette(nullptr));
        tDib other;
        image.CopyRectTo(&other, 0, 0, 4, 4, 0, 0, tDib::kNoKey);
        other.CopyRectTo(&image, 0, 0, 4, 4, 0, 0, tDib::kNoKey);
        tDib copy(image);
        EXPECT_EQ(copy.GetHeader(), nullptr);
        // It can be given a picture again.
        EXPECT_TRUE(image.CreateBlank(2, 2));
    }
}

struct ColorCountCase {
    DWORD biSize;
    WORD bitCount;
    DWORD clrUsed;
    // In a 12-byte core header the bit count sits at offset 10.
    WORD coreBitCount; // the word at offset 10
    int expected;
};

TEST(DibColorCount, FollowsTheHeader)
{
    // A 40-byte header uses biClrUsed when it is nonzero, without a cap (300), and otherwise 2 to
    // the bit count up to 8 bits, or 0 above that. A 12-byte header ignores biClrUsed and reads
    // offset 10: {12, 8, 7, 4} gives 16, not 256. A 108-byte header gives 0.
    const ColorCountCase cases[] = {
        {40, 8, 0, 0, 256}, {40, 8, 16, 0, 16},  {40, 4, 0, 0, 16},    {40, 1, 0, 0, 2},  {40, 24, 0, 0, 0},
        {40, 24, 5, 0, 5},  {40, 16, 0, 0, 0},   {12, 8, 7, 8, 256},   {12, 8, 7, 4, 16}, {12, 0, 0, 1, 2},
        {12, 8, 0, 24, 0},  {108, 8, 16, 24, 0}, {40, 8, 300, 0, 300},
    };
    for (const ColorCountCase& c : cases) {
        BITMAPINFOHEADER h{};
        h.biSize = c.biSize;
        h.biBitCount = c.bitCount;
        h.biClrUsed = c.clrUsed;
        // Offset 10 is the high word of biHeight in an info header.
        std::memcpy(reinterpret_cast<BYTE*>(&h) + 10, &c.coreBitCount, 2);
        EXPECT_EQ(CountDibColors(&h), c.expected)
            << c.biSize << " " << c.bitCount << " " << c.clrUsed << " " << c.coreBitCount;
        // Only a 40-byte header counts as an info header.
        EXPECT_EQ(IsInfoHeader(&h), c.biSize == 40 ? TRUE : FALSE);
    }
    EXPECT_EQ(CountDibColors(nullptr), 0);
}

TEST(DibCopy, CopiesAreDeepAndKeepTheirOwnRectangles)
{
    tDib original;
    ASSERT_TRUE(original.CreateBlank(5, 3));
    original.GetColorTable()[7].rgbRed = 99;
    original.SetSrcRect(CRect(1, 1, 2, 2));

    tDib copy(original);
    EXPECT_EQ(BlockOf(copy), BlockOf(original));
    EXPECT_NE(copy.GetHeader(), original.GetHeader());
    // A copy's rectangles cover its own picture and are not taken from the original's.
    EXPECT_EQ(copy.GetSrcRect(), CRect(0, 0, 5, 3));
    EXPECT_EQ(copy.GetDstRect(), CRect(0, 0, 5, 3));
    *copy.GetPixelPtr(0, 0) = 42;
    EXPECT_EQ(original.GetPixelIndex(0, 0), 0);

    tDib assigned;
    assigned.SetDstRect(CRect(9, 9, 19, 19));
    assigned = original;
    EXPECT_EQ(BlockOf(assigned), BlockOf(original));
    EXPECT_EQ(assigned.GetWidth(), 5);
    EXPECT_EQ(assigned.GetDstRect(), CRect(9, 9, 19, 19));
    // Assignment copies only the block; the target keeps both of its rectangles, including the
    // default 16 x 16 source.
    EXPECT_EQ(assigned.GetSrcRect(), CRect(0, 0, 16, 16));

    const std::vector<BYTE> before = BlockOf(assigned);
    tDib& self = assigned;
    // Self-assignment leaves the block as it was.
    assigned = self;
    EXPECT_EQ(BlockOf(assigned), before);

    tDib empty;
    // CreateBlank(0, 0) fails and leaves no block, so assigning it clears the target's block.
    empty.CreateBlank(0, 0);
    assigned = empty;
    EXPECT_EQ(assigned.GetHeader(), nullptr);
}

TEST(DibImageRect, IsThePictureBounds)
{
    tDib image;
    image.CreateBlank(7, 3);
    CRect r(1, 1, 1, 1);
    // r is overwritten with (0, 0, width, height), whatever it held before.
    image.GetImageRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 7, 3));
}

} // namespace
