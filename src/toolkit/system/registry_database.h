// The SQLite side of the registry: one connection to the database file, its schema, and the mapping
// of SQLite's failures to the platform's result codes. Used by registry.cpp only.
#pragma once

#include <cstdint>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/base/win_types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace toolkit::registry {

using KeyId = std::int64_t;

struct StoredValue {
    DWORD type = 0;
    std::vector<BYTE> data;
};

// One open connection. Every change runs in its own transaction; a busy database is waited for.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the file at path. With create, the file and its folders are made when missing and the
    // schema is set up in an empty database; without, a missing file gives ERROR_FILE_NOT_FOUND.
    // A file that is not our registry gives ERROR_BADDB.
    LONG Open(const std::string& path, bool create);

    // Finds the key of the root named rootName and the path below it (components separated by
    // backslashes, empty ones skipped), starting at the key start when given. With create, missing
    // keys are made in one transaction and *created tells whether the last one was new.
    LONG FindKey(const std::optional<KeyId>& start, const std::string& rootName, const std::string& path, bool create,
                 KeyId* id, bool* created);

    LONG ReadValue(KeyId key, const std::string& name, StoredValue* value);
    LONG WriteValue(KeyId key, const std::string& name, DWORD type, const BYTE* data, DWORD size);

private:
    LONG EnsureSchema(bool create);
    LONG Execute(const char* sql);
    // The first row's columns, in order, into `values`.
    LONG QueryInts(const char* sql, std::initializer_list<int*> values);
    LONG Fail(int sqliteResult);
    LONG Rollback(LONG result);

    sqlite3* m_Db = nullptr;
    std::chrono::steady_clock::time_point m_BusySince; // when the current wait for a lock began
};

} // namespace toolkit::registry
