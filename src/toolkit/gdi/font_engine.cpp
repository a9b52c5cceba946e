// Faces through fontconfig and FreeType, sized the way the platform's font mapper sized them.
#include "toolkit/gdi/font_engine.h"

#include "toolkit/gdi/font_config.h"
#include "toolkit/gdi/glyph_cache.h"
#include "toolkit/gdi/harfbuzz_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace toolkit::gdi {

namespace {

// The cell height a font of height 0 gets.
constexpr int kDefaultCellHeight = 16;

// Windows-1252 bytes 0x80-0x9F; 0 marks the five the code page leaves undefined.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

FT_Face AsFace(void* face) { return static_cast<FT_Face>(face); }

std::string Lowered(const char* text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The height a description gets: its own, capped at kLargestPixelHeight either way; 0 gives the
// default cell.
int CappedHeight(LONG height)
{
    if (height == 0)
        return kDefaultCellHeight;
    if (height < 0)
        return height < -kLargestPixelHeight ? -kLargestPixelHeight : static_cast<int>(height);
    return height > kLargestPixelHeight ? kLargestPixelHeight : static_cast<int>(height);
}

std::size_t g_LargestCachedGlyph = kLargestCachedGlyph;

struct ResolvedFace {
    std::string file;
    int index = 0;
    bool embolden = false;
};

} // namespace

char32_t UnicodeFromAnsi(unsigned char ansi)
{
    if (ansi >= 0x80 && ansi <= 0x9F) {
        const char16_t mapped = kCp1252High[ansi - 0x80];
        return mapped ? mapped : ansi;
    }
    return ansi;
}

class FontEngine {
public:
    FontEngine()
    {
        // A portable folder's own fonts come first; without them, or when they cannot be read, the
        // machine's configuration.
        const std::string own = OwnFontConfiguration();
        if (own.empty() || !UseFontConfiguration(own))
            FcInit();
        m_Ready = FT_Init_FreeType(&m_Library) == 0;
    }

    std::shared_ptr<FontInstance> Find(const LOGFONT& lf)
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        if (!m_Ready)
            return nullptr;
        char faceName[LF_FACESIZE + 1] = {};
        std::memcpy(faceName, lf.lfFaceName, LF_FACESIZE);
        const char* family = faceName[0] ? faceName : "Arial";
        const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<int>(lf.lfWeight, 1000);
        const bool italic = lf.lfItalic != 0;

        const ResolvedFace* resolved = Resolve(Lowered(family), weight, italic);
        if (!resolved)
            return nullptr;
        const int height = CappedHeight(lf.lfHeight);
        const auto key = std::make_tuple(resolved->file, resolved->index, resolved->embolden, height, weight);
        auto found = m_Instances.find(key);
        if (found != m_Instances.end())
            return found->second;
        std::shared_ptr<FontInstance> instance = Open(*resolved, height, weight);
        if (instance) {
            instance->m_Family = Lowered(family);
            instance->m_Italic = italic;
            m_Instances.emplace(key, instance);
        }
        return instance;
    }

    // A face like `primary` (its family asked first, its weight and slant) that has the character,
    // at primary's character size; null when no installed face has it.
    FontInstance* Fallback(const FontInstance& primary, char32_t character)
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        if (!m_Ready)
            return nullptr;
        const std::optional<ResolvedFace> resolved =
            ResolveCovering(primary.m_Family, primary.m_Metrics.weight, primary.m_Italic, character);
        if (!resolved || (resolved->file == primary.m_File))
            return nullptr;
        // The em of the fallback is the primary's, so its letters are of the same size.
        const int height = -std::max(primary.m_Metrics.emHeight, 1);
        const int weight = primary.m_Metrics.weight;
        const auto key = std::make_tuple(resolved->file, resolved->index, resolved->embolden, height, weight);
        auto found = m_Instances.find(key);
        if (found != m_Instances.end())
            return found->second.get();
        std::shared_ptr<FontInstance> instance = Open(*resolved, height, weight);
        if (!instance)
            return nullptr;
        instance->m_Family = primary.m_Family;
        instance->m_Italic = primary.m_Italic;
        return m_Instances.emplace(key, instance).first->second.get();
    }

