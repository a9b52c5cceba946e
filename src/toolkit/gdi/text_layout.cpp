// Text into lines: line breaks, the "&" prefix, and word wrap by the characters' advances.
#include "toolkit/gdi/text_layout.h"

#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/font_engine.h"
#include "toolkit/gdi/line_breaks.h"
#include "toolkit/gdi/utf8_decode.h"

namespace toolkit::gdi {

namespace {

// One line of the text as written (between line breaks), prefixes resolved.
struct HardLine {
    std::string text;
    int underline = -1;
};

std::vector<HardLine> SplitHardLines(const char* text, std::size_t count, UINT format)
{
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool prefix = (format & DT_NOPREFIX) == 0;
    std::vector<HardLine> lines(1);
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[i];
        if (!single && (c == '\r' || c == '\n')) {
            if (c == '\r' && i + 1 < count && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
            continue;
        }
        HardLine& line = lines.back();
        if (prefix && c == '&') {
            if (i + 1 >= count)
                continue; // a prefix with nothing behind it shows nothing
            ++i;
            if (text[i] != '&')
                line.underline = static_cast<int>(line.text.size());
            if (!single && (text[i] == '\r' || text[i] == '\n')) {
                --i; // the break is handled as a break
                line.underline = -1;
                continue;
            }
            line.text += text[i];
            continue;
        }
        line.text += c;
    }
    return lines;
}

// The characters [start, end) of a hard line as a line of their own.
TextLine MakeLine(FontInstance& font, const HardLine& hard, const DecodedText& decoded, std::size_t start,
                  std::size_t end)
{
    TextLine line;
    const std::size_t from = decoded.offsets[start];
    const std::size_t to = decoded.offsets[end];
    line.text = hard.text.substr(from, to - from);
    line.shaped = ShapeLine(font, line.text);
    line.width = line.shaped.width;
    if (hard.underline >= static_cast<int>(from) && hard.underline < static_cast<int>(to))
        line.underline = hard.underline - static_cast<int>(from);
    return line;
}

// Greedy word wrap of one hard line, character by character.
void WrapLine(FontInstance& font, const HardLine& hard, int maxWidth, std::vector<TextLine>& out)
{
    const DecodedText decoded = DecodeUtf8(hard.text);
    const std::vector<char32_t>& s = decoded.characters;
    const std::size_t n = s.size();
    const std::vector<int> advances = CharacterAdvances(font, decoded);
    std::vector<int> advanceSum(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        advanceSum[i + 1] = advanceSum[i] + advances[i];
    const std::vector<bool> breaks = BreaksWithoutSpaces(s);
    // A word ends at a space, or where a line may break without one.
    const auto endsWord = [&](std::size_t wordStart, std::size_t i) {
        return s[i] == U' ' || (i > wordStart && !breaks.empty() && breaks[i]);
    };

    std::size_t pos = 0;
    bool first = true;
    while (first || pos < n) {
        first = false;
        const std::size_t lineStart = pos;
        std::size_t fitEnd = 0;
        bool hasWord = false;
        std::size_t i = pos;
        for (;;) {
            std::size_t wordStart = i;
            while (wordStart < n && s[wordStart] == U' ')
                ++wordStart;
            if (wordStart >= n) {
                // The rest of the line is spaces (or nothing): it ends here as written.
                out.push_back(MakeLine(font, hard, decoded, lineStart, n));
                pos = n;
                break;
            }
            std::size_t wordEnd = wordStart;
            while (wordEnd < n && !endsWord(wordStart, wordEnd))
                ++wordEnd;
            const int width = advanceSum[wordEnd] - advanceSum[lineStart];
            if (width > maxWidth && hasWord) {
                out.push_back(MakeLine(font, hard, decoded, lineStart, fitEnd));
                pos = wordStart;
                break;
            }
            fitEnd = wordEnd;
            hasWord = true;
            i = wordEnd;
            if (width > maxWidth) {
                // A single word wider than the line stands alone and is clipped.
                out.push_back(MakeLine(font, hard, decoded, lineStart, wordEnd));
                pos = wordEnd;
                while (pos < n && s[pos] == U' ')
                    ++pos;
                break;
            }
        }
    }
}

} // namespace

std::vector<TextLine> LayoutText(FontInstance& font, const char* text, std::size_t count, int maxWidth, UINT format)
{
    std::vector<TextLine> lines;
    if (!text || count == 0)
        return lines;
    const bool wrap = (format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0;
    for (const HardLine& hard : SplitHardLines(text, count, format)) {
        if (wrap && !hard.text.empty()) {
            WrapLine(font, hard, maxWidth, lines);
            continue;
        }
        TextLine line;
        line.text = hard.text;
        line.shaped = ShapeLine(font, line.text);
        line.width = line.shaped.width;
        line.underline = hard.underline;
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace toolkit::gdi
