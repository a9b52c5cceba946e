// Reading the UTF-8 text DrawText is given as characters, each with the place of its first byte.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace toolkit::gdi {

struct DecodedText {
    std::vector<char32_t> characters;
    // offsets[i] is the byte where characters[i] begins; offsets[size] is the text's length.
    std::vector<std::size_t> offsets;
};

// The characters of a UTF-8 text. A byte that does not begin a well-formed sequence (overlong
// forms, surrogates and values past U+10FFFF are not well formed) stands for itself read as
// Windows-1252, the code page text came in before it was UTF-8, so a stray byte still shows a
// letter and a sequence is never split.
DecodedText DecodeUtf8(std::string_view text);

// The length in bytes of the well-formed sequence at text[at], or 0 when none begins there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

} // namespace toolkit::gdi