private:
    const ResolvedFace* Resolve(const std::string& family, int weight, bool italic)
    {
        const auto key = std::make_tuple(family, weight, italic);
        auto found = m_Resolved.find(key);
        if (found != m_Resolved.end())
            return &found->second;

        FcPattern* match = MatchFace(family, weight, italic, nullptr);
        if (!match)
            return nullptr;
        ResolvedFace face;
        const bool named = ReadFace(match, face);
        FcPatternDestroy(match);
        if (!named)
            return nullptr;
        return &m_Resolved.emplace(key, face).first->second;
    }

    // fontconfig's best face for the family that covers the character: coverage ranks above the
    // family in its matching, so another family is chosen where the asked one lacks it.
    std::optional<ResolvedFace> ResolveCovering(const std::string& family, int weight, bool italic, char32_t character)
    {
        FcCharSet* wanted = FcCharSetCreate();
        if (!wanted)
            return std::nullopt;
        FcCharSetAddChar(wanted, character);
        FcPattern* match = MatchFace(family, weight, italic, wanted);
        FcCharSetDestroy(wanted);
        if (!match)
            return std::nullopt;
        std::optional<ResolvedFace> face;
        FcCharSet* covered = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch && covered &&
            FcCharSetHasChar(covered, character)) {
            face.emplace();
            if (!ReadFace(match, *face))
                face.reset();
        }
        FcPatternDestroy(match);
        return face;
    }

    // fontconfig's best match for the family, weight and slant (and, when given, the characters it
    // must cover), after the configuration's substitutions; null when it has none.
    static FcPattern* MatchFace(const std::string& family, int weight, bool italic, const FcCharSet* wanted)
    {
        FcPattern* pattern = FcPatternCreate();
        if (!pattern)
            return nullptr;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        if (wanted)
            FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        return match;
    }

    // The file, face index and emboldening of a match; false when it names no file.
    static bool ReadFace(FcPattern* match, ResolvedFace& face)
    {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file || !*file)
            return false;
        face.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
        FcBool embolden = FcFalse;
        if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
            face.embolden = embolden == FcTrue;
        return true;
    }

    std::shared_ptr<FontInstance> Open(const ResolvedFace& resolved, int height, int weight)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(m_Library, resolved.file.c_str(), resolved.index, &face) != 0)
            return nullptr;
        std::shared_ptr<FontInstance> instance(new FontInstance);
        instance->m_Face = face;
        instance->m_File = resolved.file;
        instance->m_Embolden = resolved.embolden;

        // Ascent and descent as the platform took them: the OS/2 table's Windows values, scaled;
        // fonts without that table fall back to the horizontal header.
        const double unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048.0;
        double winAscent = face->ascender;
        double winDescent = -face->descender;
        double averageWidth = 0;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
            averageWidth = os2->xAvgCharWidth;
        }
        if (winAscent + winDescent <= 0) {
            winAscent = unitsPerEm * 0.8;
            winDescent = unitsPerEm * 0.2;
        }

        FontMetrics& m = instance->m_Metrics;
        double scale; // pixels per font unit
        if (height < 0) {
            // Character height: the em is |height| pixels.
            scale = -height / unitsPerEm;
            m.ascent = static_cast<int>(std::lround(winAscent * scale));
            // The cell is rounded as a whole, so a description always gets the same line height.
            m.descent = static_cast<int>(std::lround((winAscent + winDescent) * scale)) - m.ascent;
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(-height));
        } else {
            // Cell height: ascent + descent is exactly `height` pixels.
            scale = height / (winAscent + winDescent);
            m.ascent = static_cast<int>(std::lround(winAscent * scale));
            m.descent = height - m.ascent;
            const auto em26 = static_cast<FT_F26Dot6>(std::lround(unitsPerEm * scale * 64.0));
            FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(em26, 64), 72, 72);
        }
        m.emHeight = static_cast<int>(std::lround(unitsPerEm * scale));
        m.averageWidth = static_cast<int>(std::lround(averageWidth * scale));
        m.maxWidth = static_cast<int>(std::lround(face->max_advance_width * scale));
        m.weight = weight;
        return instance;
    }

    std::mutex m_Mutex;
    bool m_Ready = false;
    FT_Library m_Library = nullptr;
    std::map<std::tuple<std::string, int, bool>, ResolvedFace> m_Resolved;
    std::map<std::tuple<std::string, int, bool, int, int>, std::shared_ptr<FontInstance>> m_Instances;
};

