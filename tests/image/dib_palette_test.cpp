// tDibPal: entries and flags made from pictures, the update that keeps the handle, and the
// identity palette on this true-colour display.
#include <gtest/gtest.h>

#include <vector>

#include "image/tDib.h"
#include "image/tDibPal.h"
#include "tests/image/image_test_util.h"

using fixtures::DiagCapture;
using fixtures::TraceLine;
using image_test::LoadPicture;

namespace {

// The vector is sized from GetEntryCount, and all entries are read into it at once.
std::vector<PALETTEENTRY> EntriesOf(const CPalette& palette)
{
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(palette.GetEntryCount()));
    palette.GetPaletteEntries(0, static_cast<UINT>(entries.size()), entries.data());
    return entries;
}

// Compares all four fields, flags included, since PALETTEENTRY has no equality operator.
bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

// A picture of 16 colours (biClrUsed 16).
void SixteenColours(tDib& image)
{
    std::vector<fixtures::BmpColor> colours = fixtures::DistinctPalette(16);
    colours[2].reserved = 0x99; // not taken into the palette
    // A 4 x 4 picture whose every pixel is index 1; only the colour table matters to these tests.
    ASSERT_TRUE(LoadPicture(image, fixtures::Bmp8(4, 4, colours, std::vector<std::uint8_t>(16, 1))));
    ASSERT_EQ(image.GetColorCount(), 16);
}

// The default grey ramp gives 256 entries, entry i being grey i, each flagged PC_NOCOLLAPSE.
TEST(DibPalette, BuildFromTheGreyRampGivesTwoHundredFiftySixGreys)
{
    tDib image;
    tDibPal palette;
    ASSERT_TRUE(palette.BuildFrom(&image));
    const std::vector<PALETTEENTRY> entries = EntriesOf(palette);
    ASSERT_EQ(entries.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        const BYTE v = static_cast<BYTE>(i);
        ASSERT_TRUE(Same(entries[i], PALETTEENTRY{v, v, v, PC_NOCOLLAPSE})) << i;
    }
}

TEST(DibPalette, BuildFromSixteenColoursGivesSixteenEntries)
{
    tDib image;
    SixteenColours(image);
    tDibPal palette;
    ASSERT_TRUE(palette.BuildFrom(&image));
    const std::vector<PALETTEENTRY> entries = EntriesOf(palette);
    ASSERT_EQ(entries.size(), 16u);
    // Entries follow the table in order with PC_NOCOLLAPSE as the flag, so slot 2's reserved 0x99
    // never reaches them.
    const RGBQUAD* table = image.GetColorTable();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(Same(entries[i], PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, PC_NOCOLLAPSE}))
            << i;
}

TEST(DibPalette, WithoutColourTableNothingIsMade)
{
    tDib image;
    // A bit count of 24 makes the colour count 0. BuildFrom then refuses, traces once and leaves
    // the handle null; a null image gives the same trace.
    image.GetHeader()->bmiHeader.biBitCount = 24; // colour count 0
    ASSERT_EQ(image.GetColorCount(), 0);
    tDibPal palette;
    DiagCapture diag;
    EXPECT_FALSE(palette.BuildFrom(&image));
    EXPECT_EQ(palette.GetSafeHandle(), nullptr);
    EXPECT_FALSE(palette.BuildFrom(nullptr));
    EXPECT_EQ(diag.Events(), (std::vector{TraceLine("No color table"), TraceLine("No color table")}));
}

TEST(DibPalette, BuildFromIsOnceOnly)
{
    tDib image;
    tDibPal palette;
    ASSERT_TRUE(palette.BuildFrom(&image));
    const HPALETTE handle = palette.GetSafeHandle();
    tDib other;
    SixteenColours(other);
    // A palette already built refuses a second BuildFrom and keeps its handle and its 256 entries.
    EXPECT_FALSE(palette.BuildFrom(&other));
    EXPECT_EQ(palette.GetSafeHandle(), handle);
    EXPECT_EQ(palette.GetEntryCount(), 256);
}

