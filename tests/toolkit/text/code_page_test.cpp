// Decoding every code page: known text, the double-byte pages' 0x5C trail bytes, bytes a page leaves
// undefined, lead bytes without their trail, and cuts that keep whole characters.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/text/code_page.h"

namespace {

using toolkit::text::Decode;
using toolkit::text::DecodeProblems;
using toolkit::text::SingleByteDecoder;

struct DecodeCase {
    unsigned page;
    std::string bytes;
    std::string text;
    std::size_t undefined;
    std::size_t cutShort;
};

// "?" below stands for U+FFFD in the expected text.
const DecodeCase kDecodeCases[] = {
    {874, "\xA1\xC3\xD8\xA7", "กรุง", 0, 0},
    {874, "a\xDB", "a\xEF\xBF\xBD", 1, 0},
    {1250, "\x8A\xB9\xE8", "Šąč", 0, 0},
    {1250, "\x81", "\xEF\xBF\xBD", 1, 0},
    {1251, "WH_Data\\\xC8\xE3\xF0\xFB", "WH_Data\\Игры", 0, 0},
    {1251, "\x98", "\xEF\xBF\xBD", 1, 0},
    {1252,
     "\xDC"
     "ber \x80",
     "Über €", 0, 0},
    {1252, "\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 5, 0},
    {1253, "\xC1\xE8\xE7\xED\xE1", "Αθηνα", 0, 0},
    {1253, "\xAA\xD2\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3, 0},
    {1254, "\xD0\xFD", "Ğı", 0, 0},
    {1255, "\xF9\xEC\xE5\xED", "שלום", 0, 0},
    {1255, "\xD9", "\xEF\xBF\xBD", 1, 0},
    {1256, "\xC7\xE1\xDA\xC7\xC8", "العاب", 0, 0},
    {1257, "\xD0\xE8\xE0", "Ščą", 0, 0},
    {1257, "\xA1", "\xEF\xBF\xBD", 1, 0},
    {1258, "Vi\xD2\xEA\xCC\xF2t", "Vi\xCC\x89\xC3\xAA\xCC\x80\xCC\xA3t", 0, 0},
    // 932: 表 and ソ end in 0x5C; half-width katakana are one byte; 0xA0 is a private-use character
    // as Windows reads it.
    {932, "\x95\x5C\x83\x5C\x82\xA0\xB1\xA0", "表ソあｱ\xEF\xA3\xB0", 0, 0},
    {932, "\x85\x40", "\xEF\xBF\xBD", 1, 0},   // a pair the page leaves undefined: one character
    {932, "a\x82", "a\xEF\xBF\xBD", 0, 1},     // the lead byte at the end
    {932, "\x82<b>", "\xEF\xBF\xBD<b>", 0, 1}, // "<" is never a trail byte
    {936, "\xB1\xED\x95\x5C", "表昞", 0, 0},
    {936,
     "\x80"
     "5",
     "€5", 0, 0}, // the euro sign Windows added to 936
    {936, "\xFF", "\xEF\xBF\xBD", 1, 0},
    {949, "\xC7\xA5\xB0\xA1", "표가", 0, 0},
    {949, "\x80", "\xEF\xBF\xBD", 1, 0},
    {950, "\xAA\xED\xA5\x5C", "表功", 0, 0},
    {950, "\xA5\n", "\xEF\xBF\xBD\n", 0, 1}, // nor a line end
    {65001,
     "\xC3\x9C"
     "ber",
     "Über", 0, 0},
    {65001, "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", 2, 0},                 // an overlong "/"
    {65001, "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3, 0}, // a surrogate
    {65001, "ab\xE2\x82", "ab\xEF\xBF\xBD", 0, 1},                         // cut short at the end: one character
    {65001,
     "\xE2\x82"
     "a",
     "\xEF\xBF\xBD"
     "a",
     1, 0}, // cut short before another character
};

TEST(CodePage, DecodesEachPageAndCountsWhatDoesNotFit)
{
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.page << ", bytes of \"" << c.text << "\"");
        DecodeProblems problems;
        EXPECT_EQ(Decode(c.page, c.bytes, &problems), c.text);
        EXPECT_EQ(problems.undefined, c.undefined);
        EXPECT_EQ(problems.cutShort, c.cutShort);
        EXPECT_EQ(problems.Any(), c.undefined + c.cutShort != 0);
    }
}

TEST(CodePage, FirstProblemOffsetPointsAtItsByte)
{
    DecodeProblems problems;
    Decode(1252, "abc\x81\x81", &problems);
    EXPECT_EQ(problems.firstOffset, 3u);
    EXPECT_EQ(problems.undefined, 2u);
}

TEST(CodePage, AsciiIsTheSameInEveryPage)
{
    std::string ascii;
    for (int b = 1; b < 0x80; ++b)
        ascii += static_cast<char>(b);
    for (unsigned page :
         {874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 65001u}) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(toolkit::text::IsKnownCodePage(page));
        DecodeProblems problems;
        EXPECT_EQ(Decode(page, ascii, &problems), ascii);
        EXPECT_FALSE(problems.Any());
    }
    for (unsigned page : {0u, 437u, 1200u, 1259u, 20127u, 65000u})
        EXPECT_FALSE(toolkit::text::IsKnownCodePage(page)) << page;
}

// ASCII is copied eight bytes at a time: a letter beyond ASCII (or an undefined byte) at each place
// of a long text, before, inside and after the eight-byte steps, comes out at its place.
TEST(CodePage, ALetterAtEachPlaceOfALongAsciiTextDecodesInPlace)
{
    const std::string ascii = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
        SCOPED_TRACE(at);
        const std::string before = ascii.substr(0, at), after = ascii.substr(at);
        DecodeProblems problems;
        EXPECT_EQ(Decode(1252, before + "\xDC" + after, &problems), before + "\xC3\x9C" + after);
        EXPECT_FALSE(problems.Any());
        EXPECT_EQ(Decode(932, before + "\x95\x5C" + after), before + "\xE8\xA1\xA8" + after);
        EXPECT_EQ(Decode(65001, before + "\xD0\x98" + after), before + "\xD0\x98" + after);
        EXPECT_EQ(Decode(1252, before + "\x81" + after, &problems), before + "\xEF\xBF\xBD" + after);
        EXPECT_EQ(problems.firstOffset, at);
    }
}

