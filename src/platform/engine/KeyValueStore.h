#pragma once
/// The game's key-value store: typed string, int and float values under string
/// keys, kept in memory and committed to one SQLite file by Flush().

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace Engine {

/// Player preferences and saves. Reads and writes work on an in-memory copy and
/// never fail; Flush() commits every change since the last flush in one SQLite
/// transaction. The file runs in WAL mode with synchronous=FULL: each commit is
/// written and fsynced to the write-ahead log before Flush() returns, so a
/// committed flush survives both a killed process and a power loss, and an
/// interrupted one leaves the previous commit whole. synchronous=NORMAL commits
/// about six times faster (bench/README.md) but may lose the last commits on a
/// power loss, and a save the player saw finish must not come back older.
///
/// Single-threaded: use it from the main thread only.
class KeyValueStore {
public:
    /// Opens the store kept in `file`, making it if missing. Never fails: a file
    /// that cannot be opened or is not a store (not SQLite, another schema, a
    /// failed integrity check) is renamed to "<name>.damaged-<UTC time>" (with a
    /// number added rather than overwrite an earlier one) and a fresh store is
    /// made, with an error line naming both files. A store that reads whole but
    /// that SQLite opens read-only although the file system lets it be written
    /// (a damaged header) is kept aside the same way, and the fresh store starts
    /// with its values, committed at once. If no file can be made there, or the
    /// file system makes the file read-only, the store lives in memory only (see
    /// IsDurable()), with an error line. A store open in another process (which
    /// holds a lock on "<file>.lock") is read but lives in memory only, with an
    /// error line, so that the two never commit over each other. The caller owns
    /// the store.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);

    /// Makes a store that lives in memory only; nothing is ever written to disk.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    /// Flushes (failures are logged) and closes the file.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The string under `key`, or `defaultValue` when the key is missing or holds
    /// another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Stores a string under `key`, replacing any value of any type.
    void SetString(std::string_view key, std::string_view value);

    /// The int under `key`, or `defaultValue` when missing or of another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores an int under `key`, replacing any value of any type.
    void SetInt(std::string_view key, int value);

    /// The float under `key`, or `defaultValue` when missing or of another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// Stores a float under `key`, replacing any value of any type. NaN cannot be
    /// stored: it is refused with an error line and the old value stays.
    void SetFloat(std::string_view key, float value);

    /// Whether any value is stored under `key`.
    bool HasKey(std::string_view key) const;
    /// Removes the value under `key`, if any.
    void DeleteKey(std::string_view key);
    /// Removes every value.
    void DeleteAll();

    /// Commits every change since the last successful flush in one transaction,
    /// writing only the keys that changed. Returns true once the commit is on
    /// disk. On failure (a full disk, a lock held elsewhere) the file keeps its
    /// last commit whole, the changes stay in memory and pending, so a later
    /// flush retries them, and it returns false; the first failure of a run of
    /// them logs an error, and the flush that succeeds after them says so. A store in memory only
    /// returns false without logging (its opening already said so).
    bool Flush();

    /// Whether Flush() writes to a file (false for a store in memory only).
    bool IsDurable() const;

private:
    using Value = std::variant<std::string, int, float>;

    KeyValueStore(sqlite3* db, std::filesystem::path file, int lockDescriptor);

    template <class T>
    T Get(std::string_view key, T defaultValue) const;
    void Set(std::string_view key, Value value);
    bool Commit();

    /// The open file, or null for a store in memory only.
    sqlite3* m_Db;
    /// The file, for messages.
    std::filesystem::path m_File;
    /// Holds this process's lock on "<file>.lock", which keeps other processes
    /// off the file, or -1 when there is none.
    int m_LockDescriptor;
    std::map<std::string, Value, std::less<>> m_Values;
    /// Keys changed or deleted since the last successful flush.
    std::set<std::string, std::less<>> m_Dirty;
    /// Set by DeleteAll(): the next flush empties the file before writing m_Dirty.
    bool m_Cleared = false;
    /// The last commit failed (a full disk): later failures are not told again
    /// until a commit succeeds.
    bool m_CommitFailing = false;
};

} // namespace Engine
