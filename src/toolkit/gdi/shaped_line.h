// One line of UTF-8 text as the glyphs that draw it, in the order they stand from left to right.
// Text of simple scripts (Latin, Greek, Cyrillic, CJK...) takes each character's own glyph and its
// hinted advance, one after the other, as text was always drawn; text that needs more (letters
// written right to left, Arabic letters that join, marks placed on their letters, the clusters of
// Thai and Indic scripts) is ordered by the Unicode bidirectional algorithm (FriBidi) and shaped by
// HarfBuzz. A character the font lacks is drawn from a fallback face that has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace toolkit::gdi {

class FontInstance;
struct DecodedText;

struct PlacedGlyph {
    FontInstance* font = nullptr; // the face the glyph belongs to (the line's own or a fallback)
    std::uint32_t glyph = 0;
    int x = 0;               // the glyph's pen, from the line's left edge
    int rise = 0;            // pixels above the baseline (marks placed on their letters)
    int advance = 0;         // the room it takes
    std::size_t cluster = 0; // the byte of the line where the character it draws begins
};

struct ShapedLine {
    std::vector<PlacedGlyph> glyphs; // left to right
    int width = 0;
};

// The glyphs of one line of text (line breaks in it take no room). The paragraph's direction is
// that of its first letter that has one (a Hebrew title reads from the right), else left to right.
ShapedLine ShapeLine(FontInstance& font, std::string_view text);

// The room each character of a decoded text takes on a line (a cluster's room counted on its first
// character), for breaking the text into lines.
std::vector<int> CharacterAdvances(FontInstance& font, const DecodedText& text);

// Whether a character needs more than its own glyph: a mark, a script that joins or reorders its
// letters, or a character written right to left.
bool NeedsShaping(char32_t character);

} // namespace toolkit::gdi
