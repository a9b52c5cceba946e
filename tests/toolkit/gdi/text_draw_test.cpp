// DrawText: placement (left, centre, right, vertical centre), line breaks and word break, clipping
// to the rectangle and the clip region, transparency and blending, the viewport origin.
#include <gtest/gtest.h>

#include <memory>

#include "tests/fixtures/test_window.h"
#include "tests/toolkit/gdi/text_canvas.h"
#include "toolkit/window/afxwin.h"

using texttest::Arial;
using texttest::Canvas;

namespace {

// A canvas with a 20-pixel Arial selected.
class TextCanvas : public Canvas {
public:
    // The font is created and selected before any Draw, so every DrawText, GetTextExtent and
    // GetTextMetrics on this canvas uses it; the background is passed on so that Ink and Touched
    // compare against the colour actually filled.
    TextCanvas(int width, int height, int fontHeight = -20, COLORREF background = RGB(255, 255, 255))
        : Canvas(width, height, background)
    {
        LOGFONT lf = Arial(fontHeight);
        m_Font.CreateFontIndirect(&lf);
        DC().SelectObject(&m_Font);
    }
    // Deselects the font in the body, before m_Font is destroyed, so the DC in the base class,
    // which outlives m_Font, no longer has it selected.
    ~TextCanvas() { DC().SelectObject(static_cast<CFont*>(nullptr)); }
    // The rectangle is taken by value because DrawText may write to it (as DT_CALCRECT does), and
    // -1 makes it measure up to the terminating NUL; the result is the height of the drawn text.
    int Draw(const char* text, CRect rect, UINT format) { return DC().DrawText(text, -1, &rect, format); }
    int LineHeight()
    {
        TEXTMETRIC tm{};
        DC().GetTextMetrics(&tm);
        // tmHeight is the height of one line cell, the step the tests use to place and count
        // lines.
        return tm.tmHeight;
    }

private:
    CFont m_Font;
};

} // namespace

TEST(DrawTextPlacement, CentreAndRightMoveTheLeftAlignedPictureByTheFreeRoom)
{
    const char* text = "Wrenhollow";
    TextCanvas left(300, 40);
    left.Draw(text, CRect(0, 0, 300, 40), DT_NOPREFIX);
    // The width is measured with the same selected font; the bounds keep some free room on both
    // sides, so a shifted picture is neither clipped nor compared with itself.
    const int width = left.DC().GetTextExtent(text, -1).cx;
    ASSERT_GT(width, 50);
    ASSERT_LT(width, 250);

    TextCanvas centre(300, 40);
    centre.Draw(text, CRect(0, 0, 300, 40), DT_CENTER | DT_NOPREFIX);
    // Integer division: with 139 pixels of free room the expected shift is 69, so DrawText must
    // round the half down the same way.
    EXPECT_TRUE(centre.SameAsShifted(left, (300 - width) / 2, 0));

    TextCanvas right(300, 40);
    right.Draw(text, CRect(0, 0, 300, 40), DT_RIGHT | DT_NOPREFIX);
    EXPECT_TRUE(right.SameAsShifted(left, 300 - width, 0));
}

