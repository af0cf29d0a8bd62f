#pragma once
/// Reads the player record as the store file on disk holds it, with SQLite
/// itself and read-only, so that a check sees what a later run would load and
/// not what the running game keeps in memory.

#include <filesystem>
#include <optional>
#include <string>

#include "data/UserData.h"

namespace App {

/// What the store file held under the player record's key.
struct StoredRecord {
    /// The record read, when the file holds one.
    std::optional<UserData> record;
    /// Why there is none ("no store file", "no player record", the SQLite
    /// error, or the reason the text is unreadable).
    std::string problem;
};

/// Reads the record under "USER_DATA" from the store file.
StoredRecord ReadStoredRecord(const std::filesystem::path& storeFile);

} // namespace App
