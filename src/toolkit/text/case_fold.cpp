// Simple case folding through the table generated from CaseFolding.txt; ASCII folds without it.
#include "toolkit/text/case_fold.h"

#include <algorithm>

#include "toolkit/text/case_folding_table.h"
#include "toolkit/text/utf8.h"

namespace toolkit::text {
namespace {

// One step through a UTF-8 text: the folded character, or the malformed byte itself marked as such
// (values above U+10FFFF never come from a character).
char32_t NextFolded(std::string_view text, std::size_t& at)
{
    char32_t c = 0;
    if (!ReadUtf8(text, at, c))
        return 0x110000 + c;
    return SimpleCaseFold(c);
}

} // namespace

char32_t SimpleCaseFold(char32_t character)
{
    if (character < 0x80)
        return character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character;
    const detail::CaseFold* end = detail::kCaseFolds + detail::kCaseFoldCount;
    const detail::CaseFold* found = std::lower_bound(
        detail::kCaseFolds, end, character, [](const detail::CaseFold& fold, char32_t c) { return fold.from < c; });
    return found != end && found->from == character ? found->to : character;
}

std::string FoldCase(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t start = at;
        char32_t c = 0;
        if (ReadUtf8(utf8, at, c))
            AppendUtf8(SimpleCaseFold(c), out);
        else
            out.append(utf8.data() + start, at - start);
    }
    return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (NextFolded(a, i) != NextFolded(b, j))
            return false;
    }
    return i == a.size() && j == b.size();
}

} // namespace toolkit::text
