// Fonts: the face fontconfig resolves, the sizes and metrics a description gives, cp1252 glyphs.
#include <gtest/gtest.h>

#include "tests/toolkit/gdi/text_canvas.h"
#include "toolkit/gdi/font_engine.h"

using texttest::Arial;
using texttest::Canvas;

namespace {

TEXTMETRIC MetricsOf(const LOGFONT& lf)
{
    CFont font;
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
    Canvas canvas(10, 10);
    canvas.DC().SelectObject(&font);
    TEXTMETRIC tm{};
    EXPECT_TRUE(canvas.DC().GetTextMetrics(&tm));
    canvas.DC().SelectObject(static_cast<CFont*>(nullptr));
    return tm;
}

} // namespace

TEST(FontFace, ArialResolvesToLiberationSansAndBoldToItsBoldFace)
{
    CFont regular;
    ASSERT_TRUE(regular.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    CFont bold;
    ASSERT_TRUE(bold.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 2, 1, 0, 0, "Arial"));
    EXPECT_NE(regular.GetInstance()->FilePath().find("LiberationSans-Regular"), std::string::npos)
        << regular.GetInstance()->FilePath();
    EXPECT_NE(bold.GetInstance()->FilePath().find("LiberationSans-Bold"), std::string::npos)
        << bold.GetInstance()->FilePath();
}

