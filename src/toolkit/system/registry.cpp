/*
 * Implements the registry calls over a per-program database file. Each opened key is a heap HKEY__
 * with its own database connection, recorded in a process-wide set so later calls can tell a live
 * handle from any other pointer. The four predefined roots are constants that never enter the set:
 * OpenKey gives them the root name and database path, while a subkey of an open handle inherits
 * both and is looked up from that key's row. Queries and writes go through WithKey, and each
 * handle from RegCreateKeyEx or RegOpenKeyEx stays registered until RegCloseKey removes and frees
 * it.
 */
#include "toolkit/system/registry.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "toolkit/system/last_error.h"
#include "toolkit/system/program_name.h"
#include "toolkit/system/registry_database.h"

// An open key: its own connection to the database, the key's row and the rights it was opened with.
struct HKEY__ {
    toolkit::registry::Database Db;
    // Row of this key in the database, filled in by FindKey.
    toolkit::registry::KeyId Id = 0;
    // Rights requested at open; WithKey checks them before every read or write.
    REGSAM Access = 0;
    // The root and database file are copied from the parent handle, so subkeys stay in the same
    // tree and file.
    std::string RootName;
    std::string DatabasePath;
};

namespace {

// Key names longer than this (per component) are refused, as by the platform.
constexpr std::size_t kMaxKeyComponent = 255;

// Guards g_Handles, since handles may be opened and closed from several threads.
std::mutex g_HandlesMutex;
// Only pointers found here are ever dereferenced as open keys.
std::unordered_set<HKEY> g_Handles;

const char* RootName(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    if (key == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    if (key == HKEY_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    if (key == HKEY_USERS)
        return "HKEY_USERS";
    return nullptr;
}

bool IsOpenHandle(HKEY key)
{
    std::lock_guard lock(g_HandlesMutex);
    return g_Handles.count(key) != 0;
}

// Failures leave their code as the last error too, for callers that log it.
LONG Result(LONG code)
{
    if (code != ERROR_SUCCESS)
        SetLastError(static_cast<DWORD>(code));
    return code;
}

LONG CheckSubKey(LPCSTR subKey)
{
    if (subKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (subKey[0] == '\\')
        return ERROR_BAD_PATHNAME;
    std::size_t run = 0;
    for (const char* c = subKey; *c != '\0'; ++c) {
        // The length counts back from the last backslash, so "A\\B" checks "A" and "B" separately,
        // each against the 255-byte limit.
        run = (*c == '\\') ? 0 : run + 1;
        if (run > kMaxKeyComponent)
            return ERROR_INVALID_PARAMETER;
    }
    return ERROR_SUCCESS;
}

LONG OpenKey(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, bool create, PHKEY result, LPDWORD disposition)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (options != REG_OPTION_NON_VOLATILE)
        return ERROR_INVALID_PARAMETER;
    if (const LONG check = CheckSubKey(subKey); check != ERROR_SUCCESS)
        return check;

    // Held by unique_ptr so every early return frees it; it is released only once the key is
    // found.
    auto handle = std::make_unique<HKEY__>();
    handle->Access = access;
    // Left empty for a root, so FindKey starts from the root name instead of from a key row.
    std::optional<toolkit::registry::KeyId> start;
    if (const char* root = RootName(key)) {
        handle->RootName = root;
        handle->DatabasePath = toolkit::registry::DatabasePath();
    } else if (IsOpenHandle(key)) {
        // Opening an existing subkey needs no extra right, but creating one beneath an open key
        // needs KEY_CREATE_SUB_KEY on that parent.
        if (create && subKey[0] != '\0' && (key->Access & KEY_CREATE_SUB_KEY) == 0)
            return ERROR_ACCESS_DENIED;
        handle->RootName = key->RootName;
        handle->DatabasePath = key->DatabasePath;
        start = key->Id;
    } else {
        return ERROR_INVALID_HANDLE;
    }

    if (const LONG opened = handle->Db.Open(handle->DatabasePath, create); opened != ERROR_SUCCESS)
        return opened;
    bool created = false;
    if (const LONG found = handle->Db.FindKey(start, handle->RootName, subKey, create, &handle->Id, &created);
        found != ERROR_SUCCESS)
        return found;

    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    HKEY opened = handle.release();
    {
        std::lock_guard lock(g_HandlesMutex);
        g_Handles.insert(opened);
    }
    *result = opened;
    return ERROR_SUCCESS;
}

// Runs action on an open handle; a root gets a handle of its own for the time of the call.
template <typename Action>
LONG WithKey(HKEY key, REGSAM needed, Action action)
{
    if (RootName(key) != nullptr) {
        HKEY rootHandle = nullptr;
        // The temporary root handle asks for creation only when the action writes, so a read never
        // passes create to Db.Open.
        if (const LONG opened = OpenKey(key, "", REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, (needed & KEY_SET_VALUE) != 0,
                                        &rootHandle, nullptr);
            opened != ERROR_SUCCESS)
            return opened;
        const LONG result = action(rootHandle);
        // The temporary handle is closed before returning, so a root call leaves no handle open.
        RegCloseKey(rootHandle);
        return result;
    }
    if (!IsOpenHandle(key))
        return ERROR_INVALID_HANDLE;
    // Every bit of needed must have been granted; a partial match is refused.
    if ((key->Access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    return action(key);
}

} // namespace

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                    const void* security, PHKEY result, LPDWORD disposition)
{
    return Result(OpenKey(key, subKey, options, access, true, result, disposition));
}

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result)
{
    // A null subKey opens the key itself; options is not checked here, unlike in RegCreateKeyEx.
    return Result(
        OpenKey(key, subKey == nullptr ? "" : subKey, REG_OPTION_NON_VOLATILE, access, false, result, nullptr));
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    if (data != nullptr && dataSize == nullptr)
        return Result(ERROR_INVALID_PARAMETER);
    return Result(WithKey(key, KEY_QUERY_VALUE, [&](HKEY open) -> LONG {
        toolkit::registry::StoredValue value;
        if (const LONG read = open->Db.ReadValue(open->Id, valueName != nullptr ? valueName : "", &value);
            read != ERROR_SUCCESS)
            return read;
        const auto size = static_cast<DWORD>(value.data.size());
        if (type != nullptr)
            *type = value.type;
        // With no data buffer, only the type and the size needed are reported.
        if (data == nullptr) {
            if (dataSize != nullptr)
                *dataSize = size;
            return ERROR_SUCCESS;
        }
        // A buffer that is too small gets nothing copied; dataSize then holds the size needed.
        if (size > *dataSize) {
            *dataSize = size;
            return ERROR_MORE_DATA;
        }
        if (size != 0)
            std::memcpy(data, value.data.data(), size);
        *dataSize = size;
        return ERROR_SUCCESS;
    }));
}

LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize)
{
    if (data == nullptr && dataSize != 0)
        return Result(ERROR_INVALID_PARAMETER);
    return Result(WithKey(key, KEY_SET_VALUE, [&](HKEY open) {
        return open->Db.WriteValue(open->Id, valueName != nullptr ? valueName : "", type, data, dataSize);
    }));
}

LONG RegCloseKey(HKEY key)
{
    // Root constants were never allocated, so closing one succeeds and does nothing.
    if (RootName(key) != nullptr)
        return ERROR_SUCCESS;
    {
        std::lock_guard lock(g_HandlesMutex);
        // The handle is removed from the set before it is freed, so no other call can look it up
        // after the delete.
        if (g_Handles.erase(key) == 0)
            return Result(ERROR_INVALID_HANDLE);
    }
    delete key;
    return ERROR_SUCCESS;
}

namespace toolkit::registry {

std::string DatabasePath()
{
    // For a program named "edit" with HOME=/home/u and neither variable set, the result is
    // "/home/u/.local/state/edit/registry.sqlite".
    const std::string tail = "/" + toolkit::system::ProgramName() + "/registry.sqlite";
    const std::string variable = toolkit::system::ProgramVariable("REGISTRY");
    if (const char* explicitPath = std::getenv(variable.c_str()); explicitPath != nullptr && *explicitPath != '\0')
        return explicitPath;
    // A relative XDG_STATE_HOME is ignored and the lookup falls back to the home folder.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/')
        return std::string(state) + tail;
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
        home = env;
    } else {
        struct passwd entry {};
        struct passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_dir)
            home = found->pw_dir;
    }
    // An empty path is returned when no home folder is known at all.
    if (home.empty())
        return std::string();
    return home + "/.local/state" + tail;
}

int OpenKeyCount()
{
    std::lock_guard lock(g_HandlesMutex);
    // Counts handles not yet closed; roots are never counted.
    return static_cast<int>(g_Handles.size());
}

} // namespace toolkit::registry
