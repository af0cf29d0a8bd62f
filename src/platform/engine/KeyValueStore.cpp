#include "platform/engine/KeyValueStore.h"

#include <cerrno>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/engine/Log.h"
#include "platform/engine/UtcStamp.h"

namespace Engine {

namespace {

/// Marks the file as ours in the SQLite header ("PCWS").
constexpr int APPLICATION_ID = 0x50435753;
constexpr int SCHEMA_VERSION = 1;
/// How long an open or a flush waits for another process's lock; short, since
/// it runs on the main thread.
constexpr int BUSY_TIMEOUT_MS = 250;
/// Without a declared type the value column keeps each value's storage class,
/// which is the value's type.
constexpr std::string_view TABLE_SQL = "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr std::string_view TABLE_INDEX = "sqlite_autoindex_entries_1";
/// Files SQLite keeps beside the store; they belong to it and move with it.
constexpr std::string_view SIDECAR_SUFFIXES[] = {"-wal", "-shm", "-journal"};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

/// A prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql)
    {
        m_Result = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_Statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_Statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// SQLITE_OK once prepared; otherwise the error of preparing.
    int PrepareResult() const { return m_Result; }
    sqlite3_stmt* Get() const { return m_Statement; }

private:
    sqlite3_stmt* m_Statement = nullptr;
    int m_Result;
};

int Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

/// Why a file could not serve as the store.
enum class Failure {
    None,
    /// The file is not a readable store: keep it aside and make a fresh one.
    Damaged,
    /// The file reads as a store, but SQLite opens it read-only although the
    /// file system lets this process write it (a header that asks for a newer
    /// SQLite to write it): keep it aside and make a fresh store of its values.
    Unwritable,
    /// The file may be fine but cannot be used now (locked by another process,
    /// disk full or failing to write, read-only file system or permissions):
    /// leave it untouched and run from memory.
    Unavailable,
};

Failure Classify(int result)
{
    switch (result & 0xff) {
    case SQLITE_IOERR:
        // A file that cannot be read back is damaged; any other I/O error (no
        // room for the journal or the shared memory on a full disk, a failed
        // write or sync) says nothing about what the file holds.
        return result == SQLITE_IOERR_READ || result == SQLITE_IOERR_SHORT_READ ? Failure::Damaged : Failure::Unavailable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Failure::Unavailable;
    default:
        return Failure::Damaged;
    }
}

/// The result of trying one file: a ready connection, or why not, with whatever
/// values could be read before the failure.
struct Attempt {
    DbHandle db;
    std::map<std::string, std::variant<std::string, int, float>, std::less<>> values;
    Failure failure = Failure::None;
    std::string reason;
};

Attempt Fail(Attempt attempt, int result, sqlite3* db)
{
    attempt.failure = Classify(result);
    attempt.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
    attempt.db.reset();
    return attempt;
}

Attempt Fail(Attempt attempt, Failure failure, std::string reason)
{
    attempt.failure = failure;
    attempt.reason = std::move(reason);
    attempt.db.reset();
    return attempt;
}

/// Runs a pragma that returns one row and gives its first column as text.
std::optional<std::string> PragmaText(sqlite3* db, std::string_view sql, int& result)
{
    Statement statement(db, sql);
    result = statement.PrepareResult();
    if (result != SQLITE_OK)
        return std::nullopt;
    result = sqlite3_step(statement.Get());
    if (result != SQLITE_ROW)
        return std::nullopt;
    result = SQLITE_OK;
    return ColumnText(statement.Get(), 0);
}

/// Checks that the file holds our schema. Sets `isEmpty` for a database with no
/// schema at all (a file made but never set up, for instance when a first run
/// stopped before its first commit), which is taken as a new store.
std::optional<std::string> CheckSchema(sqlite3* db, bool& isEmpty, int& result)
{
    const std::optional<std::string> applicationId = PragmaText(db, "PRAGMA application_id", result);
    const std::optional<std::string> version = applicationId ? PragmaText(db, "PRAGMA user_version", result) : std::nullopt;
    if (!version)
        return std::nullopt;

    Statement schema(db, "SELECT type, name, sql FROM sqlite_schema");
    result = schema.PrepareResult();
    if (result != SQLITE_OK)
        return std::nullopt;
    bool hasTable = false;
    bool hasOther = false;
    int rows = 0;
    while ((result = sqlite3_step(schema.Get())) == SQLITE_ROW) {
        ++rows;
        const std::string type = ColumnText(schema.Get(), 0);
        const std::string name = ColumnText(schema.Get(), 1);
        if (type == "table" && name == "entries" && ColumnText(schema.Get(), 2) == TABLE_SQL)
            hasTable = true;
        else if (!(type == "index" && name == TABLE_INDEX))
            hasOther = true;
    }
    if (result != SQLITE_DONE)
        return std::nullopt;
    result = SQLITE_OK;

    isEmpty = rows == 0 && *applicationId == "0" && *version == "0";
    if (isEmpty)
        return std::string();
    if (*applicationId != std::to_string(APPLICATION_ID) || *version != std::to_string(SCHEMA_VERSION) || !hasTable || hasOther)
        return std::string("not a store: another schema");
    return std::string();
}

/// Offset of the write-version byte in the SQLite file header; SQLite writes 1
/// (rollback journal) or 2 (WAL) there, and opens a file with more read-only.
constexpr std::streamoff WRITE_VERSION_OFFSET = 18;
constexpr int HIGHEST_WRITE_VERSION = 2;

/// Why `file`, which SQLite opened read-only, cannot be written for a reason
/// of its own; nothing when the file system refuses (a read-only mount,
/// permissions, an immutable file or folder), which leaves the file as it is.
/// Call it once SQLite has closed the file: closing any other descriptor of
/// the file would drop the locks that SQLite holds on it.
std::optional<std::string> ReadOnlyOfItsOwn(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    // The folder too: a fresh store needs its journal files beside it.
    if (::access(file.c_str(), W_OK) != 0 || ::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    char version = 0;
    if (in.seekg(WRITE_VERSION_OFFSET) && in.get(version) && static_cast<unsigned char>(version) > HIGHEST_WRITE_VERSION)
        return fmt::format("its header asks for a newer SQLite to write it: write version {}", static_cast<unsigned char>(version));
    return std::string("SQLite opens it read-only although the file system allows writing it");
}

/// Opens `file` (making it if missing), checks it and reads every value.
Attempt TryOpen(const std::filesystem::path& file)
{
    Attempt attempt;
    sqlite3* raw = nullptr;
    int result = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    attempt.db.reset(raw);
    if (result != SQLITE_OK)
        return Fail(std::move(attempt), result, raw);
    sqlite3* db = raw;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

    const std::optional<std::string> check = PragmaText(db, "PRAGMA integrity_check", result);
    if (!check)
        return Fail(std::move(attempt), result, db);
    if (*check != "ok")
        return Fail(std::move(attempt), Failure::Damaged, "integrity check failed: " + *check);

    bool isEmpty = false;
    const std::optional<std::string> schemaError = CheckSchema(db, isEmpty, result);
    if (!schemaError)
        return Fail(std::move(attempt), result, db);
    if (!schemaError->empty())
        return Fail(std::move(attempt), Failure::Damaged, *schemaError);

    if (!isEmpty) {
        Statement rows(db, "SELECT key, value FROM entries");
        if (rows.PrepareResult() != SQLITE_OK)
            return Fail(std::move(attempt), rows.PrepareResult(), db);
        int skipped = 0;
        while ((result = sqlite3_step(rows.Get())) == SQLITE_ROW) {
            std::string key = ColumnText(rows.Get(), 0);
            switch (sqlite3_column_type(rows.Get(), 1)) {
            case SQLITE_TEXT:
                attempt.values.emplace(std::move(key), ColumnText(rows.Get(), 1));
                break;
            case SQLITE_INTEGER: {
                const sqlite3_int64 value = sqlite3_column_int64(rows.Get(), 1);
                if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
                    ++skipped;
                else
                    attempt.values.emplace(std::move(key), static_cast<int>(value));
                break;
            }
            case SQLITE_FLOAT:
                attempt.values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(rows.Get(), 1)));
                break;
            default:
                ++skipped;
            }
        }
        if (result != SQLITE_DONE)
            return Fail(std::move(attempt), result, db);
        if (skipped > 0)
            Log::ErrorFormat("store {}: {} values of no known type were ignored", file.string(), skipped);
    }

