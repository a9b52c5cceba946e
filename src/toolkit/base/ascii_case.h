// Comparing 8-bit texts with the letters A to Z counting as a to z (no other folding: the
// platform's file names, profile keys and the system's own text comparisons worked this way).
#pragma once

#include <string_view>

namespace toolkit {

constexpr char FoldAsciiCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i]))
            return false;
    return true;
}

} // namespace toolkit