TEST(DrawTextPlacement, VerticalCentringActsOnlyOnASingleLine)
{
    TextCanvas top(200, 100);
    top.Draw("Quit", CRect(0, 0, 200, 100), DT_NOPREFIX);
    const int line = top.LineHeight();

    TextCanvas single(200, 100);
    const int result = single.Draw("Quit", CRect(0, 0, 200, 100), DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // For a line height of, say, 23, the text moves down (100 - 23) / 2 = 38 and the returned
    // height is 38 + 23 = 61, the bottom of the text measured from the rectangle's top.
    EXPECT_TRUE(single.SameAsShifted(top, 0, (100 - line) / 2));
    EXPECT_EQ(result, (100 - line) / 2 + line);

    // 0x805: centre, vertical centre, no prefix, no single line: the text stays at the top.
    TextCanvas multi(200, 100);
    TextCanvas centred(200, 100);
    multi.Draw("Quit", CRect(0, 0, 200, 100), 0x805);
    centred.Draw("Quit", CRect(0, 0, 200, 100), DT_CENTER | DT_NOPREFIX);
    // Compared with a centred drawing rather than with top, because the format also holds centre;
    // the equal ink tops then show that nothing moved vertically.
    EXPECT_TRUE(multi.SameAs(centred));
    EXPECT_EQ(centred.Ink().top, top.Ink().top);
}

TEST(DrawTextPlacement, ViewportOriginMovesTheText)
{
    TextCanvas plain(200, 80);
    plain.Draw("Origin", CRect(10, 10, 150, 60), DT_CENTER | DT_NOPREFIX);
    TextCanvas moved(200, 80);
    // The origin adds (17, 9) to every logical coordinate; the rectangle shifted to 27..167 still
    // fits the 200-pixel canvas, so nothing falls outside.
    moved.DC().SetViewportOrg(17, 9);
    moved.Draw("Origin", CRect(10, 10, 150, 60), DT_CENTER | DT_NOPREFIX);
    EXPECT_TRUE(moved.SameAsShifted(plain, 17, 9));
}

TEST(DrawTextLines, CrLfLfAndCrEachStartALine)
{
    TextCanvas reference(200, 120);
    reference.Draw("One", CRect(0, 0, 200, 120), DT_CENTER | DT_NOPREFIX);
    const int line = reference.LineHeight();
    // The reference is two separate draws, each centred on its own width, with the second
    // rectangle one line lower: what a two-line DrawText must match.
    reference.Draw("Two", CRect(0, line, 200, 120), DT_CENTER | DT_NOPREFIX);

    for (const char* text : {"One\r\nTwo", "One\nTwo", "One\rTwo"}) {
        TextCanvas canvas(200, 120);
        const int height = canvas.Draw(text, CRect(0, 0, 200, 120), DT_CENTER | DT_NOPREFIX);
        EXPECT_TRUE(canvas.SameAs(reference)) << "text with break " << (text[4] == '\n' ? "LF" : "CR LF or CR");
        // Each break kind counts once: CR LF is one break, not two, so exactly two lines.
        EXPECT_EQ(height, 2 * line);
    }
    // In single-line mode a break does not break.
    TextCanvas single(200, 120);
    single.Draw("One\nTwo", CRect(0, 0, 200, 120), DT_SINGLELINE | DT_NOPREFIX);
    // Everything stays on the first line, so no ink reaches the second.
    EXPECT_LT(single.Ink().bottom, line);
}

TEST(DrawTextLines, WordBreakWrapsBetweenWordsAsIfTheBreaksWereWritten)
{
    TextCanvas measure(10, 10);
    const int fits = measure.DC().GetTextExtent("alpha beta", -1).cx;
    // Three pixels over the width of "alpha beta": that phrase fits, but not with another space
    // and word after it.
    const CRect rect(0, 0, fits + 3, 200);
    struct Case {
        const char* wrapped;
        const char* written;
    };
    // The cases cover a plain wrap, extra spaces at the break (dropped, not carried to the next
    // line), "beta alpha" (the same letters, so the same width, since advances add up), and a
    // written break that word break leaves alone.
    for (const Case& c :
         {Case{"alpha beta gamma", "alpha beta\ngamma"}, Case{"alpha beta   gamma", "alpha beta\ngamma"},
          Case{"alpha beta beta alpha", "alpha beta\nbeta alpha"}, Case{"alpha beta\ngamma", "alpha beta\ngamma"}}) {
        TextCanvas wrapped(fits + 3, 200);
        const int h1 = wrapped.Draw(c.wrapped, rect, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        TextCanvas written(fits + 3, 200);
        const int h2 = written.Draw(c.written, rect, DT_CENTER | DT_NOPREFIX);
        EXPECT_TRUE(wrapped.SameAs(written)) << c.wrapped;
        // Equal heights show the wrapped text has the same number of lines.
        EXPECT_EQ(h1, h2) << c.wrapped;
    }
}

TEST(DrawTextLines, AWordWiderThanTheLineStaysWholeAndIsClipped)
{
    TextCanvas canvas(200, 100);
    const CRect rect(50, 0, 90, 100);
    const int height = canvas.Draw("Unbreakableword next", rect, DT_WORDBREAK | DT_NOPREFIX);
    // Two lines: the long word is not split between letters, and "next" goes on the second line.
    EXPECT_EQ(height, 2 * canvas.LineHeight());
    const CRect ink = canvas.Ink();
    EXPECT_GE(ink.left, rect.left);
    EXPECT_LE(ink.right, rect.right);
    // The long word fills its line to the right edge; "next" has the second line.
    EXPECT_EQ(ink.right, rect.right);
    EXPECT_GT(ink.bottom, canvas.LineHeight());
}

TEST(DrawTextClip, NothingIsDrawnOutsideTheRectangle)
{
    TextCanvas canvas(300, 120);
    const CRect rect(40, 30, 140, 50); // lower than a line and narrower than the text
    // The second line starts below the rectangle's bottom and is clipped away entirely.
    canvas.Draw("A line much wider than its box\nand a second one", rect, DT_CENTER | DT_NOPREFIX);
    const CRect ink = canvas.Ink();
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.left, rect.left);
    EXPECT_GE(ink.top, rect.top);
    EXPECT_LE(ink.right, rect.right);
    EXPECT_LE(ink.bottom, rect.bottom);
    // Cut at both sides: the centred text reaches both edges.
    EXPECT_EQ(ink.left, rect.left);
    EXPECT_EQ(ink.right, rect.right);
}

TEST(DrawTextClip, TheClipRegionLimitsTheTextAndInsideItTheTextIsUnchanged)
{
    TextCanvas full(200, 60);
    full.Draw("Clipped text", CRect(0, 0, 200, 60), DT_NOPREFIX);

    TextCanvas clipped(200, 60);
    clipped.DC().SetViewportOrg(5, 0); // clip regions are in device coordinates: no effect on them
    CRgn band;
    band.CreateRectRgn(0, 8, 200, 16);
    clipped.DC().SelectClipRgn(&band);
    // Shifting the rectangle by -5 cancels the origin of 5, so the text lands on the same device
    // pixels as in full, and only the clip band differs.
    clipped.Draw("Clipped text", CRect(-5, 0, 195, 60), DT_NOPREFIX);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool inside = y >= 8 && y < 16;
            const COLORREF expected = inside ? full.At(x, y) : RGB(255, 255, 255);
            ASSERT_EQ(clipped.At(x, y), expected) << x << "," << y;
        }
    // Guards against the band missing the text, which would let the pixel loop pass with no text
    // at all.
    EXPECT_GT(clipped.InkCount(), 10);
}