    if (sqlite3_db_readonly(db, "main") == 1) {
        attempt.db.reset();
        if (std::optional<std::string> reason = ReadOnlyOfItsOwn(file))
            return Fail(std::move(attempt), Failure::Unwritable, std::move(*reason));
        return Fail(std::move(attempt), Failure::Unavailable, "the file is read-only");
    }

    // Setting the journal mode needs a write lock; it is a no-op once in WAL.
    const std::optional<std::string> mode = PragmaText(db, "PRAGMA journal_mode=WAL", result);
    if (!mode)
        return Fail(std::move(attempt), result, db);
    if (*mode != "wal")
        Log::InfoFormat("store {}: journal mode is {} (WAL not available here)", file.string(), *mode);
    result = Exec(db, "PRAGMA synchronous=FULL");
    if (result != SQLITE_OK)
        return Fail(std::move(attempt), result, db);

    if (isEmpty) {
        const std::string setUp = "BEGIN IMMEDIATE;" + std::string(TABLE_SQL) + ";PRAGMA application_id=" + std::to_string(APPLICATION_ID) +
                                  ";PRAGMA user_version=" + std::to_string(SCHEMA_VERSION) + ";COMMIT;";
        result = Exec(db, setUp.c_str());
        if (result != SQLITE_OK) {
            Exec(db, "ROLLBACK");
            return Fail(std::move(attempt), result, db);
        }
    }
    return attempt;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix)
{
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

/// Whether anything (file, folder, link) is at `path`.
bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

bool AnySidecarExists(const std::filesystem::path& file)
{
    for (std::string_view suffix : SIDECAR_SUFFIXES)
        if (Exists(WithSuffix(file, suffix)))
            return true;
    return false;
}

/// Makes a rename durable before anything is written in its place.
void SyncFolder(const std::filesystem::path& folder)
{
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

/// Renames the store file and its SQLite sidecars to a free
/// "<name>.damaged-<UTC time>[-n]" name. Returns the new name of the store file,
/// or nothing (with `error` set) when the store file could not be moved.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::string& error)
{
    const std::string stamp = CompactUtcStamp(std::chrono::system_clock::now());
    std::filesystem::path aside;
    for (int attempt = 1;; ++attempt) {
        std::string suffix = ".damaged-" + stamp;
        if (attempt > 1)
            suffix.append("-").append(std::to_string(attempt));
        aside = WithSuffix(file, suffix);
        if (!Exists(aside) && !AnySidecarExists(aside))
            break;
    }

    std::error_code code;
    if (Exists(file)) {
        std::filesystem::rename(file, aside, code);
        if (code) {
            error = code.message();
            return std::nullopt;
        }
    }
    for (std::string_view suffix : SIDECAR_SUFFIXES) {
        const std::filesystem::path sidecar = WithSuffix(file, suffix);
        if (Exists(sidecar))
            std::filesystem::rename(sidecar, WithSuffix(aside, suffix), code);
    }
    SyncFolder(file.parent_path());
    return aside;
}

/// Locks "<file>.lock" so that a second process cannot write the store beside
/// this one: SQLite alone would let both commit, each over the other's values.
/// The lock is a POSIX record lock, held by this process until the descriptor
/// closes. Returns the locked descriptor; -1 when no lock file can be made there
/// (the store goes on without one, and opening it reports any trouble); nothing
/// when another process holds the lock.
std::optional<int> LockStore(const std::filesystem::path& file)
{
    const int descriptor = ::open(WithSuffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return -1;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(descriptor, F_SETLK, &whole) == 0)
        return descriptor;
    const int error = errno;
    ::close(descriptor);
    if (error == EACCES || error == EAGAIN)
        return std::nullopt;
    return -1;
}

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file)
{
    const std::string name = file.string();
    const std::optional<int> lock = LockStore(file);
    if (!lock) {
        // Read what the other process last committed, but never write over it.
        Attempt attempt = TryOpen(file);
        Log::ErrorFormat("store {} is in use by another process; this run reads its values and keeps its changes in memory only", name);
        auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(nullptr, file, -1));
        store->m_Values = std::move(attempt.values);
        return store;
    }
    const bool existed = Exists(file);
    Attempt attempt = TryOpen(file);
    // Values read whole from a file that cannot be written go into the fresh store.
    std::map<std::string, Value, std::less<>> carried;
    if ((attempt.failure == Failure::Damaged && existed) || attempt.failure == Failure::Unwritable) {
        const bool unwritable = attempt.failure == Failure::Unwritable;
        const char* what = unwritable ? "written" : "read";
        if (unwritable)
            carried = std::move(attempt.values);
        std::string error;
        const std::optional<std::filesystem::path> aside = KeepAside(file, error);
        if (!aside) {
            Log::ErrorFormat("store {} cannot be {} ({}) and cannot be kept aside ({}); it is left untouched and this run "
                             "keeps its values in memory only",
                             name, what, attempt.reason, error);
            auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(nullptr, file, *lock));
            store->m_Values = std::move(carried);
            return store;
        }
        if (unwritable)
            Log::ErrorFormat("store {} cannot be written ({}); it was kept aside as {} and a fresh store was made with its {} values",
                             name, attempt.reason, aside->string(), carried.size());
        else
            Log::ErrorFormat("store {} cannot be read ({}); it was kept aside as {} and a fresh store was made", name, attempt.reason,
                             aside->string());
        attempt = TryOpen(file);
    }
    if (attempt.failure != Failure::None) {
        Log::ErrorFormat("store {} cannot be used ({}); this run keeps its values in memory only", name, attempt.reason);
        auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(nullptr, file, *lock));
        store->m_Values = std::move(attempt.values);
        store->m_Values.merge(carried);
        return store;
    }
    auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(attempt.db.release(), file, *lock));
    store->m_Values = std::move(attempt.values);
    if (!carried.empty()) {
        // Committed at once, so that the fresh file holds them before the game
        // changes anything.
        for (auto& [key, value] : carried)
            store->Set(key, std::move(value));
        store->Flush();
    }
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory()
{
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(nullptr, {}, -1));
}

