// The font engine behind CFont: faces found through fontconfig, opened with FreeType at one pixel
// size, with their metrics, the places of their glyphs, and their rendered glyphs in the shared glyph
// cache (glyph_cache.h). Sized faces are shared and kept for the life of the program, so fonts made
// and deleted on every paint cost a map look-up. Sizes are capped at kLargestPixelHeight, and a
// glyph is only rendered where it is drawn: a huge one, part by part, never whole. A character a
// face lacks is drawn from another installed face that has it, found through fontconfig's
// coverage (as the platform linked fonts).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/base/geometry.h"
#include "toolkit/gdi/font.h"

namespace toolkit::gdi {

struct GlyphCoverage;

// The largest font height in pixels (character or cell): taller than any screen, so a glyph larger
// than this could not be seen whole anyway; larger requests get this size.
constexpr int kLargestPixelHeight = 16384;

// Where one glyph's coverage lies, relative to the pen on the baseline, and how far it moves the
// pen: known without rendering the glyph.
struct GlyphBox {
    int advance = 0; // whole pixels, as hinted
    int left = 0;    // from the pen to the coverage's left edge
    int top = 0;     // from the baseline up to the coverage's top row
    int width = 0;
    int rows = 0;
};

// A part of a glyph's coverage ready to blend: row r of the part starts at data + r * pitch, one
// byte a pixel, 0 = none, 255 = full.
struct CoverageView {
    const std::uint8_t* data = nullptr;
    std::size_t pitch = 0;
    std::shared_ptr<const GlyphCoverage> kept; // the cached map data points into, if any
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int emHeight = 0;
    int averageWidth = 0;
    int maxWidth = 0;
    int weight = FW_NORMAL;
    int Height() const { return ascent + descent; }
};

class FontInstance {
public:
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    // A glyph that takes no room and shows nothing (a control character's).
    static constexpr std::uint32_t kNoGlyph = 0xFFFFFFFFu;

    const FontMetrics& Metrics() const { return m_Metrics; }
    // The face's own glyph of a character: kNoGlyph for C0 controls and DEL, 0 (the face's missing
    // glyph) when the face lacks it. Found on first use, kept afterwards.
    std::uint32_t GlyphOf(char32_t character);
    bool Has(char32_t character)
    {
        const std::uint32_t g = GlyphOf(character);
        return g != 0;
    }
    // Another face of the same character size that has the character (an installed font found
    // through fontconfig), or null when no face has it. Faces already used for other characters
    // are tried first.
    FontInstance* FallbackFor(char32_t character);
    // The box of a glyph of this face; found on first use, kept afterwards.
    const GlyphBox& BoxOf(std::uint32_t glyph);
    // The coverage of `part` of that glyph, in the box's own pixels ((0, 0) is its top-left corner;
    // part lies inside the box). Glyphs of up to kLargestCachedGlyph bytes are rendered whole once
    // and kept in the shared glyph cache; larger ones are rendered for the part only, into scratch.
    // False when the glyph can't be rendered.
    bool CoverageOf(std::uint32_t glyph, const CRect& part, std::vector<std::uint8_t>& scratch, CoverageView& view);
    const std::string& FilePath() const { return m_File; }
    // The FreeType face (FT_Face), for the shaper.
    void* Face() const { return m_Face; }
    // The shaper's font (hb_font_t) made from this face on first use: only text that needs shaping
    // asks for it. Null when HarfBuzz can't be opened.
    void* ShaperFont();

    // The lock the text code holds while it uses instances (the caches are filled lazily).
    static std::mutex& Lock();

private:
    friend class FontEngine;
    FontInstance() { m_LowGlyphs.fill(kUnknown); }

    // Loads the glyph's outline into the face's slot (emboldened where the face asks for it).
    bool LoadOutline(std::uint32_t glyph);
    std::shared_ptr<const GlyphCoverage> RenderWhole(std::uint32_t glyph);
    bool RenderPart(std::uint32_t glyph, const CRect& part, std::vector<std::uint8_t>& scratch);

    // Glyph numbers of characters below 256 (the text most drawn) in a table, others in a map.
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFEu;

    void* m_Face = nullptr;   // FT_Face
    void* m_Shaper = nullptr; // hb_font_t, made on first use
    std::string m_File;
    std::string m_Family; // as asked for, to find fallbacks like it
    bool m_Italic = false;
    bool m_Embolden = false;
    FontMetrics m_Metrics;
    std::array<std::uint32_t, 256> m_LowGlyphs;
    std::unordered_map<char32_t, std::uint32_t> m_Glyphs;
    std::unordered_map<std::uint32_t, GlyphBox> m_Boxes;
    std::unordered_map<char32_t, FontInstance*> m_FallbackOf; // null: no face has it
    std::vector<FontInstance*> m_Fallbacks;                   // the faces found so far, in order
};

// The largest coverage map (in bytes) that is rendered whole and cached: a glyph of some 500 pixels.
constexpr std::size_t kLargestCachedGlyph = 256u << 10;
// Tests set another limit (0: every glyph part by part) to compare the two ways of rendering.
void SetLargestCachedGlyph(std::size_t bytes);

// The sized face for a font description, or null when no face can be opened.
std::shared_ptr<FontInstance> FindFontInstance(const LOGFONT& logFont);

// Unicode code point of a Windows-1252 byte (bytes 0x80-0x9F through the code page's table, the
// five it leaves undefined as themselves; all others are Latin-1). Bytes of a text that are not
// UTF-8 are read this way.
char32_t UnicodeFromAnsi(unsigned char ansi);

} // namespace toolkit::gdi
