// Comparing 8-bit texts with the letters A to Z counting as a to z (no other folding: the
// platform's file names, profile keys and the system's own text comparisons worked this way).
// Nothing here depends on the C library's locale.
#pragma once

#include <string_view>

namespace toolkit {

// A to Z become a to z; every other byte stays as it is.
constexpr char FoldAsciiCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// a to z become A to Z; every other byte stays as it is.
constexpr char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i]))
            return false;
    return true;
}

// Orders the texts by their folded bytes taken as unsigned, a text before any longer text it begins:
// the difference of the first folded bytes that differ (a missing byte counting as 0), else 0.
constexpr int CompareIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int x = static_cast<unsigned char>(FoldAsciiCase(a[i]));
        const int y = static_cast<unsigned char>(FoldAsciiCase(b[i]));
        if (x != y)
            return x - y;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() > b.size() ? static_cast<unsigned char>(FoldAsciiCase(a[n]))
                               : -static_cast<int>(static_cast<unsigned char>(FoldAsciiCase(b[n])));
}

} // namespace toolkit
