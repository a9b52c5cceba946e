// Large text: glyphs rendered part by part draw the pixels of whole ones; a huge font draws
// only inside its clip, at a size capped beyond any screen; the shared glyph cache keeps to its
// budget in bytes, dropping the least recently used glyphs first.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include "tests/toolkit/gdi/text_canvas.h"
#include "toolkit/gdi/font_engine.h"
#include "toolkit/gdi/glyph_cache.h"

using texttest::Arial;
using texttest::Canvas;
using toolkit::gdi::GlyphCache;
using toolkit::gdi::GlyphCoverage;
using toolkit::gdi::SharedGlyphCache;

namespace {

constexpr UINT kTitleFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// Every glyph is rendered part by part for as long as the object lives.
class PartByPart {
public:
    PartByPart() { toolkit::gdi::SetLargestCachedGlyph(0); }
    ~PartByPart() { toolkit::gdi::SetLargestCachedGlyph(toolkit::gdi::kLargestCachedGlyph); }
    PartByPart(const PartByPart&) = delete;
    PartByPart& operator=(const PartByPart&) = delete;
};

void Draw(Canvas& canvas, CFont& font, const char* text, CRect rect, UINT format)
{
    canvas.DC().SelectObject(&font);
    canvas.DC().DrawText(text, -1, &rect, format);
    canvas.DC().SelectObject(static_cast<CFont*>(nullptr));
}

std::shared_ptr<const GlyphCoverage> CoverageOfBytes(int bytes)
{
    auto coverage = std::make_shared<GlyphCoverage>();
    coverage->width = bytes;
    coverage->rows = 1;
    coverage->bytes.assign(static_cast<std::size_t>(bytes), 7);
    return coverage;
}

} // namespace

TEST(LargeGlyphs, GlyphsRenderedPartByPartMatchWholeOnes)
{
    // Whole glyphs (the cached way, as every text size is drawn) against glyphs rendered for the
    // visible part only (the way of glyphs too large to cache). With the glyph wholly visible the
    // pixels are the same; cut by tiles of a clip, the rasterizer's rounding at the cuts may move a
    // pixel's coverage by a few levels, never more, and never places ink elsewhere.
    struct Case {
        int height;
        int weight;
        int tile;
    };
    for (const Case c : {Case{-24, FW_NORMAL, 5}, Case{-43, FW_BOLD, 9}, Case{-170, FW_NORMAL, 37}}) {
        SCOPED_TRACE(c.height);
        LOGFONT lf = Arial(c.height, c.weight);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        const CRect rect(0, 0, 5 * -c.height, 2 * -c.height);
        const char* text = "Mg&jW\xC3\xA9";
        Canvas whole(rect.Width(), rect.Height());
        Draw(whole, font, text, rect, kTitleFormat);
        ASSERT_GT(whole.InkCount(), 50);

        PartByPart partByPart;
        Canvas oneGo(rect.Width(), rect.Height());
        Draw(oneGo, font, text, rect, kTitleFormat);
        EXPECT_TRUE(oneGo.SameAs(whole));

        Canvas tiled(rect.Width(), rect.Height());
        for (int top = 0; top < rect.Height(); top += c.tile)
            for (int left = 0; left < rect.Width(); left += c.tile + 3) {
                CRgn tile;
                tile.CreateRectRgn(left, top, left + c.tile + 3, top + c.tile);
                tiled.DC().SelectClipRgn(&tile);
                Draw(tiled, font, text, rect, kTitleFormat);
            }
        int differing = 0;
        int largest = 0;
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x) {
                const int difference =
                    std::abs(static_cast<int>(GetRValue(tiled.At(x, y))) - static_cast<int>(GetRValue(whole.At(x, y))));
                differing += difference != 0 ? 1 : 0;
                largest = std::max(largest, difference);
            }
        EXPECT_LE(largest, 16);
        EXPECT_LT(differing, whole.InkCount() / 50);
    }
}