TEST(FontFace, CreateTwiceFailsAndDeleteAllowsANewFont)
{
    const LOGFONT lf = Arial(-12);
    CFont font;
    EXPECT_FALSE(font.HasFont());
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
    EXPECT_FALSE(font.CreateFontIndirect(&lf));
    LOGFONT back{};
    EXPECT_EQ(font.GetLogFont(&back), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(back.lfHeight, -12);
    EXPECT_STREQ(back.lfFaceName, "Arial");
    EXPECT_TRUE(font.DeleteObject());
    EXPECT_FALSE(font.DeleteObject());
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
}

// Arial's OS/2 values (and Liberation Sans's, which keeps them): 2048 units per em, usWinAscent
// 1854, usWinDescent 434. A negative height is the em; a positive one the whole cell.
struct MetricsCase {
    int height;
    int weight;
    LONG cell;
    LONG ascent;
    LONG descent;
};

class FontMetricsTable : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(FontMetricsTable, AscentAndDescentComeFromTheWindowsValues)
{
    const MetricsCase& c = GetParam();
    const TEXTMETRIC tm = MetricsOf(Arial(c.height, c.weight));
    EXPECT_EQ(tm.tmHeight, c.cell);
    EXPECT_EQ(tm.tmAscent, c.ascent);
    EXPECT_EQ(tm.tmDescent, c.descent);
    EXPECT_EQ(tm.tmWeight, c.weight == 0 ? FW_NORMAL : c.weight);
}

INSTANTIATE_TEST_SUITE_P(Heights, FontMetricsTable,
                         ::testing::Values(MetricsCase{-32, FW_NORMAL, 36, 29, 7}, // 24 pt at 96 dpi: the title
                                           MetricsCase{-23, FW_NORMAL, 26, 21, 5}, // 17 pt: the info pane
                                           MetricsCase{-16, FW_NORMAL, 18, 14, 4},
                                           MetricsCase{43, FW_BOLD, 43, 35, 8}, // the list's rows
                                           MetricsCase{20, FW_NORMAL, 20, 16, 4},
                                           MetricsCase{0, 0, 16, 13, 3})); // the default

TEST(FontSize, TwentyFourPointsAt96DpiGiveCapitalsOfTheRightHeight)
{
    Canvas canvas(120, 60);
    const int height = -MulDiv(24, canvas.DC().GetDeviceCaps(LOGPIXELSY), 72);
    ASSERT_EQ(height, -32);
    LOGFONT lf = Arial(height);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    canvas.DC().SelectObject(&font);
    CRect rect(0, 0, 120, 60);
    canvas.DC().DrawText("H", -1, &rect, DT_NOPREFIX);
    const CRect ink = canvas.Ink();
    // Cap height 1409 units of 2048: 22 pixels at a 32-pixel em; the letter stands on the
    // baseline, which is the ascent (29) below the top.
    EXPECT_NEAR(ink.Height(), 22, 1);
    EXPECT_NEAR(ink.bottom, 29, 1);
    // The stems of an H are about 9% of the em apart from the sides: the ink is narrower than the
    // advance but of the same order.
    const CSize extent = canvas.DC().GetTextExtent("H", 1);
    EXPECT_EQ(extent.cy, 36);
    EXPECT_GT(ink.Width(), extent.cx / 2);
    EXPECT_LE(ink.Width(), extent.cx);
    canvas.DC().SelectObject(static_cast<CFont*>(nullptr));
}

TEST(FontSize, ACellHeightFontFillsItsCell)
{
    // "Ég" spans from above the capitals to below the baseline: nearly the whole 43-pixel cell.
    Canvas canvas(200, 60);
    LOGFONT lf = Arial(43, FW_BOLD);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    canvas.DC().SelectObject(&font);
    CRect rect(0, 0, 200, 60);
    canvas.DC().DrawText("\xC3\x89g", -1, &rect, DT_NOPREFIX);
    const CRect ink = canvas.Ink();
    EXPECT_GE(ink.top, 0);
    EXPECT_LE(ink.bottom, 43);
    EXPECT_GE(ink.Height(), 36);
    canvas.DC().SelectObject(static_cast<CFont*>(nullptr));
}

TEST(FontSize, BoldPutsMoreInkThanNormal)
{
    auto inkOf = [](int weight) {
        Canvas canvas(300, 40);
        LOGFONT lf = Arial(-24, weight);
        CFont font;
        font.CreateFontIndirect(&lf);
        canvas.DC().SelectObject(&font);
        CRect rect(0, 0, 300, 40);
        canvas.DC().DrawText("Moonweir", -1, &rect, DT_NOPREFIX);
        canvas.DC().SelectObject(static_cast<CFont*>(nullptr));
        return canvas.InkCount();
    };
    EXPECT_GT(inkOf(FW_BOLD), inkOf(FW_NORMAL) * 5 / 4);
}

TEST(FontAnsi, BytesOf0x80To0x9FMapThroughCodePage1252)
{
    EXPECT_EQ(toolkit::gdi::UnicodeFromAnsi(0x80), U'\u20AC');
    EXPECT_EQ(toolkit::gdi::UnicodeFromAnsi(0x85), U'\u2026');
    EXPECT_EQ(toolkit::gdi::UnicodeFromAnsi(0x92), U'\u2019');
    EXPECT_EQ(toolkit::gdi::UnicodeFromAnsi(0x9F), U'\u0178');
    EXPECT_EQ(toolkit::gdi::UnicodeFromAnsi(0x81), U'\u0081'); // undefined: kept
    EXPECT_EQ(toolkit::gdi::UnicodeFromAnsi(0xE9), U'\u00E9');
    EXPECT_EQ(toolkit::gdi::UnicodeFromAnsi('A'), U'A');
}

TEST(FontAnsi, TheEuroByteDrawsTheEuroSignNotTheMissingGlyphBox)
{
    auto draw = [](const char* text) {
        auto canvas = std::make_unique<Canvas>(60, 40);
        LOGFONT lf = Arial(-24);
        CFont font;
        font.CreateFontIndirect(&lf);
        canvas->DC().SelectObject(&font);
        CRect rect(0, 0, 60, 40);
        canvas->DC().DrawText(text, -1, &rect, DT_NOPREFIX);
        canvas->DC().SelectObject(static_cast<CFont*>(nullptr));
        return canvas;
    };
    const auto euro = draw("\xE2\x82\xAC");
    const auto undefined = draw("\xC2\x81");
    const auto currency = draw("\xC2\xA4");
    EXPECT_GT(euro->InkCount(), 20);
    EXPECT_FALSE(euro->SameAs(*undefined));
    EXPECT_FALSE(euro->SameAs(*currency));
}
