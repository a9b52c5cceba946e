// Decoding through the generated tables. Bytes below 0x80 are ASCII in every code page here and
// never the second byte of a character below 0x40, so runs of ASCII are copied as they are.
#include "toolkit/text/code_page.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "toolkit/text/code_page_tables.h"
#include "toolkit/text/utf8.h"

namespace toolkit::text {
namespace {

using detail::DoubleBytePage;
using detail::SingleBytePage;

const SingleBytePage* FindSingleByte(unsigned page)
{
    for (std::size_t i = 0; i < detail::kSingleBytePageCount; ++i) {
        if (detail::kSingleBytePages[i].number == page)
            return &detail::kSingleBytePages[i];
    }
    return nullptr;
}

const DoubleBytePage* FindDoubleByte(unsigned page)
{
    for (std::size_t i = 0; i < detail::kDoubleBytePageCount; ++i) {
        if (detail::kDoubleBytePages[i].number == page)
            return &detail::kDoubleBytePages[i];
    }
    return nullptr;
}

void Problem(DecodeProblems* problems, std::size_t offset, bool cut)
{
    if (!problems)
        return;
    if (!problems->Any())
        problems->firstOffset = offset;
    ++(cut ? problems->cutShort : problems->undefined);
}

// The decoders write into a buffer of at least kMaxUtf8PerByte bytes for each byte they read (the
// caller sizes it once), so no character costs a check of the room left or a growth of the string.

// The high bit of each byte of a word read from the text: the first one set (the lowest, in a
// little-endian word) is the first byte that is not ASCII.
static_assert(std::endian::native == std::endian::little, "text words are read as little-endian");
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Copies the run of ASCII bytes that starts at `at`; returns where it ends. Eight bytes are stored
// at a time, some past the run's end: the buffer has room for three bytes out for each byte in, and
// they are overwritten by what follows.
std::size_t CopyAscii(std::string_view bytes, std::size_t at, char*& out)
{
    while (at + 8 <= bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        std::memcpy(out, &word, sizeof word);
        if (word & kHighBits) {
            const std::size_t ascii = static_cast<std::size_t>(std::countr_zero(word & kHighBits) / 8);
            out += ascii;
            return at + ascii;
        }
        at += 8;
        out += 8;
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80)
        *out++ = bytes[at++];
    return at;
}

char* PutUtf8(char32_t character, char* out)
{
    if (character >= 0xD800 && (character <= 0xDFFF || character > 0x10FFFF))
        character = kReplacementCharacter;
    if (character < 0x80) {
        *out++ = static_cast<char>(character);
    } else if (character < 0x800) {
        *out++ = static_cast<char>(0xC0 | character >> 6);
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        *out++ = static_cast<char>(0xE0 | character >> 12);
        *out++ = static_cast<char>(0x80 | (character >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | character >> 18);
        *out++ = static_cast<char>(0x80 | (character >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (character >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    }
    return out;
}

bool IsTrail(unsigned char byte) { return byte >= detail::kTrailFirst && byte <= detail::kTrailLast; }

char* DecodeDoubleByte(const DoubleBytePage& page, std::string_view bytes, char* out, DecodeProblems* problems)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        at = CopyAscii(bytes, at, out);
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) >= 0x80) {
            const unsigned char first = static_cast<unsigned char>(bytes[at]);
            if (!page.lead[first]) {
                const char32_t c = page.high[first - 0x80];
                if (c == 0)
                    Problem(problems, at, false);
                out = PutUtf8(c ? c : kReplacementCharacter, out);
                ++at;
                continue;
            }
            if (at + 1 >= bytes.size() || !IsTrail(static_cast<unsigned char>(bytes[at + 1]))) {
                Problem(problems, at, true);
                out = PutUtf8(kReplacementCharacter, out);
                ++at;
                continue;
            }
            const unsigned row = page.rowOf[first];
            const unsigned trail = static_cast<unsigned char>(bytes[at + 1]);
            const char32_t c = row ? page.rows[(row - 1) * detail::kTrailCount + trail - detail::kTrailFirst] : 0;
            if (c == 0)
                Problem(problems, at, false);
            out = PutUtf8(c ? c : kReplacementCharacter, out);
            at += 2;
        }
    }
    return out;
}

bool IsUtf8Lead(char byte)
{
    return static_cast<unsigned char>(byte) >= 0xC2 && static_cast<unsigned char>(byte) <= 0xF4;
}

// How many bytes from `start` begin a well-formed sequence (at least 1: the byte itself).
std::size_t ValidPrefixLength(std::string_view bytes, std::size_t start)
{
    const unsigned char first = static_cast<unsigned char>(bytes[start]);
    if (!IsUtf8Lead(bytes[start]))
        return 1;
    const std::size_t wanted = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    std::size_t length = 1;
    while (length < wanted && start + length < bytes.size()) {
        const unsigned char next = static_cast<unsigned char>(bytes[start + length]);
        // The second byte's range depends on the first (no overlong form, surrogate or beyond U+10FFFF).
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (length == 1) {
            if (first == 0xE0)
                low = 0xA0;
            else if (first == 0xED)
                high = 0x9F;
            else if (first == 0xF0)
                low = 0x90;
            else if (first == 0xF4)
                high = 0x8F;
        }
        if (next < low || next > high)
            break;
        ++length;
    }
    return length;
}

char* DecodeUtf8(std::string_view bytes, char* out, DecodeProblems* problems)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        at = CopyAscii(bytes, at, out);
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) >= 0x80) {
            const std::size_t start = at;
            char32_t c = 0;
            if (ReadUtf8(bytes, at, c)) {
                std::memcpy(out, bytes.data() + start, at - start);
                out += at - start;
                continue;
            }
            // The lead byte with the continuation bytes that could still follow it is one faulty
            // character (the maximal subpart); when the end of the text is what stops it, it was cut.
            const std::size_t part = ValidPrefixLength(bytes, start);
            at = start + part;
            Problem(problems, start, at == bytes.size() && part > 0 && IsUtf8Lead(bytes[start]));
            out = PutUtf8(kReplacementCharacter, out);
        }
    }
    return out;
}