KeyValueStore::KeyValueStore(sqlite3* db, std::filesystem::path file, int lockDescriptor)
    : m_Db(db), m_File(std::move(file)), m_LockDescriptor(lockDescriptor)
{
}

KeyValueStore::~KeyValueStore()
{
    Flush();
    sqlite3_close_v2(m_Db);
    if (m_LockDescriptor >= 0)
        ::close(m_LockDescriptor);
}

template <class T>
T KeyValueStore::Get(std::string_view key, T defaultValue) const
{
    const auto found = m_Values.find(key);
    if (found == m_Values.end())
        return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

void KeyValueStore::Set(std::string_view key, Value value)
{
    const auto found = m_Values.find(key);
    if (found != m_Values.end())
        found->second = std::move(value);
    else
        m_Values.emplace(std::string(key), std::move(value));
    if (!m_Dirty.contains(key))
        m_Dirty.emplace(key);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    return Get<std::string>(key, std::string(defaultValue));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value)
{
    Set(key, std::string(value));
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const
{
    return Get<int>(key, defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int value)
{
    Set(key, value);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const
{
    return Get<float>(key, defaultValue);
}

void KeyValueStore::SetFloat(std::string_view key, float value)
{
    // SQLite turns NaN into NULL, which the table refuses; it would block every
    // later flush.
    if (std::isnan(value)) {
        Log::ErrorFormat("store: NaN cannot be stored under '{}'; the value was not changed", key);
        return;
    }
    Set(key, value);
}

bool KeyValueStore::HasKey(std::string_view key) const
{
    return m_Values.find(key) != m_Values.end();
}

void KeyValueStore::DeleteKey(std::string_view key)
{
    const auto found = m_Values.find(key);
    if (found == m_Values.end())
        return;
    m_Values.erase(found);
    if (!m_Dirty.contains(key))
        m_Dirty.emplace(key);
}

void KeyValueStore::DeleteAll()
{
    m_Values.clear();
    m_Dirty.clear();
    m_Cleared = true;
}

bool KeyValueStore::Flush()
{
    if (!m_Db)
        return false;
    if (!m_Cleared && m_Dirty.empty())
        return true;
    if (!Commit())
        return false;
    m_Dirty.clear();
    m_Cleared = false;
    return true;
}

bool KeyValueStore::IsDurable() const
{
    return m_Db != nullptr;
}

bool KeyValueStore::Commit()
{
    const auto fail = [this](std::string_view what) {
        // Said once: with a full disk every save fails, and each would say the same.
        if (!m_CommitFailing)
            Log::ErrorFormat("store {}: cannot {} ({}); the values stored last stay as they are, and the changes stay pending and are "
                             "tried again with every save",
                             m_File.string(), what, sqlite3_errmsg(m_Db));
        m_CommitFailing = true;
        if (!sqlite3_get_autocommit(m_Db))
            Exec(m_Db, "ROLLBACK");
        return false;
    };

    if (Exec(m_Db, "BEGIN IMMEDIATE") != SQLITE_OK)
        return fail("begin a write");
    if (m_Cleared && Exec(m_Db, "DELETE FROM entries") != SQLITE_OK)
        return fail("delete all values");

    Statement upsert(m_Db, "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    Statement remove(m_Db, "DELETE FROM entries WHERE key = ?1");
    if (upsert.PrepareResult() != SQLITE_OK || remove.PrepareResult() != SQLITE_OK)
        return fail("prepare a write");

    for (const std::string& key : m_Dirty) {
        const auto found = m_Values.find(key);
        sqlite3_stmt* statement = found == m_Values.end() ? remove.Get() : upsert.Get();
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (found != m_Values.end()) {
            const Value& value = found->second;
            if (const auto* text = std::get_if<std::string>(&value))
                sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
            else if (const auto* number = std::get_if<int>(&value))
                sqlite3_bind_int(statement, 2, *number);
            else
                sqlite3_bind_double(statement, 2, std::get<float>(value));
        }
        if (sqlite3_step(statement) != SQLITE_DONE)
            return fail("write '" + key + "'");
    }
    if (Exec(m_Db, "COMMIT") != SQLITE_OK)
        return fail("commit");
    if (m_CommitFailing) {
        m_CommitFailing = false;
        Log::InfoFormat("store {}: the pending changes are stored", m_File.string());
    }
    return true;
}

} // namespace Engine