TEST(LargeGlyphs, AHugeFontDrawsOnlyInsideItsClipAndKeepsTheCacheInItsBudget)
{
    // The heights TitleFontSize 20000 and -20000 give at 96 dpi, and the extremes of a LONG. Centred
    // in the title's rectangle, an "I" that large covers it with its stem: every pixel of the
    // rectangle is ink, none outside.
    for (const LONG height : std::initializer_list<LONG>{-26667, 26667, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(height);
        LOGFONT lf = Arial(height);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        Canvas canvas(640, 120);
        const CRect rect(14, 8, 625, 83);
        Draw(canvas, font, "I", rect, kTitleFormat);
        EXPECT_EQ(canvas.Ink(), rect);
        EXPECT_EQ(canvas.At(rect.left, rect.top), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(rect.right - 1, rect.bottom - 1), RGB(0, 0, 0));
        EXPECT_EQ(canvas.InkCount(), rect.Width() * rect.Height());

        Canvas title(640, 120);
        Draw(title, font, "Moonweir", rect, kTitleFormat);
        const CRect ink = title.Ink();
        if (!ink.IsRectEmpty()) {
            EXPECT_GE(ink.left, rect.left);
            EXPECT_GE(ink.top, rect.top);
            EXPECT_LE(ink.right, rect.right);
            EXPECT_LE(ink.bottom, rect.bottom);
        }
        EXPECT_LE(SharedGlyphCache().Bytes(), SharedGlyphCache().Budget());
    }
}

TEST(LargeGlyphs, HeightsBeyondAnyScreenAreCapped)
{
    auto cellOf = [](LONG height) {
        LOGFONT lf = Arial(height);
        CFont font;
        EXPECT_TRUE(font.CreateFontIndirect(&lf));
        Canvas canvas(4, 4);
        canvas.DC().SelectObject(&font);
        TEXTMETRIC tm{};
        EXPECT_TRUE(canvas.DC().GetTextMetrics(&tm));
        canvas.DC().SelectObject(static_cast<CFont*>(nullptr));
        return tm.tmHeight;
    };
    const int largest = toolkit::gdi::kLargestPixelHeight;
    EXPECT_EQ(cellOf(largest), largest);
    EXPECT_EQ(cellOf(largest + 1), largest);
    EXPECT_EQ(cellOf(INT_MAX), largest);
    EXPECT_EQ(cellOf(-26667), cellOf(-largest));
    EXPECT_EQ(cellOf(INT_MIN), cellOf(-largest));
    EXPECT_GT(cellOf(-largest), largest); // a character height's cell is taller than the em
    EXPECT_EQ(cellOf(1000), 1000) << "sizes below the cap are kept";
}

TEST(LargeGlyphs, TextOfManyLargeSizesKeepsTheSharedCacheInItsBudget)
{
    for (int height = 100; height <= 460; height += 6) {
        LOGFONT lf = Arial(-height);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        Canvas canvas(3 * height, height + height / 2);
        Draw(canvas, font, "MWQ", CRect(0, 0, 3 * height, height + height / 2), kTitleFormat);
        ASSERT_LE(SharedGlyphCache().Bytes(), SharedGlyphCache().Budget()) << height;
    }
    EXPECT_GT(SharedGlyphCache().Bytes(), SharedGlyphCache().Budget() / 2) << "the cache is used to its budget";
}

TEST(GlyphCacheBudget, TheLeastRecentlyUsedGoFirstAndNothingPassesTheBudget)
{
    const std::size_t one = CoverageOfBytes(300)->bytes.size() + sizeof(GlyphCoverage);
    GlyphCache cache(3 * one);
    const int fontA = 0, fontB = 0;
    cache.Add(&fontA, 'a', CoverageOfBytes(300));
    cache.Add(&fontA, 'b', CoverageOfBytes(300));
    cache.Add(&fontB, 'a', CoverageOfBytes(300));
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.Bytes(), 3 * one);
    ASSERT_NE(cache.Find(&fontA, 'a'), nullptr); // now the most recently used
    cache.Add(&fontB, 'z', CoverageOfBytes(300));
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_LE(cache.Bytes(), cache.Budget());
    EXPECT_EQ(cache.Find(&fontA, 'b'), nullptr) << "the least recently used went first";
    EXPECT_NE(cache.Find(&fontA, 'a'), nullptr);
    EXPECT_NE(cache.Find(&fontB, 'a'), nullptr);
    EXPECT_NE(cache.Find(&fontB, 'z'), nullptr);

    // A map larger than the whole budget is not kept, and what was kept stays.
    cache.Add(&fontA, 'q', CoverageOfBytes(static_cast<int>(4 * one)));
    EXPECT_EQ(cache.Find(&fontA, 'q'), nullptr);
    EXPECT_EQ(cache.Count(), 3u);

    // Adding a character again replaces it; forgetting a font drops its maps only.
    cache.Add(&fontB, 'a', CoverageOfBytes(100));
    EXPECT_EQ(cache.Find(&fontB, 'a')->bytes.size(), 100u);
    cache.Forget(&fontB);
    EXPECT_EQ(cache.Find(&fontB, 'a'), nullptr);
    EXPECT_EQ(cache.Find(&fontB, 'z'), nullptr);
    EXPECT_NE(cache.Find(&fontA, 'a'), nullptr);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), one);
}