namespace {

FontEngine& Engine()
{
    // Lives as long as the program: fonts held by static objects may outlast any other order of
    // destruction.
    static FontEngine* engine = new FontEngine;
    return *engine;
}

} // namespace

std::shared_ptr<FontInstance> FindFontInstance(const LOGFONT& logFont) { return Engine().Find(logFont); }

void SetLargestCachedGlyph(std::size_t bytes)
{
    std::lock_guard<std::mutex> guard(FontInstance::Lock());
    g_LargestCachedGlyph = bytes;
}

FontInstance::~FontInstance()
{
    SharedGlyphCache().Forget(this);
    if (m_Shaper)
        OpenHarfBuzz()->font_destroy(static_cast<hb_font_t*>(m_Shaper));
    if (m_Face)
        FT_Done_Face(AsFace(m_Face));
}

std::mutex& FontInstance::Lock()
{
    static std::mutex lock;
    return lock;
}

std::uint32_t FontInstance::GlyphOf(char32_t character)
{
    std::uint32_t* known = nullptr;
    if (character < m_LowGlyphs.size()) {
        known = &m_LowGlyphs[character];
        if (*known != kUnknown)
            return *known;
    } else if (const auto found = m_Glyphs.find(character); found != m_Glyphs.end()) {
        return found->second;
    }
    // Control characters have no glyph and take no room.
    const bool control = character < 0x20 || character == 0x7F;
    const std::uint32_t glyph = control ? kNoGlyph : FT_Get_Char_Index(AsFace(m_Face), character);
    if (known)
        *known = glyph;
    else
        m_Glyphs.emplace(character, glyph);
    return glyph;
}

FontInstance* FontInstance::FallbackFor(char32_t character)
{
    if (const auto found = m_FallbackOf.find(character); found != m_FallbackOf.end())
        return found->second;
    FontInstance* fallback = nullptr;
    for (FontInstance* used : m_Fallbacks)
        if (used->Has(character)) {
            fallback = used;
            break;
        }
    if (!fallback) {
        fallback = Engine().Fallback(*this, character);
        if (fallback && fallback->Has(character))
            m_Fallbacks.push_back(fallback);
        else
            fallback = nullptr;
    }
    m_FallbackOf.emplace(character, fallback);
    return fallback;
}

