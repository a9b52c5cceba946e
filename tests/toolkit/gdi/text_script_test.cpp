// Text of every script: UTF-8 read as characters, right-to-left order, joined Arabic letters, marks
// on their letters, characters from fallback faces, and line breaks in text without spaces. The
// fonts come from the machine through fontconfig (scripts/install-deps.sh installs them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "tests/toolkit/gdi/text_canvas.h"
#include "toolkit/gdi/harfbuzz_requested.h"
#include "toolkit/gdi/font_engine.h"
#include "toolkit/gdi/text_layout.h"
#include "toolkit/gdi/utf8_decode.h"

using texttest::Canvas;

namespace {

LOGFONT Face(const char* family, int height = -28)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
    return lf;
}

// A canvas with a font selected, drawing single lines from its left edge.
class ScriptCanvas : public Canvas {
public:
    explicit ScriptCanvas(const char* family = "Arial", int width = 400, int height = 80)
        : Canvas(width, height)
    {
        LOGFONT lf = Face(family);
        EXPECT_TRUE(m_Font.CreateFontIndirect(&lf)) << family;
        DC().SelectObject(&m_Font);
    }
    ~ScriptCanvas() { DC().SelectObject(static_cast<CFont*>(nullptr)); }
    void Draw(const std::string& text, int left = 10)
    {
        CRect rect(left, 10, Width(), Height());
        DC().DrawText(text.c_str(), -1, &rect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    int Extent(const std::string& text) { return DC().GetTextExtent(text.c_str(), -1).cx; }
    toolkit::gdi::FontInstance& Instance() { return *m_Font.GetInstance(); }

private:
    CFont m_Font;
};

// The family fontconfig gives for a name: the test fonts must be the machine's own.
std::string FamilyFound(const char* family)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string found;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        found = reinterpret_cast<const char*>(name);
    if (match)
        FcPatternDestroy(match);
    return found;
}

} // namespace