TEST(DrawTextColour, TransparentTextBlendsItsEdgesIntoWhatLiesUnder)
{
    const COLORREF under = RGB(0, 200, 40);
    const COLORREF ink = RGB(255, 0, 0);
    TextCanvas canvas(200, 50, -24, under);
    canvas.DC().SetTextColor(ink);
    canvas.DC().SetBkMode(TRANSPARENT);
    canvas.Draw("Smooth", CRect(0, 0, 200, 50), DT_NOPREFIX);
    int full = 0;
    int partial = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = canvas.At(x, y);
            if (c == under)
                continue;
            if (c == ink) {
                ++full;
                continue;
            }
            ++partial;
            // Every mixed pixel lies between the two colours, channel by channel, in one proportion.
            const double t = GetRValue(c) / 255.0;
            EXPECT_NEAR(GetGValue(c), 200 * (1 - t), 2.0);
            EXPECT_NEAR(GetBValue(c), 40 * (1 - t), 2.0);
        }
    EXPECT_GT(full, 50);
    EXPECT_GT(partial, 20);

    // The space inside a letter keeps the colour under it: an "O" has a hole.
    TextCanvas letter(60, 50, -36, under);
    letter.DC().SetTextColor(ink);
    letter.Draw("O", CRect(0, 0, 60, 50), DT_NOPREFIX);
    const CRect box = letter.Ink();
    ASSERT_GT(box.Width(), 15);
    // The width check makes sure a real glyph was drawn before its centre is taken to be the hole.
    EXPECT_EQ(letter.At((box.left + box.right) / 2, (box.top + box.bottom) / 2), under);
}

