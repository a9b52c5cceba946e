#include "toolkit/system/registry_database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "toolkit/system/error_codes.h"
#include "toolkit/system/last_error.h"

namespace toolkit::registry {

namespace {

// Marks a database as ours ("VsRg"); a database without it that holds tables of its own is not
// touched.
constexpr int kApplicationId = 0x56735267;

// How long an operation waits for another process that holds the database. Another copy holds it
// for one short transaction; a holder that keeps it longer must not freeze the menu's start (it
// makes several registry calls, each of which would wait this long), so the wait stays short.
constexpr int kBusyTimeoutMs = 1000;

// SQLite's own busy wait sleeps ever longer between tries (up to 100 ms), so a process that writes
// again and again can take the lock back each time before a waiting one looks: the waiting one then
// runs out of time while the lock was free many times. Trying again every millisecond, for the same
// bounded time, gives it its turn.
// `since` holds when the current wait began: a new wait starts each time SQLite calls with 0 tries.
int RetryEveryMillisecond(void* since, int tries)
{
    using namespace std::chrono;
    auto& begun = *static_cast<steady_clock::time_point*>(since);
    if (tries == 0)
        begun = steady_clock::now();
    if (steady_clock::now() - begun >= milliseconds(kBusyTimeoutMs))
        return 0;
    std::this_thread::sleep_for(milliseconds(1));
    return 1;
}

class Statement {
public:
    ~Statement() { sqlite3_finalize(m_Stmt); }
    int Prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v2(db, sql, -1, &m_Stmt, nullptr); }
    sqlite3_stmt* get() const { return m_Stmt; }
    void BindText(int index, const std::string& text)
    {
        sqlite3_bind_text(m_Stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* m_Stmt = nullptr;
};

// Creates the folders of path's parent, like mkdir -p. 0 or an errno value.
int MakeParentFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) == 0)
            continue;
        const int error = errno;
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return ENOTDIR;
            continue;
        }
        return error;
    }
    return 0;
}

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find('\\', begin);
        if (end == std::string::npos)
            end = path.size();
        if (end > begin)
            parts.push_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

} // namespace

Database::~Database()
{
    if (m_Db != nullptr)
        sqlite3_close_v2(m_Db);
}

LONG Database::Open(const std::string& path, bool create)
{
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (!create)
            return static_cast<LONG>(system::ErrorFromErrno(error));
        if (const int folderError = MakeParentFolders(path); folderError != 0)
            return static_cast<LONG>(system::ErrorFromErrno(folderError));
    } else if (S_ISDIR(info.st_mode)) {
        return ERROR_ACCESS_DENIED;
    }

    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.c_str(), &m_Db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const LONG result = Fail(rc);
        sqlite3_close_v2(m_Db);
        m_Db = nullptr;
        return result;
    }
    sqlite3_busy_handler(m_Db, &RetryEveryMillisecond, &m_BusySince);
    return EnsureSchema(create);
}

LONG Database::EnsureSchema(bool create)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The mark and the tables are judged from one snapshot: read one after the other, another
        // process could commit its set-up between the two reads, and a database without the mark
        // but with tables would look like someone else's. The query finishes before the next step:
        // a statement left running would hold a read lock that keeps another process from
        // committing while we wait for it.
        int applicationId = 0;
        int objects = 0;
        if (const LONG result = QueryInts("SELECT (SELECT application_id FROM pragma_application_id),"
                                          " (SELECT count(*) FROM sqlite_master)",
                                          {&applicationId, &objects});
            result != ERROR_SUCCESS)
            return result;
        if (applicationId == kApplicationId)
            return ERROR_SUCCESS;
        if (applicationId != 0)
            return ERROR_BADDB;
        if (objects != 0)
            return ERROR_BADDB; // someone else's database
        if (!create)
            return ERROR_FILE_NOT_FOUND; // an empty database holds no keys
        if (attempt == 1)
            break;

        // Set the schema up; another process may be doing the same, so look again inside the
        // transaction.
        if (const LONG result = Execute("BEGIN IMMEDIATE"); result != ERROR_SUCCESS)
            return result;
        if (const LONG result = QueryInts("SELECT count(*) FROM sqlite_master", {&objects}); result != ERROR_SUCCESS)
            return Rollback(result);
        if (objects != 0) {
            Rollback(ERROR_SUCCESS);
            continue; // judge what the other process made
        }
        const LONG made = Execute("CREATE TABLE keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL,"
                                  " name TEXT NOT NULL COLLATE NOCASE, UNIQUE(parent, name));"
                                  "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL COLLATE NOCASE,"
                                  " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, name));"
                                  "PRAGMA application_id = 1450398311;");
        if (made != ERROR_SUCCESS)
            return Rollback(made);
        if (const LONG result = Execute("COMMIT"); result != ERROR_SUCCESS)
            return Rollback(result);
        return ERROR_SUCCESS;
    }
    return ERROR_BADDB;
}

