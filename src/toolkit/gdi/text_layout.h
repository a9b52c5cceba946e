// Breaking a text into the lines DrawText draws: line breaks in the text, words wrapped to a width,
// and the "&" prefix of a mnemonic.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/base/win_types.h"

namespace toolkit::gdi {

class FontInstance;

struct TextLine {
    std::string text;   // the bytes to draw (prefix characters already removed)
    int width = 0;      // sum of the advances
    int underline = -1; // index in text of the character a "&" prefix marks, or -1
};

// The lines of `count` bytes of `text` for the DrawText format:
// - DT_SINGLELINE: one line; CR and LF are drawn as (empty) characters;
// - otherwise CR LF, LF and CR each end a line;
// - DT_WORDBREAK: a line is broken between words (at spaces) where the next word would pass
//   maxWidth; the spaces at a break are dropped; a word wider than maxWidth keeps a line of its
//   own and is not split;
// - without DT_NOPREFIX "&&" is one "&" and "&x" marks x for underlining.
std::vector<TextLine> LayoutText(FontInstance& font, const char* text, std::size_t count, int maxWidth, UINT format);

} // namespace toolkit::gdi
