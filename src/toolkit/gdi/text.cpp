// CDC text: DrawText, GetTextExtent, GetTextMetrics, of UTF-8 text. Glyphs are anti-aliased coverage
// maps blended in the text colour, on the viewport origin, clipped to the rectangle and to the DC's
// clip.
#include <algorithm>
#include <cstring>

#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/font_engine.h"
#include "toolkit/gdi/shaped_line.h"
#include "toolkit/gdi/text_layout.h"

using toolkit::gdi::CoverageView;
using toolkit::gdi::FontInstance;
using toolkit::gdi::GlyphBox;
using toolkit::gdi::Pixel;
using toolkit::gdi::PlacedGlyph;
using toolkit::gdi::Region;
using toolkit::gdi::Surface;
using toolkit::gdi::TextLine;

namespace {

// The font a DC draws with when none (or a deleted one) is selected.
FontInstance* DefaultFont()
{
    // Created on the first call and kept for the program's life; while it holds no font, each call
    // tries to create it again.
    static CFont font;
    if (!font.HasFont())
        font.CreateFont(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    return font.GetInstance();
}

FontInstance* FontOf(const CFont* font)
{
    // A deleted font leaves its CFont without an instance, so the DC falls back to the default
    // face.
    if (font && font->GetInstance())
        return font->GetInstance();
    return DefaultFont();
}

inline Pixel Blend(Pixel under, Pixel color, unsigned coverage)
{
    // A rounded integer mix of the two colours by coverage out of 255: red 255 over black at
    // coverage 128 gives (255 × 128 + 127) / 255 = 128.
    const unsigned rest = 255 - coverage;
    const unsigned r = (((color >> 16) & 0xFF) * coverage + ((under >> 16) & 0xFF) * rest + 127) / 255;
    const unsigned g = (((color >> 8) & 0xFF) * coverage + ((under >> 8) & 0xFF) * rest + 127) / 255;
    const unsigned b = ((color & 0xFF) * coverage + (under & 0xFF) * rest + 127) / 255;
    return (r << 16) | (g << 8) | b;
}

// Draws one glyph with its pen at (x, baseline), target coordinates, inside `clip`. Only the part of
// the glyph inside the clip is asked for: a glyph wholly outside it is not rendered at all.
void BlitGlyph(Surface& surface, FontInstance& font, std::uint32_t code, int x, int baseline, Pixel color,
               const CRect& clip, std::vector<std::uint8_t>& scratch)
{
    const GlyphBox& glyph = font.BoxOf(code);
    // Glyphs without ink, such as a space, have an empty box and draw nothing.
    if (glyph.width <= 0 || glyph.rows <= 0)
        return;
    const CRect box(x + glyph.left, baseline - glyph.top, x + glyph.left + glyph.width,
                    baseline - glyph.top + glyph.rows);
    CRect part;
    if (!part.IntersectRect(box, clip))
        return;
    CoverageView coverage;
    // The part is passed relative to the glyph's own box: a glyph at box.left 10 clipped from x 14
    // asks for its columns from 4 on.
    if (!font.CoverageOf(code,
                         CRect(part.left - box.left, part.top - box.top, part.right - box.left, part.bottom - box.top),
                         scratch, coverage))
        return;
    for (int y = part.top; y < part.bottom; ++y) {
        const std::uint8_t* cover = coverage.data + static_cast<size_t>(y - part.top) * coverage.pitch;
        Pixel* row = surface.Row(y);
        for (int px = part.left; px < part.right; ++px) {
            const unsigned a = cover[px - part.left];
            if (a == 0)
                continue;
            // Full coverage takes the text colour as it is, skipping the blend.
            row[px] = a == 255 ? color : Blend(row[px], color, a);
        }
    }
}

} // namespace

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return DrawText(text, text.GetLength(), rect, format);
}