LONG Database::QueryInts(const char* sql, std::initializer_list<int*> values)
{
    Statement query;
    if (const int rc = query.Prepare(m_Db, sql); rc != SQLITE_OK)
        return Fail(rc);
    if (const int rc = sqlite3_step(query.get()); rc != SQLITE_ROW)
        return Fail(rc);
    int column = 0;
    for (int* value : values)
        *value = sqlite3_column_int(query.get(), column++);
    return ERROR_SUCCESS;
}

LONG Database::FindKey(const std::optional<KeyId>& start, const std::string& rootName, const std::string& path,
                       bool create, KeyId* id, bool* created)
{
    if (created != nullptr)
        *created = false;
    if (create) {
        if (const LONG result = Execute("BEGIN IMMEDIATE"); result != ERROR_SUCCESS)
            return result;
    }

    Statement find;
    if (const int rc = find.Prepare(m_Db, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2"); rc != SQLITE_OK)
        return Rollback(Fail(rc));
    Statement insert;
    if (create) {
        if (const int rc = insert.Prepare(m_Db, "INSERT INTO keys(parent, name) VALUES(?1, ?2)"); rc != SQLITE_OK)
            return Rollback(Fail(rc));
    }

    // One step down: the key named name below parent, made when asked for.
    auto step = [&](KeyId parent, const std::string& name, KeyId* child, bool* made) -> LONG {
        *made = false;
        sqlite3_reset(find.get());
        sqlite3_bind_int64(find.get(), 1, parent);
        find.BindText(2, name);
        const int rc = sqlite3_step(find.get());
        if (rc == SQLITE_ROW) {
            *child = sqlite3_column_int64(find.get(), 0);
            return ERROR_SUCCESS;
        }
        if (rc != SQLITE_DONE)
            return Fail(rc);
        if (!create)
            return ERROR_FILE_NOT_FOUND;
        sqlite3_reset(insert.get());
        sqlite3_bind_int64(insert.get(), 1, parent);
        insert.BindText(2, name);
        if (const int inserted = sqlite3_step(insert.get()); inserted != SQLITE_DONE)
            return Fail(inserted);
        *child = sqlite3_last_insert_rowid(m_Db);
        *made = true;
        return ERROR_SUCCESS;
    };

    KeyId current = 0;
    bool made = false;
    if (start) {
        current = *start;
    } else if (const LONG result = step(0, rootName, &current, &made); result != ERROR_SUCCESS) {
        return Rollback(result);
    }
    for (const std::string& part : SplitPath(path)) {
        if (const LONG result = step(current, part, &current, &made); result != ERROR_SUCCESS)
            return Rollback(result);
    }
    sqlite3_reset(find.get());
    sqlite3_reset(insert.get());

    if (create) {
        if (const LONG result = Execute("COMMIT"); result != ERROR_SUCCESS)
            return Rollback(result);
    }
    *id = current;
    if (created != nullptr)
        *created = made;
    return ERROR_SUCCESS;
}

LONG Database::ReadValue(KeyId key, const std::string& name, StoredValue* value)
{
    Statement read;
    if (const int rc = read.Prepare(m_Db, "SELECT type, data FROM vals WHERE key = ?1 AND name = ?2"); rc != SQLITE_OK)
        return Fail(rc);
    sqlite3_bind_int64(read.get(), 1, key);
    read.BindText(2, name);
    const int rc = sqlite3_step(read.get());
    if (rc == SQLITE_DONE)
        return ERROR_FILE_NOT_FOUND;
    if (rc != SQLITE_ROW)
        return Fail(rc);
    const sqlite3_int64 type = sqlite3_column_int64(read.get(), 0);
    if (sqlite3_column_type(read.get(), 1) != SQLITE_BLOB && sqlite3_column_type(read.get(), 1) != SQLITE_TEXT)
        return ERROR_BADDB;
    const auto* bytes = static_cast<const BYTE*>(sqlite3_column_blob(read.get(), 1));
    const int size = sqlite3_column_bytes(read.get(), 1);
    if (type < 0 || type > 0xFFFFFFFF || size < 0)
        return ERROR_BADDB;
    value->type = static_cast<DWORD>(type);
    value->data.assign(bytes, bytes + (bytes != nullptr ? size : 0));
    return ERROR_SUCCESS;
}

LONG Database::WriteValue(KeyId key, const std::string& name, DWORD type, const BYTE* data, DWORD size)
{
    if (const LONG result = Execute("BEGIN IMMEDIATE"); result != ERROR_SUCCESS)
        return result;

    Statement exists;
    if (const int rc = exists.Prepare(m_Db, "SELECT 1 FROM keys WHERE id = ?1"); rc != SQLITE_OK)
        return Rollback(Fail(rc));
    sqlite3_bind_int64(exists.get(), 1, key);
    if (const int rc = sqlite3_step(exists.get()); rc != SQLITE_ROW)
        return Rollback(rc == SQLITE_DONE ? ERROR_KEY_DELETED : Fail(rc));

    Statement write;
    if (const int rc =
            write.Prepare(m_Db, "INSERT INTO vals(key, name, type, data) VALUES(?1, ?2, ?3, ?4)"
                                " ON CONFLICT(key, name) DO UPDATE SET type = excluded.type, data = excluded.data");
        rc != SQLITE_OK)
        return Rollback(Fail(rc));
    sqlite3_bind_int64(write.get(), 1, key);
    write.BindText(2, name);
    sqlite3_bind_int64(write.get(), 3, type);
    if (size == 0)
        sqlite3_bind_zeroblob(write.get(), 4, 0);
    else
        sqlite3_bind_blob(write.get(), 4, data, static_cast<int>(size), SQLITE_TRANSIENT);
    if (const int rc = sqlite3_step(write.get()); rc != SQLITE_DONE)
        return Rollback(Fail(rc));

    if (const LONG result = Execute("COMMIT"); result != ERROR_SUCCESS)
        return Rollback(result);
    return ERROR_SUCCESS;
}

LONG Database::Execute(const char* sql)
{
    const int rc = sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? ERROR_SUCCESS : Fail(rc);
}

LONG Database::Rollback(LONG result)
{
    if (m_Db != nullptr && sqlite3_get_autocommit(m_Db) == 0)
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
}

LONG Database::Fail(int sqliteResult)
{
    switch (sqliteResult & 0xFF) {
    case SQLITE_OK: return ERROR_SUCCESS;
    case SQLITE_CANTOPEN: {
        const int error = m_Db != nullptr ? sqlite3_system_errno(m_Db) : 0;
        return error != 0 ? static_cast<LONG>(system::ErrorFromErrno(error)) : ERROR_CANTOPEN;
    }
    case SQLITE_NOTADB:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
    case SQLITE_FORMAT: return ERROR_BADDB;
    case SQLITE_CORRUPT: return ERROR_REGISTRY_CORRUPT;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return ERROR_ACCESS_DENIED;
    case SQLITE_FULL: return ERROR_DISK_FULL;
    case SQLITE_IOERR: return ERROR_REGISTRY_IO_FAILED;
    case SQLITE_NOMEM: return ERROR_OUTOFMEMORY;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ERROR_BUSY;
    case SQLITE_TOOBIG:
    case SQLITE_RANGE: return ERROR_INVALID_PARAMETER;
    default: return ERROR_GEN_FAILURE;
    }
}

} // namespace toolkit::registry