TEST(DibPalette, UpdateFromChangesOnlyTheFirstEntriesAndKeepsTheHandle)
{
    tDib grey;
    tDibPal palette;
    ASSERT_TRUE(palette.BuildFrom(&grey));
    const HPALETTE handle = palette.GetSafeHandle();
    tDib image;
    SixteenColours(image);
    // UpdateFrom returns how many entries it set. It writes them into the existing palette, so the
    // handle stays and entries 16 to 255 keep their grey.
    EXPECT_EQ(palette.UpdateFrom(&image), 16);
    EXPECT_EQ(palette.GetSafeHandle(), handle);
    const std::vector<PALETTEENTRY> entries = EntriesOf(palette);
    ASSERT_EQ(entries.size(), 256u);
    const RGBQUAD* table = image.GetColorTable();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(Same(entries[i], PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, PC_NOCOLLAPSE}))
            << i;
    for (int i = 16; i < 256; ++i) {
        const BYTE v = static_cast<BYTE>(i);
        ASSERT_TRUE(Same(entries[i], PALETTEENTRY{v, v, v, PC_NOCOLLAPSE})) << i;
    }
}

TEST(DibPalette, UpdateFromMoreColoursThanEntriesSetsThoseThatFit)
{
    tDib small;
    SixteenColours(small);
    tDibPal palette;
    ASSERT_TRUE(palette.BuildFrom(&small));
    tDib grey;
    // The palette has 16 entries and the grey image 256 colours. Only the 16 that fit are set,
    // each to grey i, and the palette does not grow.
    EXPECT_EQ(palette.UpdateFrom(&grey), 16);
    const std::vector<PALETTEENTRY> entries = EntriesOf(palette);
    ASSERT_EQ(entries.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const BYTE v = static_cast<BYTE>(i);
        EXPECT_TRUE(Same(entries[i], PALETTEENTRY{v, v, v, PC_NOCOLLAPSE})) << i;
    }
}

TEST(DibPalette, UpdateFromFailuresChangeNothing)
{
    tDib grey;
    tDibPal palette;
    ASSERT_TRUE(palette.BuildFrom(&grey));
    const std::vector<PALETTEENTRY> before = EntriesOf(palette);
    tDib noColours;
    // A bit count of 16 leaves no colour table; UpdateFrom must return 0 after one trace and leave
    // every entry as it was.
    noColours.GetHeader()->bmiHeader.biBitCount = 16;
    {
        DiagCapture diag;
        EXPECT_EQ(palette.UpdateFrom(&noColours), 0);
        EXPECT_EQ(diag.Events(), std::vector{TraceLine("No color table")});
    }
    const std::vector<PALETTEENTRY> after = EntriesOf(palette);
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_TRUE(Same(before[i], after[i])) << i;
    // A palette that was never built has no entries to set.
    tDibPal unbuilt;
    EXPECT_EQ(unbuilt.UpdateFrom(&grey), 0);
}

TEST(DibPalette, MakeIdentityOnATrueColourDisplayChangesNothing)
{
    tDib image;
    SixteenColours(image);
    tDibPal palette;
    ASSERT_TRUE(palette.BuildFrom(&image));
    const std::vector<PALETTEENTRY> before = EntriesOf(palette);
    DiagCapture diag;
    // The test display is not palettized, so MakeIdentity must fail with a trace and leave the
    // entries alone.
    EXPECT_FALSE(palette.MakeIdentity());
    EXPECT_EQ(diag.Events(), std::vector{TraceLine("Not a palettized device")});
    const std::vector<PALETTEENTRY> after = EntriesOf(palette);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(Same(before[i], after[i])) << i;
}

TEST(DibPalette, IdentityFlagsLeaveTheStaticColoursAtBothEnds)
{
    struct Case {
        int size, statics;
        int firstPicture, endPicture; // entries flagged PC_NOCOLLAPSE: [firstPicture, endPicture)
    };
    // The statics are split between both ends, half each. With 256 entries and 20 statics, 10 stay
    // at each end and [10, 246) is flagged. An odd 21 still leaves only 10 at each end. When the
    // statics fill the palette, as 20 of 20, nothing is flagged.
    for (const Case& c : {Case{256, 20, 10, 246}, Case{256, 0, 0, 256}, Case{256, 21, 10, 246}, Case{16, 4, 2, 14},
                          Case{20, 20, 10, 10}}) {
        std::vector<PALETTEENTRY> entries(static_cast<size_t>(c.size), PALETTEENTRY{1, 2, 3, 0xFF});
        // Every entry starts with flags 0xFF, so entries outside the picture range must come out
        // cleared to 0 while their colours stay.
        SetIdentityFlags(entries.data(), c.size, c.statics);
        for (int i = 0; i < c.size; ++i) {
            const BYTE expected = (i >= c.firstPicture && i < c.endPicture) ? PC_NOCOLLAPSE : 0;
            EXPECT_EQ(entries[i].peFlags, expected) << c.size << "/" << c.statics << " entry " << i;
            EXPECT_EQ(entries[i].peRed, 1);
        }
    }
}

} // namespace
