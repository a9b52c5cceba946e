#include "toolkit/gdi/text_layout.h"

#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/font_engine.h"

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

TextLine MakeLine(const HardLine& hard, std::size_t start, std::size_t end, const std::vector<int>& advanceSum)
{
    TextLine line;
    line.text = hard.text.substr(start, end - start);
    line.width = advanceSum[end] - advanceSum[start];
    if (hard.underline >= static_cast<int>(start) && hard.underline < static_cast<int>(end))
        line.underline = hard.underline - static_cast<int>(start);
    return line;
}

// Greedy word wrap of one hard line.
void WrapLine(FontInstance& font, const HardLine& hard, int maxWidth, std::vector<TextLine>& out)
{
    const std::string& s = hard.text;
    const std::size_t n = s.size();
    std::vector<int> advanceSum(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        advanceSum[i + 1] = advanceSum[i] + font.BoxOf(static_cast<unsigned char>(s[i])).advance;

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
            while (wordStart < n && s[wordStart] == ' ')
                ++wordStart;
            if (wordStart >= n) {
                // The rest of the line is spaces (or nothing): it ends here as written.
                out.push_back(MakeLine(hard, lineStart, n, advanceSum));
                pos = n;
                break;
            }
            std::size_t wordEnd = wordStart;
            while (wordEnd < n && s[wordEnd] != ' ')
                ++wordEnd;
            const int width = advanceSum[wordEnd] - advanceSum[lineStart];
            if (width > maxWidth && hasWord) {
                out.push_back(MakeLine(hard, lineStart, fitEnd, advanceSum));
                pos = wordStart;
                break;
            }
            fitEnd = wordEnd;
            hasWord = true;
            i = wordEnd;
            if (width > maxWidth) {
                // A single word wider than the line stands alone and is clipped.
                out.push_back(MakeLine(hard, lineStart, wordEnd, advanceSum));
                pos = wordEnd;
                while (pos < n && s[pos] == ' ')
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
        line.width = font.Width(line.text.data(), line.text.size());
        line.underline = hard.underline;
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace toolkit::gdi
