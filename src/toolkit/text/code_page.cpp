// Decoding through the generated tables. Bytes below 0x80 are ASCII in every code page here and
// never the second byte of a character below 0x40, so runs of ASCII are copied as they are.
#include "toolkit/text/code_page.h"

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

// Copies the run of ASCII bytes that starts at `at`; returns where it ends.
std::size_t CopyAscii(std::string_view bytes, std::size_t at, std::string& out)
{
    std::size_t end = at;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80)
        ++end;
    out.append(bytes.data() + at, end - at);
    return end;
}

void DecodeSingleByte(const SingleBytePage& page, std::string_view bytes, std::string& out, DecodeProblems* problems)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        at = CopyAscii(bytes, at, out);
        for (; at < bytes.size() && static_cast<unsigned char>(bytes[at]) >= 0x80; ++at) {
            const char32_t c = page.high[static_cast<unsigned char>(bytes[at]) - 0x80];
            if (c == 0)
                Problem(problems, at, false);
            AppendUtf8(c ? c : kReplacementCharacter, out);
        }
    }
}

bool IsTrail(unsigned char byte) { return byte >= detail::kTrailFirst && byte <= detail::kTrailLast; }

void DecodeDoubleByte(const DoubleBytePage& page, std::string_view bytes, std::string& out, DecodeProblems* problems)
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
                AppendUtf8(c ? c : kReplacementCharacter, out);
                ++at;
                continue;
            }
            if (at + 1 >= bytes.size() || !IsTrail(static_cast<unsigned char>(bytes[at + 1]))) {
                Problem(problems, at, true);
                AppendUtf8(kReplacementCharacter, out);
                ++at;
                continue;
            }
            const unsigned row = page.rowOf[first];
            const unsigned trail = static_cast<unsigned char>(bytes[at + 1]);
            const char32_t c = row ? page.rows[(row - 1) * detail::kTrailCount + trail - detail::kTrailFirst] : 0;
            if (c == 0)
                Problem(problems, at, false);
            AppendUtf8(c ? c : kReplacementCharacter, out);
            at += 2;
        }
    }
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

void DecodeUtf8(std::string_view bytes, std::string& out, DecodeProblems* problems)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        at = CopyAscii(bytes, at, out);
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) >= 0x80) {
            const std::size_t start = at;
            char32_t c = 0;
            if (ReadUtf8(bytes, at, c)) {
                out.append(bytes.data() + start, at - start);
                continue;
            }
            // The lead byte with the continuation bytes that could still follow it is one faulty
            // character (the maximal subpart); when the end of the text is what stops it, it was cut.
            const std::size_t part = ValidPrefixLength(bytes, start);
            at = start + part;
            Problem(problems, start, at == bytes.size() && part > 0 && IsUtf8Lead(bytes[start]));
            AppendUtf8(kReplacementCharacter, out);
        }
    }
}

std::size_t Utf8Length(std::string_view bytes)
{
    std::size_t at = 0;
    char32_t c = 0;
    ReadUtf8(bytes, at, c);
    return at;
}

} // namespace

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

void AppendDecoded(unsigned page, std::string_view bytes, std::string& out, DecodeProblems* problems)
{
    out.reserve(out.size() + bytes.size());
    if (page == kUtf8CodePage) {
        DecodeUtf8(bytes, out, problems);
        return;
    }
    if (const DoubleBytePage* dbcs = FindDoubleByte(page)) {
        DecodeDoubleByte(*dbcs, bytes, out, problems);
        return;
    }
    const SingleBytePage* single = FindSingleByte(page);
    DecodeSingleByte(single ? *single : *FindSingleByte(kWesternCodePage), bytes, out, problems);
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
