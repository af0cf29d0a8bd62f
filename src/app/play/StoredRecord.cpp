/*
 * Fetches one row from the SQLite store and decodes its text into user data. The steps run in a
 * fixed order: file check, open, query, decode. A failed step puts a sentence in `problem` and
 * leaves `record` empty.
 */
#include "app/play/StoredRecord.h"

#include <sqlite3.h>

#include "data/User.h"
#include "data/UserDataCodec.h"

namespace App {

StoredRecord ReadStoredRecord(const std::filesystem::path& storeFile)
{
    StoredRecord result;
    std::error_code error;
    if (!std::filesystem::is_regular_file(storeFile, error)) {
        result.problem = "no store file " + storeFile.string();
        return result;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(storeFile.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        result.problem = "the store " + storeFile.string() + " cannot be opened: " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite can hand back a handle even when opening fails, so it is closed here too; closing
        // a null handle does nothing.
        sqlite3_close(db);
        return result;
    }
    sqlite3_stmt* statement = nullptr;
    std::string text;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, User::USER_DATA_KEY, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            found = true;
            // A NULL value leaves the text empty but still counts as found, so the decoder judges
            // it.
            if (const unsigned char* value = sqlite3_column_text(statement, 0))
                text = reinterpret_cast<const char*>(value);
        }
    } else {
        result.problem = "the store " + storeFile.string() + " cannot be read: " + sqlite3_errmsg(db);
    }
    // The statement goes first, because sqlite3_close refuses a connection that still has one;
    // finalizing null is harmless.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (!result.problem.empty())
        return result;
    if (!found) {
        result.problem = "the store holds no player record";
        return result;
    }
    UserDataReadResult read = UserDataCodec::Read(text);
    if (read.outcome == UserDataReadResult::Outcome::Unreadable) {
        result.problem = "the stored player record cannot be read: " + (read.problems.empty() ? std::string("not JSON") : read.problems.front());
        return result;
    }
    result.record = std::move(read.data);
    return result;
}

} // namespace App
