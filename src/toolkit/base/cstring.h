// CString: an owned, growable 8-bit text with the toolkit's usual operations.
#pragma once

#include <cstdarg>
#include <string>

#include "toolkit/base/win_types.h"

// Wraps a std::string; every constructor and operator here that takes a const char* treats null as
// the empty text.
class CString {
public:
    CString() = default;
    CString(const char* s)
        : m_Text(s ? s : "")
    {}
    // length bytes are copied as given, zeros included, so s must hold at least that many.
    CString(const char* s, int length)
        : m_Text(s ? std::string(s, static_cast<size_t>(length)) : std::string())
    {}
    CString(const std::string& s)
        : m_Text(s)
    {}
    // repeat copies of c: CString('x', 3) is "xxx".
    CString(char c, int repeat = 1)
        : m_Text(static_cast<size_t>(repeat), c)
    {}

    int GetLength() const { return static_cast<int>(m_Text.size()); }
    BOOL IsEmpty() const { return m_Text.empty() ? TRUE : FALSE; }
    void Empty() { m_Text.clear(); }
    // i must lie in 0 to GetLength() - 1; std::string's operator[] does not check it.
    char GetAt(int i) const { return m_Text[static_cast<size_t>(i)]; }
    char operator[](int i) const { return GetAt(i); }

    // The pointer stays valid only until the text is next changed or the CString is destroyed.
    operator const char*() const { return m_Text.c_str(); }
    const std::string& str() const { return m_Text; }

    CString& operator=(const char* s)
    {
        m_Text = s ? s : "";
        return *this;
    }
    CString& operator+=(const CString& s)
    {
        m_Text += s.m_Text;
        return *this;
    }
    CString& operator+=(const char* s)
    {
        if (s)
            m_Text += s;
        return *this;
    }
    CString& operator+=(char c)
    {
        m_Text += c;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_Text + b.m_Text); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_Text + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_Text); }

    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;
    // == compares the whole stored texts, zero bytes included, while Compare stops at the first
    // zero.
    friend bool operator==(const CString& a, const CString& b) { return a.m_Text == b.m_Text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_Text == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    int Find(char c) const;
    int Find(const char* s) const;
    int ReverseFind(char c) const;
    void MakeUpper();
    void MakeLower();

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

    // A writable buffer of at least minLength characters; ReleaseBuffer takes the text up to its
    // first zero byte (or newLength characters when given).
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

private:
    // May hold zero bytes after GetBuffer; methods that go through c_str then see only the part
    // before the first one.
    std::string m_Text;
};
