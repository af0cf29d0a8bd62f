#pragma once
/// Shared pieces of the player record tests: the texts the record is stored as,
/// a fixed calendar time, and reading what a store file holds on disk.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <sqlite3.h>

#include "platform/engine/DataFolder.h"
#include "support/TestWorld.h"

namespace DataTest {

/// A fresh record as stored.
inline const std::string FRESH_RECORD =
    R"({"current_normal_level":1,"current_special_level":1,"last_level_clicked":1,"money":0,"current_level_hints":{},"current_pieces_completed":{},"total_item":{}})";

/// A player in the middle of level 3 with levels 1 and 2 done.
inline const std::string MID_GAME_RECORD =
    R"({"current_normal_level":3,"current_special_level":3,"last_level_clicked":3,"money":74,"current_level_hints":{"1":1,"2":1,"3":2},"current_pieces_completed":{"3":["12","7","15"]},"total_item":{"1":20,"2":24,"3":30}})";

/// 2026-12-23 10:15:00 UTC, the time kept-aside copies are named after in tests.
inline std::chrono::system_clock::time_point FixedTime()
{
    using namespace std::chrono;
    return sys_days{year{2026} / December / 23} + hours{10} + minutes{15};
}

/// The key the first kept-aside copy gets at FixedTime().
inline const std::string DAMAGED_KEY = "USER_DATA_DAMAGED-20261223T101500Z";

/// Options of a test world whose store is a file in its private folder.
inline Testing::TestWorldOptions OnDiskWorld()
{
    Testing::TestWorldOptions options;
    options.storeOnDisk = true;
    return options;
}

/// Options of a runtime on a manual clock with its store in `dataFolder`.
inline Engine::RuntimeOptions RuntimeIn(const Engine::ManualClock& clock, const std::filesystem::path& dataFolder)
{
    Engine::RuntimeOptions options;
    options.clock = &clock;
    options.dataFolder = dataFolder;
    return options;
}

/// The value committed under `key` in the store file of `dataFolder`, read over
/// a connection of its own, or nothing when the key is not on disk.
inline std::optional<std::string> OnDisk(const std::filesystem::path& dataFolder, const std::string& key)
{
    const std::filesystem::path file = dataFolder / std::string(Engine::STORE_FILE_NAME);
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(select, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(select) == SQLITE_ROW)
                value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

} // namespace DataTest
