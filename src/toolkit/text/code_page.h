// Windows code pages: bytes of one of them decoded into UTF-8, with a count of what did not fit, and
// the character boundaries of double-byte code pages (where 0x5C may be the second byte of a
// character, not a backslash).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit::text {

inline constexpr unsigned kUtf8CodePage = 65001;
inline constexpr unsigned kWesternCodePage = 1252;
// At most this many UTF-8 bytes come from one byte of any code page (a double-byte character is two
// bytes and at most three in UTF-8; UTF-8 stays as long as it is).
inline constexpr std::size_t kMaxUtf8PerByte = 3;

// Whether every byte is below 0x80: such text reads the same in every code page here.
bool IsAscii(std::string_view bytes);

// 874, 932, 936, 949, 950, 1250 to 1258 and 65001 (UTF-8).
bool IsKnownCodePage(unsigned page);
bool IsDoubleByteCodePage(unsigned page);
// The code page's number and the script it is for, as "1251 (Cyrillic)"; "" for an unknown one.
std::string CodePageName(unsigned page);
// The code pages IsKnownCodePage accepts, in ascending order, for messages that list them.
const char* KnownCodePageList();

// What decoding met that the code page does not define. Each such character becomes U+FFFD.
struct DecodeProblems {
    std::size_t undefined = 0;   // bytes (or byte pairs) the code page leaves undefined; malformed UTF-8
    std::size_t cutShort = 0;    // lead bytes without their trail byte (UTF-8: a sequence cut short)
    std::size_t firstOffset = 0; // where the first problem starts, when there is one

    bool Any() const { return undefined != 0 || cutShort != 0; }
};

// Appends bytes of code page `page` decoded into UTF-8 (an unknown page reads as 1252). problems,
// when given, counts what did not fit.
void AppendDecoded(unsigned page, std::string_view bytes, std::string& out, DecodeProblems* problems = nullptr);
std::string Decode(unsigned page, std::string_view bytes, DecodeProblems* problems = nullptr);
// Decodes into `out`, which has room for bytes.size() * kMaxUtf8PerByte bytes; the length written.
std::size_t DecodeTo(unsigned page, std::string_view bytes, char* out, DecodeProblems* problems = nullptr);

// One single-byte code page's decoding, made once for many texts. It can stop at a given ASCII byte,
// so a reader that looks for a delimiter decodes the text before it in the same pass.
class SingleByteDecoder {
public:
    // The decoder of a single-byte page (874, 1250 to 1258); nullptr for any other number.
    static const SingleByteDecoder* For(unsigned page);

    struct Run {
        std::size_t read;    // bytes decoded: up to the stop byte, or all of them
        std::size_t written; // UTF-8 bytes written
    };
    // Decodes `bytes` into `out` (room for bytes.size() * kMaxUtf8PerByte) up to the first `stop`,
    // which must be ASCII, or to their end. problems, when given, counts bytes the page leaves
    // undefined, with offsets in `bytes`.
    Run DecodeUntil(std::string_view bytes, char stop, char* out, DecodeProblems* problems = nullptr) const;
    std::size_t Decode(std::string_view bytes, char* out, DecodeProblems* problems = nullptr) const;

    explicit SingleByteDecoder(const std::uint16_t* high); // the page's characters for 0x80 to 0xFF

private:
    // The UTF-8 form of every byte, ASCII included: every character of these pages is in the first
    // plane (3 bytes at most); a byte the page leaves undefined has U+FFFD's form and is marked.
    struct Form {
        char bytes[3];
        std::uint8_t length;
        bool undefined;
    };
    template <bool kStops>
    Run DecodeRun(std::string_view bytes, char stop, char* out, DecodeProblems* problems) const;

    std::array<Form, 256> m_Forms{};
};

// Bytes of the character that starts at bytes[0]: 1, 2 for a lead byte followed by a trail byte
// (double-byte pages), up to 4 for UTF-8; 1 for a byte that starts no character; 0 for no bytes.
std::size_t CharacterLength(unsigned page, std::string_view bytes);

// The longest start of `bytes`, at most maxBytes long, that cuts no character in two: what a field
// cut to a fixed buffer keeps.
std::size_t WholeCharacterPrefix(unsigned page, std::string_view bytes, std::size_t maxBytes);

// `kept` is the start of a longer text, cut after its last byte: the length that keeps only whole
// characters (a final lead byte, or a UTF-8 sequence the cut split, is dropped).
std::size_t WholeCharactersBeforeCut(unsigned page, std::string_view kept);

} // namespace toolkit::text
