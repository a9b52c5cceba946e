// The font engine behind CFont: faces found through fontconfig, opened with FreeType at one pixel
// size, with their metrics and a cache of rendered glyphs. Sized faces are shared and kept for the
// life of the program, so fonts made and deleted on every paint cost a map look-up.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/gdi/font.h"

namespace toolkit::gdi {

// One glyph rendered as 8-bit coverage, placed relative to the pen on the baseline.
struct Glyph {
    int advance = 0;  // whole pixels, as hinted
    int left = 0;     // from the pen to the bitmap's left edge
    int top = 0;      // from the baseline up to the bitmap's top row
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // width x rows, 0 = none, 255 = full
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

    const FontMetrics& Metrics() const { return m_Metrics; }
    // The glyph of one ANSI (Windows-1252) byte; rendered on first use, cached afterwards.
    const Glyph& GlyphFor(unsigned char ansi);
    // Sum of the advances of the bytes.
    int Width(const char* text, std::size_t count);
    const std::string& FilePath() const { return m_File; }

    // The lock the text code holds while it uses instances (the caches are filled lazily).
    static std::mutex& Lock();

private:
    friend class FontEngine;
    FontInstance() = default;

    void* m_Face = nullptr;  // FT_Face
    std::string m_File;
    bool m_Embolden = false;
    FontMetrics m_Metrics;
    std::array<std::unique_ptr<Glyph>, 256> m_Glyphs;
};

// The sized face for a font description, or null when no face can be opened.
std::shared_ptr<FontInstance> FindFontInstance(const LOGFONT& logFont);

// Unicode code point of a Windows-1252 byte (bytes 0x80-0x9F through the code page's table, the
// five it leaves undefined as themselves; all others are Latin-1).
char32_t UnicodeFromAnsi(unsigned char ansi);

} // namespace toolkit::gdi