std::size_t Utf8Length(std::string_view bytes)
{
    std::size_t at = 0;
    char32_t c = 0;
    ReadUtf8(bytes, at, c);
    return at;
}

} // namespace

SingleByteDecoder::SingleByteDecoder(const std::uint16_t* high)
{
    for (std::size_t b = 0; b < m_Forms.size(); ++b) {
        char32_t c = b < 0x80 ? static_cast<char32_t>(b) : high[b - 0x80];
        m_Forms[b].undefined = b >= 0x80 && c == 0;
        if (m_Forms[b].undefined)
            c = kReplacementCharacter;
        char* const start = m_Forms[b].bytes;
        m_Forms[b].length = static_cast<std::uint8_t>(PutUtf8(c, start) - start);
    }
}

const SingleByteDecoder* SingleByteDecoder::For(unsigned page)
{
    static const std::vector<SingleByteDecoder> kDecoders = [] {
        std::vector<SingleByteDecoder> decoders;
        decoders.reserve(detail::kSingleBytePageCount);
        for (std::size_t p = 0; p < detail::kSingleBytePageCount; ++p)
            decoders.emplace_back(detail::kSingleBytePages[p].high);
        return decoders;
    }();
    const SingleBytePage* found = FindSingleByte(page);
    return found ? &kDecoders[static_cast<std::size_t>(found - detail::kSingleBytePages)] : nullptr;
}

// Eight bytes at a time: each word is stored as it is, then the output moves on past its plain
// ASCII bytes only; the first byte that is not (beyond ASCII, or the stop byte) is looked at alone
// and the next word read from the byte after it. So a letter costs one look-up and a run of ASCII
// between letters no loop of its own. A stored word reaches at most 8 bytes past the output, well
// inside the room of three bytes out for each byte in while 8 bytes of input remain.
template <bool kStops>
SingleByteDecoder::Run SingleByteDecoder::DecodeRun(std::string_view bytes, char stop, char* out,
                                                    DecodeProblems* problems) const
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    const std::uint64_t stops = kOnes * static_cast<unsigned char>(stop);
    char* const start = out;
    const auto put = [&](std::size_t at) {
        const Form& form = m_Forms[data[at]];
        if (form.undefined) [[unlikely]]
            Problem(problems, at, false);
        std::memcpy(out, form.bytes, sizeof form.bytes);
        out += form.length;
    };
    std::size_t at = 0;
    while (at + 8 <= size) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + at, sizeof word);
        std::memcpy(out, &word, sizeof word);
        std::uint64_t flagged = word & kHighBits;
        if constexpr (kStops) {
            // A byte equal to the stop becomes zero; the lowest zero byte is flagged exactly (a
            // borrow can flag only bytes above it).
            const std::uint64_t equal = word ^ stops;
            flagged |= (equal - kOnes) & ~equal & kHighBits;
        }
        if (flagged == 0) {
            out += 8;
            at += 8;
            continue;
        }
        const std::size_t plain = static_cast<std::size_t>(std::countr_zero(flagged) / 8);
        out += plain;
        at += plain;
        if (kStops && data[at] == static_cast<unsigned char>(stop))
            return {at, static_cast<std::size_t>(out - start)};
        put(at++);
    }
    for (; at < size; ++at) {
        if (kStops && data[at] == static_cast<unsigned char>(stop))
            break;
        put(at);
    }
    return {at, static_cast<std::size_t>(out - start)};
}

SingleByteDecoder::Run SingleByteDecoder::DecodeUntil(std::string_view bytes, char stop, char* out,
                                                      DecodeProblems* problems) const
{
    return DecodeRun<true>(bytes, stop, out, problems);
}

