// Where a line may break in text written without spaces between its words: between the ideographs
// and kana of Chinese and Japanese (not before closing punctuation nor after opening punctuation),
// and between Thai words, found by libthai's dictionary. Korean, like Latin, breaks at spaces.
#pragma once

#include <vector>

namespace toolkit::gdi {

// For each character, whether a line may begin at it though no space comes before it. Empty when
// the text has no such place (no character of these scripts), as for Latin text.
std::vector<bool> BreaksWithoutSpaces(const std::vector<char32_t>& text);

} // namespace toolkit::gdi
