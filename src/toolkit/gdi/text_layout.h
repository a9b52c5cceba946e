// Breaking a UTF-8 text into the lines DrawText draws: line breaks in the text, words wrapped to a
// width, and the "&" prefix of a mnemonic. Each line comes with its glyphs (shaped_line.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/base/win_types.h"
#include "toolkit/gdi/shaped_line.h"

namespace toolkit::gdi {

class FontInstance;

struct TextLine {
    std::string text;   // the UTF-8 text to draw (prefix characters already removed)
    int width = 0;      // the room its glyphs take
    int underline = -1; // the byte of text where the character a "&" prefix marks begins, or -1
    ShapedLine shaped;  // its glyphs, left to right
};

// The lines of `count` bytes of UTF-8 `text` for the DrawText format:
// - DT_SINGLELINE: one line; CR and LF are drawn as (empty) characters;
// - otherwise CR LF, LF and CR each end a line;
// - DT_WORDBREAK: a line is broken between words (at spaces, and where scripts written without
//   spaces allow it: line_breaks.h) where the next word would pass maxWidth; the spaces at a break
//   are dropped; a word wider than maxWidth keeps a line of its own and is not split; a break never
//   splits a character's bytes;
// - without DT_NOPREFIX "&&" is one "&" and "&x" marks x for underlining.
std::vector<TextLine> LayoutText(FontInstance& font, const char* text, std::size_t count, int maxWidth, UINT format);

} // namespace toolkit::gdi
