// CString's operations that are more than one line.
#include "toolkit/base/cstring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "toolkit/base/ascii_case.h"

// A null argument compares as the empty text; strcmp stops at the first zero byte of either side.
int CString::Compare(const char* s) const { return std::strcmp(m_Text.c_str(), s ? s : ""); }

// Both texts end at their first zero byte (a text written through GetBuffer may hold more).
int CString::CompareNoCase(const char* s) const
{
    return toolkit::CompareIgnoringAsciiCase(std::string_view(m_Text.c_str()), std::string_view(s ? s : ""));
}

CString CString::Left(int count) const
{
    // Counts beyond the ends are clamped: Left(-1) is empty, Left(100) of "abc" is "abc".
    count = std::clamp(count, 0, GetLength());
    return CString(m_Text.substr(0, static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    // first is clamped to 0 through the length, then count to what remains: Mid(2, 10) of "hello"
    // gives "llo".
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_Text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    // count is already clamped to the length, so the start position cannot fall below zero.
    return CString(m_Text.substr(m_Text.size() - static_cast<size_t>(count)));
}

int CString::Find(char c) const
{
    const auto p = m_Text.find(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* s) const
{
    // A null needle searches for the empty text, which std::string finds at position 0.
    const auto p = m_Text.find(s ? s : "");
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const
{
    const auto p = m_Text.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

void CString::MakeUpper()
{
    for (char& c : m_Text)
        c = toolkit::UpperAscii(c);
}

void CString::MakeLower()
{
    for (char& c : m_Text)
        c = toolkit::FoldAsciiCase(c);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    // The call with no buffer only measures; the copy keeps args usable for the second, writing
    // call.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error leaves the text empty instead of keeping the old one.
    if (n < 0) {
        m_Text.clear();
        return;
    }
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    // Assigning n characters drops the zero that vsnprintf wrote at the end of the vector.
    m_Text.assign(buffer.data(), static_cast<size_t>(n));
}

char* CString::GetBuffer(int minLength)
{
    // The buffer only grows; a longer text keeps its length and content.
    if (GetLength() < minLength)
        m_Text.resize(static_cast<size_t>(minLength));
    return m_Text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means the caller wrote a zero-terminated text, measured here with strlen.
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_Text.c_str()));
    // The new length never exceeds the current size, so ReleaseBuffer can only shrink the text.
    m_Text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}
