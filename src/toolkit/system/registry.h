// The registry: keys below a few roots and typed values, with the platform's calls and result codes.
// Everything lives in one SQLite database (see toolkit::registry::DatabasePath); key paths and value
// names compare without regard to case; every change is one transaction, so a failed or interrupted
// write leaves the earlier value whole.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/base/win_types.h"
#include "toolkit/system/error_codes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

// The roots are fixed handles that never need closing.
inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000u});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001u});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002u});
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(std::uintptr_t{0x80000003u});

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// Key options: only lasting keys are kept.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0x00000000;

// Access rights of a key handle.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

// What RegCreateKeyEx did.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens the key subKey below key, creating it and every missing key on its path. subKey uses
// backslashes and must not start with one; an empty subKey opens key itself. The handle goes to
// *result (null on failure) and must be closed with RegCloseKey. keyClass and security are ignored.
// ERROR_SUCCESS or the reason of the failure.
LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                    const void* security, PHKEY result, LPDWORD disposition);

// Opens an existing key; ERROR_FILE_NOT_FOUND when it (or the database) does not exist.
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);

// Reads the value valueName (null or "" for the key's default value). With data null only its type
// and size are told. With data, *dataSize is the buffer's size: a value that does not fit gives
// ERROR_MORE_DATA, leaves data untouched and tells the size needed in *dataSize. A missing value
// gives ERROR_FILE_NOT_FOUND. type may be null.
LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);

// Stores dataSize bytes of data as the value valueName with the given type, replacing an earlier
// value of that name (whose spelling is kept).
LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);

// Closes a handle from RegCreateKeyEx or RegOpenKeyEx. Roots need no closing (ERROR_SUCCESS).
LONG RegCloseKey(HKEY key);

namespace toolkit::registry {

// The database file, with NAME the program's name (program_name.h): $NAME_REGISTRY (the name in
// capitals) when set and not empty, else $XDG_STATE_HOME/NAME/registry.sqlite when that is an
// absolute path, else $HOME/.local/state/NAME/registry.sqlite. Read anew by every opening of a key.
std::string DatabasePath();

// The number of key handles open in this process (tests check that nothing is left open).
int OpenKeyCount();

} // namespace toolkit::registry
