// tRegistry: named values of one key below HKEY_LOCAL_MACHINE. The key is opened anew (and created
// when missing) for every single read or write and closed again at once, so no key stays open
// between calls.
#pragma once

#include <cstddef>

#include "toolkit/base/win_types.h"
#include "toolkit/system/registry.h"

class tRegistry {
public:
    // Size of the key path and of the texts ReadString hands back, null included.
    static constexpr std::size_t kNameSize = 260;

    tRegistry();
    virtual ~tRegistry();
    tRegistry(const tRegistry&) = delete;
    tRegistry& operator=(const tRegistry&) = delete;

    // Closes an open key, then takes the path of the key (cut at 259 characters).
    void SetMainKeyName(const char* path);

    // Opens the key, creating it and the keys on its path when missing. TRUE on success.
    BOOL Open();
    void Close();

    BOOL WriteDword(const char* valueName, DWORD value);
    BOOL WriteString(const char* valueName, const char* text);

    // Copies a value of at most 4 bytes, whatever its type, into *value byte for byte. A missing or
    // longer value gives FALSE and leaves *value alone.
    BOOL ReadDword(const char* valueName, DWORD* value);

    // Copies a value of at most 260 bytes into text (260 characters), always null-terminated and at
    // most 259 characters long. On failure text is left alone.
    BOOL ReadString(const char* valueName, char* text);

protected:
    char* m_MainKeyName;
    HKEY m_hKey;
};
