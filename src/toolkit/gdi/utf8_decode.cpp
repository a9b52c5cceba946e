// UTF-8 to characters, by the well-formed byte sequences of the Unicode standard (its table 3-7).
#include "toolkit/gdi/utf8_decode.h"

#include "toolkit/gdi/font_engine.h"

namespace toolkit::gdi {

namespace {

// A continuation byte has the pattern 10xxxxxx: the top two bits masked off must leave 0x80.
bool IsTrail(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at)
{
    // The first byte is read before any length check, so `at` must be below text.size().
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF; // the second byte's range, narrower after some leads
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing past U+10FFFF
    } else {
        // The bytes 0x80 to 0xC1 and 0xF5 to 0xFF never begin a sequence.
        return 0;
    }
    // A sequence cut off by the text's end is rejected too: E2 82 at the end leaves 2 bytes for a
    // length of 3.
    if (left < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsTrail(byte(i)))
            return 0;
    return length;
}

DecodedText DecodeUtf8(std::string_view text)
{
    DecodedText decoded;
    // Each character takes at least one byte, so the byte count bounds the character count.
    decoded.characters.reserve(text.size());
    decoded.offsets.reserve(text.size() + 1);
    std::size_t at = 0;
    while (at < text.size()) {
        decoded.offsets.push_back(at);
        const std::size_t length = Utf8SequenceLength(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        // A stray byte becomes one character and the scan moves on by a single byte, so the next
        // byte is read again as a possible lead.
        if (length == 0) {
            decoded.characters.push_back(UnicodeFromAnsi(lead));
            ++at;
            continue;
        }
        // For E2 82 AC, the lead gives 0x2, then (0x2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C
        // = 0x20AC.
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (std::size_t i = 1; i < length; ++i)
            c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        decoded.characters.push_back(c);
        at += length;
    }
    // Character i spans offsets[i] to offsets[i+1]. An empty text yields the single offset 0.
    decoded.offsets.push_back(text.size());
    return decoded;
}

} // namespace toolkit::gdi
