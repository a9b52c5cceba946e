/*
 * Wraps one registry key below HKEY_LOCAL_MACHINE whose path is set with SetMainKeyName. Each read
 * or write calls Open, which creates the key when missing, does its single value operation and
 * closes the handle at once. The object owns its path buffer and frees it in the destructor after
 * closing any handle. Open reports an empty path through ASSUME but still goes on to the create
 * call.
 */
#include "support/tRegistry.h"

#include <cstring>

#include "support/tAssume.h"

tRegistry::tRegistry()
    : m_MainKeyName(new char[kNameSize])
    , m_hKey(nullptr)
{
    m_MainKeyName[0] = '\0';
}

tRegistry::~tRegistry()
{
    Close();
    delete[] m_MainKeyName;
}

void tRegistry::SetMainKeyName(const char* path)
{
    Close();
    if (path == nullptr)
        path = "";
    // strncpy leaves a path of 259 characters or more unterminated, so the last byte is set by
    // hand.
    std::strncpy(m_MainKeyName, path, kNameSize - 1);
    m_MainKeyName[kNameSize - 1] = '\0';
}

BOOL tRegistry::Open()
{
    // The log line quotes the condition as written here.
    // clang-format off
    ASSUME(m_MainKeyName[0]!=0);
    // clang-format on
    Close();
    // Any earlier handle was closed just before, so writing the new one into m_hKey leaks nothing.
    const LONG result = RegCreateKeyEx(HKEY_LOCAL_MACHINE, m_MainKeyName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_ALL_ACCESS, nullptr, &m_hKey, nullptr);
    if (result != ERROR_SUCCESS) {
        // Nulling the handle keeps Close from closing one that was never opened.
        m_hKey = nullptr;
        return FALSE;
    }
    return TRUE;
}

void tRegistry::Close()
{
    if (m_hKey != nullptr) {
        RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
}

BOOL tRegistry::WriteDword(const char* valueName, DWORD value)
{
    if (!Open())
        return FALSE;
    const LONG result =
        RegSetValueEx(m_hKey, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    Close();
    return result == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL tRegistry::WriteString(const char* valueName, const char* text)
{
    if (text == nullptr)
        text = "";
    if (!Open())
        return FALSE;
    const LONG result = RegSetValueEx(m_hKey, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                      static_cast<DWORD>(std::strlen(text) + 1));
    Close();
    return result == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL tRegistry::ReadDword(const char* valueName, DWORD* value)
{
    if (value == nullptr || !Open())
        return FALSE;
    // size holds the room, 4 bytes; the query fails on a longer value, and the result is FALSE.
    DWORD size = sizeof *value;
    const LONG result = RegQueryValueEx(m_hKey, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    Close();
    return result == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL tRegistry::ReadString(const char* valueName, char* text)
{
    if (text == nullptr || !Open())
        return FALSE;
    char buffer[kNameSize];
    // The value is read into a local buffer first so that text is left alone when the query fails.
    DWORD size = sizeof buffer;
    const LONG result = RegQueryValueEx(m_hKey, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    Close();
    if (result != ERROR_SUCCESS)
        return FALSE;
    // A value stored without its null, or one that fills the buffer, still ends in one.
    const std::size_t length = size < kNameSize ? size : kNameSize - 1;
    buffer[length] = '\0';
    std::strcpy(text, buffer);
    return TRUE;
}