TEST(ScriptUtf8, BytesBecomeCharactersAndWhatIsNotUtf8ReadsAsWindows1252)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<char32_t> characters;
        std::vector<std::size_t> offsets;
    };
    const Case cases[] = {
        {"ASCII", "Ab", {U'A', U'b'}, {0, 1, 2}},
        {"two, three and four bytes", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x8C\x99", {0xE9, 0x65E5, 0x1F319}, {0, 2, 5, 9}},
        {"a lone 1252 byte", "caf\xE9", {U'c', U'a', U'f', 0xE9}, {0, 1, 2, 3, 4}},
        {"a 1252 euro byte", "\x80", {0x20AC}, {0, 1}},
        {"a sequence cut short", "\xC3", {0xC3}, {0, 1}},
        {"an overlong slash", "\xC0\xAF", {0xC0, 0xAF}, {0, 1, 2}},
        {"a surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x20AC}, {0, 1, 2, 3}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {0xF4, 0x90, 0x20AC, 0x20AC}, {0, 1, 2, 3, 4}},
        {"a lead without its trail",
         "\xE6\x97"
         "A",
         {0xE6, 0x2014, U'A'},
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const toolkit::gdi::DecodedText decoded = toolkit::gdi::DecodeUtf8(c.bytes);
        EXPECT_EQ(decoded.characters, c.characters);
        EXPECT_EQ(decoded.offsets, c.offsets);
    }
}

TEST(ScriptShaper, OnlyTextThatNeedsShapingOpensHarfBuzz)
{
    // In a process of its own: Latin text and a character from a fallback face are drawn without
    // asking for HarfBuzz; a Hebrew word opens it. Whether it is in memory only tells after the
    // Hebrew word: in the sanitizer build FFmpeg's dependencies map it from the start.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto harfBuzzMapped = [] {
        std::ifstream maps("/proc/self/maps");
        const std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
        return all.find("libharfbuzz") != std::string::npos;
    };
    EXPECT_EXIT(
        {
            ScriptCanvas canvas;
            canvas.Draw("Moonweir Caf\xC3\xA9 \xE6\x97\xA5");
            const bool openedForLatin = toolkit::gdi::HarfBuzzRequested();
            canvas.Draw("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
            std::exit(!openedForLatin && toolkit::gdi::HarfBuzzRequested() && harfBuzzMapped() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ScriptFonts, TheFontsForEveryScriptAreInstalled)
{
    // DejaVu Sans (Hebrew, Arabic, Greek, Cyrillic, Vietnamese), a Thai face and a CJK face.
    for (const char* family : {"DejaVu Sans", "Garuda", "Droid Sans Fallback"})
        EXPECT_EQ(FamilyFound(family), family) << "scripts/install-deps.sh installs it";
}

TEST(ScriptFallback, ACharacterTheFaceLacksComesFromAnotherInstalledFace)
{
    // Arial's substitute has none of these; each is drawn from a face that has it, at the same size,
    // not as the missing-glyph box.
    ScriptCanvas missing;
    missing.Draw("\xF3\xB0\x80\x80"); // U+F0000, private use: no face has it
    struct Case {
        const char* name;
        std::string text;
        char32_t character;
    };
    const Case cases[] = {
        {"CJK", "\xE6\x97\xA5", 0x65E5},
        {"Thai", "\xE0\xB8\x81", 0x0E01},
        {"Arabic", "\xD8\xA8", 0x0628},
        {"Georgian", "\xE1\x83\x90", 0x10D0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptCanvas canvas;
        ASSERT_FALSE(canvas.Instance().Has(c.character)) << "the test needs a character Arial lacks";
        canvas.Draw(c.text);
        EXPECT_GT(canvas.InkCount(), 20);
        EXPECT_FALSE(canvas.SameAs(missing));
        toolkit::gdi::FontInstance* fallback = canvas.Instance().FallbackFor(c.character);
        ASSERT_NE(fallback, nullptr);
        EXPECT_TRUE(fallback->Has(c.character));
        EXPECT_EQ(fallback->Metrics().emHeight, canvas.Instance().Metrics().emHeight);
        EXPECT_GT(canvas.Extent(c.text), 0);
    }
}

TEST(ScriptBidi, AHebrewTitleIsDrawnRightToLeft)
{
    // "שלום" written first letter first: its letters stand from right to left, the first rightmost.
    // Drawn one by one from the left in the reverse order they must give the same pixels; in the
    // written order they must not.
    const std::vector<std::string> letters = {"\xD7\xA9", "\xD7\x9C", "\xD7\x95", "\xD7\x9D"};
    std::string word;
    for (const std::string& letter : letters)
        word += letter;
    ScriptCanvas whole("DejaVu Sans");
    whole.Draw(word);
    ASSERT_GT(whole.InkCount(), 50);

    auto oneByOne = [&](bool reversed) {
        auto canvas = std::make_unique<ScriptCanvas>("DejaVu Sans");
        int left = 10;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const std::string& letter = letters[reversed ? letters.size() - 1 - i : i];
            canvas->Draw(letter, left);
            left += canvas->Extent(letter);
        }
        return canvas;
    };
    EXPECT_TRUE(whole.SameAs(*oneByOne(true)));
    EXPECT_FALSE(whole.SameAs(*oneByOne(false)));
    EXPECT_EQ(whole.Extent(word), whole.Extent(letters[0]) + whole.Extent(letters[1]) + whole.Extent(letters[2]) +
                                      whole.Extent(letters[3]));
}

TEST(ScriptBidi, LatinInsideARightToLeftTitleKeepsItsOwnOrder)
{
    // "שלום ABC": the paragraph reads from the right (its first letter is Hebrew), so "ABC" stands
    // at the left end, in its own order, and the Hebrew word at the right.
    ScriptCanvas mixed("DejaVu Sans");
    mixed.Draw("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ABC");
    ScriptCanvas parts("DejaVu Sans");
    parts.Draw("ABC");
    const int left = 10 + parts.Extent("ABC ");
    parts.Draw("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", left);
    EXPECT_TRUE(mixed.SameAs(parts));
}

TEST(ScriptShaping, ArabicLettersAreJoined)
{
    // "بيت": joined, its letters take their initial, medial and final forms, unlike the same
    // letters drawn apart (their isolated forms) in the same right-to-left order.
    const std::vector<std::string> letters = {"\xD8\xA8", "\xD9\x8A", "\xD8\xAA"};
    ScriptCanvas joined("DejaVu Sans");
    joined.Draw(letters[0] + letters[1] + letters[2]);
    ASSERT_GT(joined.InkCount(), 50);
    ScriptCanvas apart("DejaVu Sans");
    int left = 10;
    for (std::size_t i = letters.size(); i-- > 0;) {
        apart.Draw(letters[i], left);
        left += apart.Extent(letters[i]);
    }
    EXPECT_FALSE(joined.SameAs(apart));
    // Joined, the word is narrower than its isolated letters side by side.
    EXPECT_LT(joined.Extent(letters[0] + letters[1] + letters[2]), left - 10);
}

TEST(ScriptShaping, MarksSitOnTheirBaseLetters)
{
    struct Case {
        const char* name;
        const char* family;
        std::string base;
        std::string marked;
    };
    // Thai: ko kai with sara ii and mai ek above it; Vietnamese: e with circumflex and acute.
    const Case cases[] = {
        {"Thai", "Garuda", "\xE0\xB8\x81", "\xE0\xB8\x81\xE0\xB8\xB5\xE0\xB9\x88"},
        {"Vietnamese", "DejaVu Sans", "e", "e\xCC\x82\xCC\x81"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptCanvas base(c.family);
        base.Draw(c.base);
        ScriptCanvas marked(c.family);
        marked.Draw(c.marked);
        // The marks take no room of their own and stand above the letter, within its width.
        EXPECT_EQ(marked.Extent(c.marked), base.Extent(c.base));
        const CRect baseInk = base.Ink();
        const CRect markedInk = marked.Ink();
        EXPECT_LT(markedInk.top, baseInk.top - 3);
        EXPECT_EQ(markedInk.bottom, baseInk.bottom);
        EXPECT_GE(markedInk.left, baseInk.left - 2);
        EXPECT_LE(markedInk.right, baseInk.right + 2);
    }
}

TEST(ScriptShaping, AVietnameseLetterWrittenWithMarksDrawsAsItsPrecomposedForm)
{
    // ế as e + U+0302 + U+0301 and as U+1EBF: the same letter, the same pixels.
    ScriptCanvas decomposed("DejaVu Sans");
    decomposed.Draw("Vi\xE1\xBB\x87t ti\xE1\xBA\xBFng e\xCC\x82\xCC\x81");
    ScriptCanvas precomposed("DejaVu Sans");
    precomposed.Draw("Vi\xE1\xBB\x87t ti\xE1\xBA\xBFng \xE1\xBA\xBF");
    EXPECT_TRUE(decomposed.SameAs(precomposed));
}

TEST(ScriptShaping, ThaiMarksStackAboveEachOther)
{
    // Mai ek over sara ii stands higher than mai ek alone over the letter.
    ScriptCanvas vowelAndTone("Garuda");
    vowelAndTone.Draw("\xE0\xB8\x81\xE0\xB8\xB5\xE0\xB9\x88");
    ScriptCanvas toneOnly("Garuda");
    toneOnly.Draw("\xE0\xB8\x81\xE0\xB9\x88");
    EXPECT_LT(vowelAndTone.Ink().top, toneOnly.Ink().top);
}

namespace {

std::vector<std::string> LinesOf(const char* family, const std::string& text, int width)
{
    LOGFONT lf = Face(family);
    CFont font;
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
    std::lock_guard<std::mutex> guard(toolkit::gdi::FontInstance::Lock());
    std::vector<std::string> lines;
    for (const toolkit::gdi::TextLine& line :
         toolkit::gdi::LayoutText(*font.GetInstance(), text.data(), text.size(), width, DT_WORDBREAK | DT_NOPREFIX))
        lines.push_back(line.text);
    return lines;
}

int WidthOf(const char* family, const std::string& text)
{
    ScriptCanvas canvas(family);
    return canvas.Extent(text);
}

} // namespace

TEST(ScriptLineBreaks, TextWithoutSpacesBreaksWhereItsScriptAllows)
{
    // 日本語のテキスト。 ("Japanese text.") and สวัสดีครับ ("hello" and a polite word).
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD"
                                 "\xE3\x82\xB9\xE3\x83\x88\xE3\x80\x82";
    const std::string thaiHello = "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5";
    const std::string thaiPolite = "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A";
    struct Case {
        const char* name;
        const char* family;
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Three ideographs a line; the full stop never begins a line, so it stays with its word.
        {"Japanese",
         "Droid Sans Fallback",
         japanese,
         WidthOf("Droid Sans Fallback", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E") + 2,
         {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD",
          "\xE3\x82\xB9\xE3\x83\x88\xE3\x80\x82"}},
        // Thai breaks between its words, not inside them.
        {"Thai",
         "Garuda",
         thaiHello + thaiPolite,
         WidthOf("Garuda", thaiHello + "\xE0\xB8\x84") + 1,
         {thaiHello, thaiPolite}},
        // Latin still breaks only at spaces.
        {"Latin", "Arial", "Moonweir Wrenhollow", WidthOf("Arial", "Moonweir Wren"), {"Moonweir", "Wrenhollow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = LinesOf(c.family, c.text, c.width);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines)
            for (std::size_t at = 0; at < line.size();) {
                const std::size_t length = toolkit::gdi::Utf8SequenceLength(line, at);
                ASSERT_GT(length, 0u) << "a line holds whole characters";
                at += length;
            }
    }
}

TEST(ScriptLineBreaks, AFullStopStaysOnTheLineOfItsIdeograph)
{
    // With room for exactly 日本。, the break falls before 本 rather than before the full stop.
    const std::string text = "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x80\x82";
    const int width = WidthOf("Droid Sans Fallback", "\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(LinesOf("Droid Sans Fallback", text, width),
              (std::vector<std::string>{"\xE6\x97\xA5", "\xE6\x9C\xAC\xE3\x80\x82"}));
}