TEST(DrawTextColour, OpaqueModeFillsTheTextCellsWithTheBackgroundColour)
{
    TextCanvas transparent(200, 50);
    transparent.DC().SetBkMode(TRANSPARENT);
    transparent.Draw("ii", CRect(0, 0, 200, 50), DT_NOPREFIX);
    TextCanvas opaque(200, 50);
    opaque.DC().SetBkMode(OPAQUE);
    opaque.DC().SetBkColor(RGB(10, 20, 30));
    opaque.Draw("ii", CRect(0, 0, 200, 50), DT_NOPREFIX);
    const CSize extent = opaque.DC().GetTextExtent("ii", 2);
    // Opaque mode fills the text cell from the rectangle's corner to the extent: the pixel just
    // inside that corner has the fill colour, the pixels just past it keep the canvas white.
    EXPECT_EQ(opaque.At(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(opaque.At(extent.cx - 1, extent.cy - 1), RGB(10, 20, 30));
    EXPECT_EQ(opaque.At(extent.cx, 0), RGB(255, 255, 255));
    EXPECT_EQ(opaque.At(0, extent.cy), RGB(255, 255, 255));
    // The transparent drawing shows that (0, 0) is not covered by the glyphs, so the colour there
    // in the opaque drawing comes from the fill.
    EXPECT_EQ(transparent.At(0, 0), RGB(255, 255, 255));
}

TEST(DrawTextPrefix, AmpersandsAreShownUnderNoPrefixAndResolvedOtherwise)
{
    TextCanvas shown(200, 40);
    shown.Draw("R&D", CRect(0, 0, 200, 40), DT_NOPREFIX);
    TextCanvas doubled(200, 40);
    // Format 0 turns prefix handling on, where "&&" draws one literal ampersand.
    doubled.Draw("R&&D", CRect(0, 0, 200, 40), 0);
    EXPECT_TRUE(shown.SameAs(doubled));
    TextCanvas plain(200, 40);
    plain.Draw("RD", CRect(0, 0, 200, 40), DT_NOPREFIX);
    TextCanvas mnemonic(200, 40);
    mnemonic.Draw("R&D", CRect(0, 0, 200, 40), 0);
    EXPECT_FALSE(shown.SameAs(plain));
    // The mnemonic draws "RD" and underlines the D: more ink than "RD", and everything of "RD" kept.
    EXPECT_GT(mnemonic.InkCount(), plain.InkCount());
    // The same left edge shows that the R stays where it was; the extra ink is the underline.
    EXPECT_EQ(mnemonic.Ink().left, plain.Ink().left);
}

TEST(DrawTextExtent, AdvancesAddUpAndCalcRectMeasuresWithoutDrawing)
{
    TextCanvas canvas(300, 100);
    const CSize a = canvas.DC().GetTextExtent("Moon", -1);
    const CSize b = canvas.DC().GetTextExtent("weir", -1);
    const CSize ab = canvas.DC().GetTextExtent("Moonweir", -1);
    // Extents add up with no adjustment between the two words.
    EXPECT_EQ(ab.cx, a.cx + b.cx);
    EXPECT_EQ(ab.cy, canvas.LineHeight());
    CRect rect(10, 10, 300, 100);
    const int height = canvas.DC().DrawText("Moonweir\nMoon", -1, &rect, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(height, 2 * canvas.LineHeight());
    // With DT_CALCRECT the rectangle shrinks to the widest line ("Moonweir") and grows to two
    // lines, while nothing is drawn.
    EXPECT_EQ(rect, CRect(10, 10, 10 + ab.cx, 10 + 2 * canvas.LineHeight()));
    EXPECT_EQ(canvas.InkCount(), 0);
}

TEST(DrawTextDefaults, WithoutASelectedFontTheDefaultFontDraws)
{
    // A plain Canvas: no font is selected, so the DC's default font is used.
    Canvas canvas(200, 40);
    CRect rect(0, 0, 200, 40);
    const int height = canvas.DC().DrawText("Default", -1, &rect, DT_NOPREFIX);
    TEXTMETRIC tm{};
    ASSERT_TRUE(canvas.DC().GetTextMetrics(&tm));
    EXPECT_EQ(height, tm.tmHeight);
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_GT(canvas.InkCount(), 20);
    EXPECT_LE(canvas.Ink().bottom, 16);
}

TEST(DrawTextWindow, TextReachesTheWindowAndStaysInsideTheDcClip)
{
    fixtures::TestWindow window(160, 100);
    // The drawing below is scoped, so the client DC and the font are released before any pixel is
    // read back.
    window.Pump();
    {
        CClientDC dc(window.Frame());
        dc.FillSolidRect(0, 0, 160, 100, RGB(255, 255, 255));
        CRgn clip;
        clip.CreateRectRgn(0, 0, 80, 100);
        dc.SelectClipRgn(&clip);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 255));
        LOGFONT lf = Arial(-30, FW_BOLD);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&font);
        CRect rect(0, 20, 160, 80);
        dc.DrawText("WWWWWW", -1, &rect, DT_CENTER | DT_NOPREFIX);
        // The old font is put back before the local font is destroyed at the end of the scope.
        dc.SelectObject(old);
    }
    int blueLeft = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x) {
            const COLORREF c = window.PixelAt(x, y);
            // The clip keeps the right half white, and the rectangle's top keeps the rows above 20
            // white; six bold Ws at 30 pixels, centred, reach both halves.
            if (x >= 80 || y < 20)
                ASSERT_EQ(c, RGB(255, 255, 255)) << x << "," << y;
            else if (c == RGB(0, 0, 255))
                ++blueLeft;
        }
    // Only exactly blue pixels are counted, so the blended edges of the glyphs do not count
    // towards the 100.
    EXPECT_GT(blueLeft, 100);
}
