// UTF-8 in both directions: one character read from a byte string (with a verdict on malformed
// bytes), one character written, and whether a whole string is well formed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace toolkit::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads the character that starts at text[at] and moves `at` past it. A byte that starts no
// well-formed sequence (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF,
// a sequence the end of the text cuts) is read alone and gives false; `at` then moves one byte.
bool ReadUtf8(std::string_view text, std::size_t& at, char32_t& character);

// Appends the UTF-8 bytes of one character (a surrogate or a value beyond U+10FFFF writes U+FFFD).
void AppendUtf8(char32_t character, std::string& out);

bool IsValidUtf8(std::string_view text);

// Whether a byte string holds at least one character beyond ASCII and is well-formed UTF-8: what
// a modern editor saves, and what no legacy code page is likely to give by chance.
bool LooksLikeUtf8Text(std::string_view text);

} // namespace toolkit::text