std::size_t SingleByteDecoder::Decode(std::string_view bytes, char* out, DecodeProblems* problems) const
{
    return DecodeRun<false>(bytes, '\0', out, problems).written;
}

bool IsAscii(std::string_view bytes)
{
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if (word & kHighBits)
            return false;
    }
    for (; at < bytes.size(); ++at) {
        if (static_cast<unsigned char>(bytes[at]) >= 0x80)
            return false;
    }
    return true;
}

bool IsKnownCodePage(unsigned page)
{
    return page == kUtf8CodePage || FindSingleByte(page) != nullptr || FindDoubleByte(page) != nullptr;
}

bool IsDoubleByteCodePage(unsigned page) { return FindDoubleByte(page) != nullptr; }

std::string CodePageName(unsigned page)
{
    static constexpr struct {
        unsigned page;
        const char* script;
    } kNames[] = {{874, "Thai"},
                  {932, "Japanese"},
                  {936, "Simplified Chinese"},
                  {949, "Korean"},
                  {950, "Traditional Chinese"},
                  {1250, "Central European"},
                  {1251, "Cyrillic"},
                  {1252, "Western"},
                  {1253, "Greek"},
                  {1254, "Turkish"},
                  {1255, "Hebrew"},
                  {1256, "Arabic"},
                  {1257, "Baltic"},
                  {1258, "Vietnamese"},
                  {kUtf8CodePage, "UTF-8"}};
    for (const auto& name : kNames) {
        if (name.page == page)
            return std::to_string(page) + " (" + name.script + ")";
    }
    return "";
}

const char* KnownCodePageList() { return "874, 932, 936, 949, 950, 1250 to 1258, 65001 (UTF-8)"; }

std::size_t DecodeTo(unsigned page, std::string_view bytes, char* out, DecodeProblems* problems)
{
    char* end = nullptr;
    if (page == kUtf8CodePage) {
        end = DecodeUtf8(bytes, out, problems);
    } else if (const DoubleBytePage* dbcs = FindDoubleByte(page)) {
        end = DecodeDoubleByte(*dbcs, bytes, out, problems);
    } else {
        const SingleByteDecoder* single = SingleByteDecoder::For(page);
        end = out + (single ? single : SingleByteDecoder::For(kWesternCodePage))->Decode(bytes, out, problems);
    }
    return static_cast<std::size_t>(end - out);
}

void AppendDecoded(unsigned page, std::string_view bytes, std::string& out, DecodeProblems* problems)
{
    const std::size_t before = out.size();
    out.resize(before + bytes.size() * kMaxUtf8PerByte);
    out.resize(before + DecodeTo(page, bytes, out.data() + before, problems));
}

std::string Decode(unsigned page, std::string_view bytes, DecodeProblems* problems)
{
    std::string out;
    AppendDecoded(page, bytes, out, problems);
    return out;
}

std::size_t CharacterLength(unsigned page, std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80)
        return 1;
    if (page == kUtf8CodePage)
        return Utf8Length(bytes);
    const DoubleBytePage* dbcs = FindDoubleByte(page);
    if (dbcs && dbcs->lead[first] && bytes.size() >= 2 && IsTrail(static_cast<unsigned char>(bytes[1])))
        return 2;
    return 1;
}

std::size_t WholeCharacterPrefix(unsigned page, std::string_view bytes, std::size_t maxBytes)
{
    if (bytes.size() <= maxBytes)
        return bytes.size();
    if (page != kUtf8CodePage && !IsDoubleByteCodePage(page))
        return maxBytes;
    // Characters are found from the start: in a double-byte page a byte alone does not tell whether it
    // is a lead or a trail.
    std::size_t at = 0;
    while (at < maxBytes) {
        const std::size_t length = CharacterLength(page, bytes.substr(at));
        if (at + length > maxBytes)
            break;
        at += length;
    }
    return at;
}

std::size_t WholeCharactersBeforeCut(unsigned page, std::string_view kept)
{
    if (kept.empty())
        return 0;
    if (page == kUtf8CodePage) {
        // Back over continuation bytes to the last lead byte; drop its sequence if it is not whole.
        std::size_t start = kept.size() - 1;
        std::size_t back = 0;
        while (start > 0 && back < 3 && (static_cast<unsigned char>(kept[start]) & 0xC0) == 0x80) {
            --start;
            ++back;
        }
        const unsigned char first = static_cast<unsigned char>(kept[start]);
        const std::size_t wanted = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        return first >= 0xC0 && start + wanted > kept.size() ? start : kept.size();
    }
    const DoubleBytePage* dbcs = FindDoubleByte(page);
    if (!dbcs)
        return kept.size();
    std::size_t at = 0;
    while (at < kept.size()) {
        const unsigned char first = static_cast<unsigned char>(kept[at]);
        if (dbcs->lead[first] && at + 1 == kept.size())
            return at; // its trail byte was cut off
        at += CharacterLength(page, kept.substr(at));
    }
    return kept.size();
}

} // namespace toolkit::text
