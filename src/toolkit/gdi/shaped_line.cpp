// Shaping a line: the characters split into runs of one direction, face and script; runs of simple
// characters take each glyph as it is, the others go through HarfBuzz; the runs then stand in the
// order the bidirectional algorithm gives them.
#include "toolkit/gdi/shaped_line.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <fribidi.h>

#include "toolkit/gdi/font_engine.h"
#include "toolkit/gdi/harfbuzz_library.h"
#include "toolkit/gdi/utf8_decode.h"

namespace toolkit::gdi {

namespace {

// Marks and format characters by their bidirectional class, known without HarfBuzz: non-spacing
// marks are NSM, joiners and other format characters BN. (The spacing marks of Indic and
// South-East Asian scripts lie in blocks that are shaped as a whole anyway.)
bool IsMark(char32_t c) { return fribidi_get_bidi_type(c) == FRIBIDI_TYPE_NSM; }

bool IsFormat(char32_t c) { return c >= 0x80 && fribidi_get_bidi_type(c) == FRIBIDI_TYPE_BN; }

bool IsRightToLeft(char32_t c)
{
    const FriBidiCharType type = fribidi_get_bidi_type(c);
    return FRIBIDI_IS_RTL(type) || FRIBIDI_IS_EXPLICIT(type) || FRIBIDI_IS_ISOLATE(type);
}

// Blocks whose letters join, reorder or stack: Hebrew to the Arabic extensions, the Indic scripts,
// Thai, Lao, Tibetan, Myanmar, the Hangul jamo, Tagalog to Mongolian, the joiners and direction
// marks, Arabic and Hebrew presentation forms, and the right-to-left scripts past the first plane.
bool InComplexBlock(char32_t c)
{
    struct Block {
        char32_t first, last;
    };
    static constexpr Block kBlocks[] = {
        {0x0590, 0x08FF},   {0x0900, 0x0DFF},   {0x0E00, 0x0FFF}, {0x1000, 0x109F}, {0x1100, 0x11FF},
        {0x1700, 0x18AF},   {0x1A00, 0x1CFF},   {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2066, 0x2069},
        {0xA800, 0xABFF},   {0xD7B0, 0xD7FF},   {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFF}, {0x10800, 0x10FFF},
        {0x11000, 0x11FFF}, {0x1E800, 0x1EFFF},
    };
    for (const Block& b : kBlocks)
        if (c >= b.first && c <= b.last)
            return true;
    return false;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The face a character is drawn with: the line's own when it has it (controls and characters no
// face has too, which show the own face's missing glyph), else a fallback.
FontInstance* FaceFor(FontInstance& font, char32_t c)
{
    if (IsControl(c) || font.Has(c))
        return &font;
    FontInstance* fallback = font.FallbackFor(c);
    return fallback ? fallback : &font;
}

struct Run {
    std::size_t begin = 0;
    std::size_t end = 0;
    FriBidiLevel level = 0;
    FontInstance* font = nullptr;
    hb_script_t script = HB_SCRIPT_COMMON;
    bool shape = false; // through HarfBuzz
};

// Each character's own glyph; a right-to-left run from its last character.
void AddNominal(const Run& run, const std::vector<char32_t>& text, int& pen, std::vector<PlacedGlyph>& out)
{
    const bool reversed = (run.level & 1) != 0;
    for (std::size_t k = run.begin; k < run.end; ++k) {
        const std::size_t i = reversed ? run.end - 1 - (k - run.begin) : k;
        const std::uint32_t glyph = run.font->GlyphOf(text[i]);
        const int advance = run.font->BoxOf(glyph).advance;
        out.push_back(PlacedGlyph{run.font, glyph, pen, 0, advance, i});
        pen += advance;
    }
}

int Pixels(hb_position_t position) { return static_cast<int>(std::lround(position / 64.0)); }

void AddShaped(const Run& run, const std::vector<char32_t>& text, int& pen, std::vector<PlacedGlyph>& out)
{
    const HarfBuzz* hb = OpenHarfBuzz();
    auto* font = static_cast<hb_font_t*>(run.font->ShaperFont());
    if (!hb || !font) {
        // Without the shaper: in the right order, but unjoined.
        AddNominal(run, text, pen, out);
        return;
    }
    // One buffer for every run: all text code runs under the font lock.
    static hb_buffer_t* buffer = hb->buffer_create();
    hb->buffer_clear_contents(buffer);
    // The whole line goes in as context, so letters at a run's edges join as they should.
    hb->buffer_add_codepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(text.data()),
                              static_cast<int>(text.size()), static_cast<unsigned>(run.begin),
                              static_cast<int>(run.end - run.begin));
    hb->buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb->buffer_set_script(buffer, run.script);
    hb->buffer_set_language(buffer, hb->language_get_default());
    hb->shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb->buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb->buffer_get_glyph_positions(buffer, &count);
    hb_position_t along = 0; // 26.6 pixels from the run's start
    for (unsigned k = 0; k < count; ++k) {
        const int before = Pixels(along);
        const int x = pen + Pixels(along + positions[k].x_offset);
        along += positions[k].x_advance;
        out.push_back(PlacedGlyph{run.font, infos[k].codepoint, x, Pixels(positions[k].y_offset),
                                  Pixels(along) - before, infos[k].cluster});
    }
    pen += Pixels(along);
}

// The runs of a line in the order its characters are written.
std::vector<Run> Itemize(FontInstance& font, const std::vector<char32_t>& text)
{
    const std::size_t n = text.size();
    std::vector<FriBidiLevel> levels(n, 0);
    if (std::any_of(text.begin(), text.end(), IsRightToLeft)) {
        const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
        std::vector<FriBidiCharType> types(n);
        std::vector<FriBidiBracketType> brackets(n);
        fribidi_get_bidi_types(chars, static_cast<FriBidiStrIndex>(n), types.data());
        fribidi_get_bracket_types(chars, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
        FriBidiParType direction = FRIBIDI_PAR_ON;
        if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n),
                                                 &direction, levels.data()))
            std::fill(levels.begin(), levels.end(), 0);
    }