TEST(CodePage, DecodingUpToAStopByteStopsAtItsFirstOneWhereverItIs)
{
    // The stop at each place of a text of letters, ASCII and the bytes next to the stop's value
    // ('=' and '?' around '>'), also right after a letter: what was read ends at the first stop, and
    // what was written is that prefix decoded.
    const SingleByteDecoder* western = SingleByteDecoder::For(1252);
    ASSERT_NE(western, nullptr);
    const std::string text = "ab?=\xDC\xE9"
                             "cd\x81?efgh=ijklmn\xFFop?qrstuvw\xE9\xE9xyz0123456789";
    std::string out(3 * (text.size() + 1), '\0');
    for (std::size_t at = 0; at <= text.size(); ++at) {
        SCOPED_TRACE(at);
        const std::string bytes = text.substr(0, at) + ">" + text.substr(at) + ">";
        DecodeProblems problems;
        const SingleByteDecoder::Run run = western->DecodeUntil(bytes, '>', out.data(), &problems);
        EXPECT_EQ(run.read, at);
        EXPECT_EQ(out.substr(0, run.written), Decode(1252, text.substr(0, at)));
        EXPECT_EQ(problems.undefined, at > 8 ? 1u : 0u); // 0x81 (the ninth byte) is undefined in 1252
    }
    // No stop: everything is read.
    const SingleByteDecoder::Run run = western->DecodeUntil(text, '>', out.data());
    EXPECT_EQ(run.read, text.size());
    EXPECT_EQ(out.substr(0, run.written), Decode(1252, text));
    // Only single-byte pages have such a decoder.
    for (unsigned page : {932u, 936u, 949u, 950u, 65001u, 437u})
        EXPECT_EQ(SingleByteDecoder::For(page), nullptr) << page;
    for (unsigned page : {874u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u})
        EXPECT_NE(SingleByteDecoder::For(page), nullptr) << page;
}

struct CutCase {
    unsigned page;
    std::string bytes;
    std::size_t limit;
    std::size_t kept;
};

const CutCase kCutCases[] = {
    {1251, "\xC8\xE3\xF0\xFB", 3, 3},                               // single-byte: every byte is a character
    {932, "\x95\x5C\x95\x5C", 3, 2},                                // the second 表 does not fit
    {932, "a\x95\x5C", 2, 1},          {932, "\xB1\x95\x5C", 2, 1}, // a half-width katakana is one byte
    {932, "\x95\x5C", 2, 2},           {936, "\xB1\xED\xB1\xED", 4, 4}, {949, "a\xC7\xA5", 2, 1},
    {950, "\xA5\x5C\\", 2, 2}, // the backslash after 功 starts a character of its own
    {65001, "\xD0\x98\xD0\xB3", 3, 2}, {65001, "\xE2\x82\xAC", 2, 0},
};

TEST(CodePage, CutsKeepWholeCharacters)
{
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.page << ", limit " << c.limit);
        EXPECT_EQ(toolkit::text::WholeCharacterPrefix(c.page, c.bytes, c.limit), c.kept);
    }
}

TEST(CodePage, CharacterLengthsFollowLeadBytes)
{
    using toolkit::text::CharacterLength;
    EXPECT_EQ(CharacterLength(932, "\x95\x5C"), 2u);
    EXPECT_EQ(CharacterLength(932, "\x95"), 1u);     // the end cuts it: the lead byte alone
    EXPECT_EQ(CharacterLength(932, "\x95\x3E"), 1u); // ">" is no trail byte
    EXPECT_EQ(CharacterLength(1252, "\x95\x5C"), 1u);
    EXPECT_EQ(CharacterLength(65001, "\xE8\xA1\xA8"), 3u);
    EXPECT_EQ(CharacterLength(65001, "\xE8\x5C"), 1u);
    EXPECT_EQ(CharacterLength(932, ""), 0u);
}

} // namespace

namespace {

struct BeforeCutCase {
    unsigned page;
    std::string kept;
    std::size_t whole;
};

const BeforeCutCase kBeforeCutCases[] = {
    {932, "ab\x95", 2},                                 // 表's trail byte was cut off
    {932, "ab\x95\x5C", 4},   {932, "\x95\x5C\xB1", 3}, // a half-width katakana is whole
    {936, "\xB1\xED\xB1", 2}, {1251, "\xC8\xE3", 2},       {65001, "a\xE2\x82", 1}, {65001, "a\xE2\x82\xAC", 4},
    {65001, "a\xC3", 1},      {65001, "a\xF0\x9F\x98", 1}, {65001, "", 0},
};

TEST(CodePage, CutTextKeepsWholeCharactersBeforeTheCut)
{
    for (const BeforeCutCase& c : kBeforeCutCases)
        EXPECT_EQ(toolkit::text::WholeCharactersBeforeCut(c.page, c.kept), c.whole) << c.page << " " << c.kept;
}

} // namespace
