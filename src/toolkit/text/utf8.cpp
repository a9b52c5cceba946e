// Reading and writing UTF-8, strictly: the forms the standard allows and nothing else.
#include "toolkit/text/utf8.h"

namespace toolkit::text {

// Expects at < text.size(), since the first byte is read unchecked. The lead byte picks the
// sequence length, its payload bits and the smallest value that length may carry, and each
// continuation byte shifts in six more bits. Example: E2 82 AC starts at value 0x02, becomes 0x82,
// then 0x20AC, which is at least 0x800 and so is accepted.
bool ReadUtf8(std::string_view text, std::size_t& at, char32_t& character)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) {
        character = first;
        ++at;
        return true;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    // 0xC0 and 0xC1 are left out because they could only encode values below 0x80, and 0xF5 and
    // above would start values past U+10FFFF; such bytes keep length 0.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        value = first & 0x1F;
        least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        value = first & 0x0F;
        least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        value = first & 0x07;
        least = 0x10000;
    }
    // A zero length means a continuation byte or a lead byte that is never allowed. A sequence
    // running past the end fails here, before any of its bytes are read.
    bool good = length != 0 && at + length <= text.size();
    for (std::size_t i = 1; good && i < length; ++i) {
        const unsigned char next = byte(at + i);
        // The loop stops at the first byte that is not 10xxxxxx, so `value` may be partial, but
        // `good` is already false then.
        good = (next & 0xC0) == 0x80;
        value = value << 6 | (next & 0x3F);
    }
    // `least` rejects overlong forms: E0 80 80 gives 0, below 0x800. The other tests reject F4 90
    // 80 80 (beyond U+10FFFF) and ED A0 80 (a surrogate).
    good = good && value >= least && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    if (!good) {
        // On failure the lone byte itself is handed back as the character.
        character = first;
        ++at;
        return false;
    }
    character = value;
    at += length;
    return true;
}

void AppendUtf8(char32_t character, std::string& out)
{
    // One test covers both cases: surrogates D800 to DFFF, and anything above 10FFFF, since both
    // are at least D800.
    if (character >= 0xD800 && (character <= 0xDFFF || character > 0x10FFFF))
        character = kReplacementCharacter;
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | character >> 6);
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | character >> 12);
        out += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        // Only 10000 to 10FFFF reaches here, so the lead byte is at most 0xF4.
        out += static_cast<char>(0xF0 | character >> 18);
        out += static_cast<char>(0x80 | (character >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text)
{
    std::size_t at = 0;
    char32_t character = 0;
    while (at < text.size()) {
        // ASCII bytes are skipped without a call. Any byte at or above 0x80 goes through ReadUtf8,
        // and its first failure ends the scan.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        if (!ReadUtf8(text, at, character))
            return false;
    }
    return true;
}

bool LooksLikeUtf8Text(std::string_view text)
{
    // An all-ASCII or empty string gives false: it is equally valid in any code page, so it says
    // nothing for UTF-8.
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return IsValidUtf8(text);
    }
    return false;
}

} // namespace toolkit::text