    // Characters of no script of their own (spaces, digits, marks) belong to the script before them.
    const HarfBuzz* hb = OpenHarfBuzz();
    std::vector<hb_script_t> scripts(n, HB_SCRIPT_INVALID);
    hb_script_t last = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < n; ++i) {
        const hb_script_t script = hb ? hb->unicode_script(hb->unicode_funcs_get_default(), text[i]) : HB_SCRIPT_COMMON;
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN)
            last = script;
        scripts[i] = last;
    }
    const auto firstReal =
        std::find_if(scripts.begin(), scripts.end(), [](hb_script_t s) { return s != HB_SCRIPT_INVALID; });
    const hb_script_t lead = firstReal == scripts.end() ? HB_SCRIPT_COMMON : *firstReal;
    std::replace(scripts.begin(), firstReal, HB_SCRIPT_INVALID, lead);

    std::vector<Run> runs;
    FontInstance* previous = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = text[i];
        // A mark or a joiner stays with its letter's face where that face has it.
        FontInstance* face =
            (previous && (IsMark(c) || IsFormat(c)) && (previous->Has(c) || IsFormat(c))) ? previous : FaceFor(font, c);
        previous = face;
        // Only what needs it is shaped: a letter with marks after it, not its whole line, so the
        // rest keeps each glyph's own advance (no kerning) as simple text does.
        const bool shape = NeedsShaping(c) || (levels[i] & 1) || (i + 1 < n && IsMark(text[i + 1]));
        if (runs.empty() || runs.back().level != levels[i] || runs.back().font != face ||
            runs.back().script != scripts[i] || runs.back().shape != shape)
            runs.push_back(Run{i, i, levels[i], face, scripts[i], shape});
        runs.back().end = i + 1;
    }
    return runs;
}

// The glyphs of the runs placed one after the other, in the given order; clusters are character
// indexes.
ShapedLine Place(const std::vector<Run>& runs, const std::vector<std::size_t>& order, const std::vector<char32_t>& text)
{
    ShapedLine line;
    line.glyphs.reserve(text.size());
    int pen = 0;
    for (const std::size_t r : order) {
        if (runs[r].shape)
            AddShaped(runs[r], text, pen, line.glyphs);
        else
            AddNominal(runs[r], text, pen, line.glyphs);
    }
    line.width = pen;
    return line;
}

// The order the runs stand in, left to right (rule L2: from the highest level down to the lowest
// odd one, every sequence of runs at that level or above is reversed).
std::vector<std::size_t> VisualOrder(const std::vector<Run>& runs)
{
    std::vector<std::size_t> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    FriBidiLevel highest = 0;
    FriBidiLevel lowestOdd = 255;
    for (const Run& run : runs) {
        highest = std::max(highest, run.level);
        if (run.level & 1)
            lowestOdd = std::min(lowestOdd, run.level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (runs[order[i]].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && runs[order[j]].level >= level)
                ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return order;
}

// Text every character of which its own face has and none needs shaping: each glyph as it is.
bool IsSimple(const std::vector<char32_t>& text)
{
    for (const char32_t c : text)
        if (c >= 0x0300 && NeedsShaping(c))
            return false;
    return true;
}

ShapedLine ShapeDecoded(FontInstance& font, const std::vector<char32_t>& text, bool visual)
{
    if (IsSimple(text)) {
        // The common case: runs only where the face changes (characters from fallback faces).
        std::vector<Run> runs;
        for (std::size_t i = 0; i < text.size(); ++i) {
            FontInstance* face = FaceFor(font, text[i]);
            if (runs.empty() || runs.back().font != face)
                runs.push_back(Run{i, i, 0, face, HB_SCRIPT_COMMON, false});
            runs.back().end = i + 1;
        }
        std::vector<std::size_t> order(runs.size());
        std::iota(order.begin(), order.end(), 0);
        return Place(runs, order, text);
    }
    const std::vector<Run> runs = Itemize(font, text);
    std::vector<std::size_t> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    return Place(runs, visual ? VisualOrder(runs) : order, text);
}

} // namespace

bool NeedsShaping(char32_t c)
{
    if (c < 0x0300)
        return false;
    return InComplexBlock(c) || IsMark(c) || IsRightToLeft(c);
}

ShapedLine ShapeLine(FontInstance& font, std::string_view text)
{
    const DecodedText decoded = DecodeUtf8(text);
    ShapedLine line = ShapeDecoded(font, decoded.characters, true);
    for (PlacedGlyph& glyph : line.glyphs)
        glyph.cluster = decoded.offsets[std::min(glyph.cluster, decoded.characters.size())];
    return line;
}

std::vector<int> CharacterAdvances(FontInstance& font, const DecodedText& text)
{
    std::vector<int> advances(text.characters.size(), 0);
    const ShapedLine line = ShapeDecoded(font, text.characters, false);
    for (const PlacedGlyph& glyph : line.glyphs)
        if (glyph.cluster < advances.size())
            advances[glyph.cluster] += glyph.advance;
    return advances;
}

} // namespace toolkit::gdi
