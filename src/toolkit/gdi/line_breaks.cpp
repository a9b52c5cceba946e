// Line breaks inside text without spaces: CJK by character class, Thai by libthai. The Thai
// dictionary is loaded on the first Thai text that is broken into lines, never before.
#include "toolkit/gdi/line_breaks.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <string>

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include "toolkit/base/executable_folder.h"

namespace toolkit::gdi {

namespace {

bool IsThai(char32_t c) { return c >= 0x0E01 && c <= 0x0E5B; }

// Ideographs, kana, bopomofo, CJK symbols and full-width forms: a line may break before or after
// each.
bool IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x312F) || (c >= 0x31A0 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// What may not begin a line: closing punctuation, small kana, prolonged sound and iteration marks,
// the combining voicing marks.
bool NoBreakBefore(char32_t c)
{
    static constexpr char32_t kClosing[] = U"!),.:;?]}\u3001\u3002\u3005\u3009\u300B\u300D\u300F\u3011\u3015\u3017"
                                           U"\u3019\u301F\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087"
                                           U"\u308E\u3099\u309A\u309B\u309C\u309D\u309E\u30A1\u30A3\u30A5\u30A7"
                                           U"\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\u30FB\u30FC\u30FD"
                                           U"\u30FE\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF60";
    return std::char_traits<char32_t>::find(kClosing, std::size(kClosing) - 1, c) != nullptr;
}

// What may not end a line: opening punctuation.
bool NoBreakAfter(char32_t c)
{
    static constexpr char32_t kOpening[] = U"([{\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D\uFF08\uFF3B"
                                           U"\uFF5B\uFF5F";
    return std::char_traits<char32_t>::find(kOpening, std::size(kOpening) - 1, c) != nullptr;
}

// libthai's word breaker with its dictionary, made on first use and kept for the program's life:
// the machine's dictionary (where libthai looks, LIBTHAI_DICTDIR first), else the one a portable
// folder carries beside the program (share/libthai/thbrk.tri), for a system without libthai's data.
// Null when neither can be read: Thai then breaks at spaces only.
ThBrk* ThaiBreaker()
{
    static ThBrk* breaker = [] {
        if (ThBrk* machines = th_brk_new(nullptr))
            return machines;
        const std::filesystem::path folder = toolkit::base::ExecutableFolder();
        if (folder.empty())
            return static_cast<ThBrk*>(nullptr);
        const std::filesystem::path carried = folder / "share" / "libthai" / "thbrk.tri";
        std::error_code error;
        return std::filesystem::is_regular_file(carried, error) ? th_brk_new(carried.c_str()) : nullptr;
    }();
    return breaker;
}

void AddThaiBreaks(const std::vector<char32_t>& text, std::size_t begin, std::size_t end, std::vector<bool>& breaks)
{
    ThBrk* breaker = ThaiBreaker();
    if (!breaker)
        return;
    std::vector<wchar_t> words(text.begin() + static_cast<std::ptrdiff_t>(begin),
                               text.begin() + static_cast<std::ptrdiff_t>(end));
    words.push_back(L'\0');
    std::vector<int> positions(end - begin);
    const int found = th_brk_wc_find_breaks(breaker, words.data(), positions.data(), positions.size());
    for (int k = 0; k < found; ++k) {
        const auto at = static_cast<std::size_t>(positions[static_cast<std::size_t>(k)]);
        if (at > 0 && at < end - begin)
            breaks[begin + at] = true;
    }
}

} // namespace

std::vector<bool> BreaksWithoutSpaces(const std::vector<char32_t>& text)
{
    if (std::none_of(text.begin(), text.end(), [](char32_t c) { return IsThai(c) || IsCjk(c); }))
        return {};
    std::vector<bool> breaks(text.size(), false);
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char32_t before = text[i - 1];
        const char32_t at = text[i];
        if ((IsCjk(before) || IsCjk(at)) && !NoBreakBefore(at) && !NoBreakAfter(before))
            breaks[i] = true;
    }
    for (std::size_t i = 0; i < text.size();) {
        if (!IsThai(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsThai(text[end]))
            ++end;
        if (end - i > 1)
            AddThaiBreaks(text, i, end, breaks);
        i = end;
    }
    return breaks;
}

} // namespace toolkit::gdi