int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format)
{
    if (!text || !rect)
        return 0;
    // A negative count means the text runs to its terminating NUL.
    const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    // The lock is held through layout and through every glyph drawn, since both go through the
    // font instances.
    std::lock_guard<std::mutex> guard(FontInstance::Lock());
    FontInstance* font = FontOf(m_pFont);
    if (!font)
        return 0;
    const int lineHeight = font->Metrics().Height();
    const CRect bounds = *rect;
    const std::vector<TextLine> lines = toolkit::gdi::LayoutText(*font, text, length, bounds.Width(), format);
    // Every line takes one full line height: three lines of a 16-pixel font give 48.
    const int textHeight = lineHeight * static_cast<int>(lines.size());

    int top = bounds.top;
    // Vertical placement applies to single-line text only. With a rectangle 20 high and text 16
    // high, DT_VCENTER starts the text 2 pixels down.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = bounds.top + (bounds.Height() - textHeight) / 2;
        else if (format & DT_BOTTOM)
            top = bounds.bottom - textHeight;
    }
    // The height from the rectangle's top to the text's end: DT_BOTTOM in a 40-high rectangle with
    // 16-high text gives 24 + 16 = 40.
    const int result = (top - bounds.top) + textHeight;

    // Measuring only: the rectangle takes the widest line and the lines' total height, and the
    // return value leaves out any vertical alignment.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, line.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }
    // Without a target surface or any lines, the text is measured but nothing is drawn.
    if (!m_Target || lines.empty())
        return result;

    Region clip = EffectiveClip();
    // DT_NOCLIP lifts only the rectangle's limit; the DC's own clip still applies.
    if (!(format & DT_NOCLIP))
        clip.Intersect(LogicalToTarget(bounds));
    if (clip.IsEmpty())
        return result;
    const CRect clipBounds = clip.Bounds();
    const Pixel color = ResolveColor(m_TextColor);
    // Adding this origin turns logical coordinates into coordinates on the target surface.
    const CPoint origin(m_ViewportOrg.x + m_TargetOffset.x, m_ViewportOrg.y + m_TargetOffset.y);
    const int ascent = font->Metrics().ascent;
    std::vector<std::uint8_t> scratch; // the parts of glyphs too large to cache
    CRect changed;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        const int y = top + lineHeight * static_cast<int>(i);
        // Lines run downwards, so the first line that starts below the clip ends the loop, while
        // lines wholly above it are skipped.
        if (y + origin.y >= clipBounds.bottom)
            break;
        if (y + lineHeight + origin.y <= clipBounds.top)
            continue;
        int x = bounds.left;
        if (format & DT_CENTER)
            x = bounds.left + (bounds.Width() - line.width) / 2;
        else if (format & DT_RIGHT)
            x = bounds.right - line.width;
        CRect lineBox(x, y, x + line.width, y + lineHeight);
        lineBox.OffsetRect(origin);

        // An opaque background covers just this line's box, clipped to each clip rectangle, and is
        // filled before the glyphs are drawn over it.
        if (m_BkMode == OPAQUE) {
            const Pixel background = ResolveColor(m_BkColor);
            for (const CRect& c : clip.Rects()) {
                CRect part;
                if (part.IntersectRect(lineBox, c))
                    m_Target->Fill(part, background);
            }
        }
        const int baseline = y + origin.y + ascent;
        // The glyphs are drawn once for each clip rectangle, each pass limited to that rectangle.
        for (const CRect& c : clip.Rects()) {
            const int left = x + origin.x;
            for (const PlacedGlyph& glyph : line.shaped.glyphs) {
                const int pen = left + glyph.x;
                BlitGlyph(*m_Target, *glyph.font, glyph.glyph, pen, baseline - glyph.rise, color, c, scratch);
                // The "&" prefix marks a byte of the line; every glyph drawing the character that
                // begins at that byte gets a one-pixel bar, its advance wide, one pixel below the
                // baseline.
                if (line.underline >= 0 && glyph.cluster == static_cast<std::size_t>(line.underline)) {
                    CRect bar(pen, baseline + 1, pen + glyph.advance, baseline + 2);
                    if (bar.IntersectRect(bar, c))
                        m_Target->Fill(bar, color);
                }
            }
        }
        CRect drawn = lineBox;
        // With a 16-pixel line height, the reported area reaches 16 pixels further left and right
        // and 8 pixels further up and down than the line box.
        drawn.InflateRect(lineHeight, lineHeight / 2); // glyphs may overhang their cells
        if (drawn.IntersectRect(drawn, clipBounds))
            changed.UnionRect(changed, drawn);
    }
    if (!changed.IsRectEmpty())
        m_Target->MarkChanged(changed);
    return result;
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    std::lock_guard<std::mutex> guard(FontInstance::Lock());
    FontInstance* font = FontOf(m_pFont);
    if (!font)
        return CSize(0, 0);
    // A null text measures zero wide but still one line high.
    const std::size_t length = !text ? 0 : count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    // The whole text is shaped as one line, so its line breaks add no width.
    const int width = text ? toolkit::gdi::ShapeLine(*font, std::string_view(text, length)).width : 0;
    return CSize(width, font->Metrics().Height());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const
{
    if (!metrics)
        return FALSE;
    std::lock_guard<std::mutex> guard(FontInstance::Lock());
    FontInstance* font = FontOf(m_pFont);
    if (!font)
        return FALSE;
    const toolkit::gdi::FontMetrics& m = font->Metrics();
    *metrics = TEXTMETRIC{};
    metrics->tmHeight = m.Height();
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    // Internal leading is the part of the line height outside the em.
    metrics->tmInternalLeading = m.Height() - m.emHeight;
    metrics->tmAveCharWidth = m.averageWidth;
    metrics->tmMaxCharWidth = m.maxWidth;
    metrics->tmWeight = m.weight;
    return TRUE;
}