void* FontInstance::ShaperFont()
{
    const HarfBuzz* hb = OpenHarfBuzz();
    if (!m_Shaper && hb) {
        hb_font_t* font = hb->ft_font_create_referenced(AsFace(m_Face));
        // The glyphs' advances as they are drawn: hinted, as the rest of the text.
        hb->ft_font_set_load_flags(font, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
        m_Shaper = font;
    }
    return m_Shaper;
}

bool FontInstance::LoadOutline(std::uint32_t glyph)
{
    if (glyph == kNoGlyph)
        return false;
    FT_Face face = AsFace(m_Face);
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
        return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    if (m_Embolden)
        FT_GlyphSlot_Embolden(face->glyph);
    return true;
}

const GlyphBox& FontInstance::BoxOf(std::uint32_t glyph)
{
    static const GlyphBox none;
    if (glyph == kNoGlyph)
        return none;
    const auto [found, added] = m_Boxes.try_emplace(glyph);
    GlyphBox& box = found->second;
    if (!added || !LoadOutline(glyph))
        return box;
    const FT_GlyphSlot slot = AsFace(m_Face)->glyph;
    box.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // The pixels the outline's control box touches, as the renderer sizes its bitmap.
    FT_BBox cbox;
    FT_Outline_Get_CBox(&slot->outline, &cbox);
    const FT_Pos left = cbox.xMin >> 6;
    const FT_Pos right = (cbox.xMax + 63) >> 6;
    const FT_Pos bottom = cbox.yMin >> 6;
    const FT_Pos top = (cbox.yMax + 63) >> 6;
    if (right <= left || top <= bottom)
        return box;
    box.left = static_cast<int>(left);
    box.top = static_cast<int>(top);
    box.width = static_cast<int>(right - left);
    box.rows = static_cast<int>(top - bottom);
    return box;
}

std::shared_ptr<const GlyphCoverage> FontInstance::RenderWhole(std::uint32_t glyph)
{
    const GlyphBox& box = BoxOf(glyph);
    if (!LoadOutline(glyph))
        return nullptr;
    FT_GlyphSlot loaded = AsFace(m_Face)->glyph;
    if (FT_Render_Glyph(loaded, FT_RENDER_MODE_NORMAL) != 0)
        return nullptr;
    const FT_Bitmap& bitmap = loaded->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || static_cast<int>(bitmap.width) != box.width ||
        static_cast<int>(bitmap.rows) != box.rows)
        return nullptr;
    auto coverage = std::make_shared<GlyphCoverage>();
    coverage->width = box.width;
    coverage->rows = box.rows;
    const auto width = static_cast<std::size_t>(box.width);
    coverage->bytes.resize(width * static_cast<std::size_t>(box.rows));
    for (int row = 0; row < box.rows; ++row)
        std::memcpy(coverage->bytes.data() + static_cast<std::size_t>(row) * width,
                    bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, width);
    return coverage;
}

bool FontInstance::RenderPart(std::uint32_t glyph, const CRect& part, std::vector<std::uint8_t>& scratch)
{
    const GlyphBox& box = BoxOf(glyph);
    if (!LoadOutline(glyph))
        return false;
    FT_GlyphSlot loaded = AsFace(m_Face)->glyph;
    // Moves the outline so the part's bottom-left corner is the origin of a bitmap of the part's size;
    // the rasterizer drops what falls outside it. The pixels are the whole glyph's, but for its
    // rounding along the cut edges (a few levels of coverage at most).
    const FT_Pos dx = -static_cast<FT_Pos>(box.left + part.left) * 64;
    const FT_Pos dy = -static_cast<FT_Pos>(box.top - part.bottom) * 64;
    FT_Outline_Translate(&loaded->outline, dx, dy);
    scratch.assign(static_cast<std::size_t>(part.Width()) * static_cast<std::size_t>(part.Height()), 0);
    FT_Bitmap bitmap;
    FT_Bitmap_Init(&bitmap);
    bitmap.width = static_cast<unsigned>(part.Width());
    bitmap.rows = static_cast<unsigned>(part.Height());
    bitmap.pitch = part.Width();
    bitmap.buffer = scratch.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    return FT_Outline_Get_Bitmap(loaded->library, &loaded->outline, &bitmap) == 0;
}

bool FontInstance::CoverageOf(std::uint32_t glyph, const CRect& part, std::vector<std::uint8_t>& scratch,
                              CoverageView& view)
{
    const GlyphBox& box = BoxOf(glyph);
    if (part.IsRectEmpty() || part.left < 0 || part.top < 0 || part.right > box.width || part.bottom > box.rows)
        return false;
    const std::size_t whole = static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.rows);
    if (whole > g_LargestCachedGlyph) {
        if (!RenderPart(glyph, part, scratch))
            return false;
        view = CoverageView{scratch.data(), static_cast<std::size_t>(part.Width()), nullptr};
        return true;
    }
    std::shared_ptr<const GlyphCoverage> coverage = SharedGlyphCache().Find(this, glyph);
    if (!coverage) {
        coverage = RenderWhole(glyph);
        if (!coverage)
            return false;
        SharedGlyphCache().Add(this, glyph, coverage);
    }
    const auto pitch = static_cast<std::size_t>(coverage->width);
    view = CoverageView{coverage->bytes.data() + static_cast<std::size_t>(part.top) * pitch +
                            static_cast<std::size_t>(part.left),
                        pitch, coverage};
    return true;
}

} // namespace toolkit::gdi
