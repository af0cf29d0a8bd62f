#pragma once
/// The holder of the one player record of the current runtime: loads it from
/// the key-value store on first touch and stores it on request.

#include <chrono>
#include <functional>

#include "data/UserData.h"

/// Per-runtime state behind User (a service of the runtime, so each runtime
/// starts unloaded).
struct UserState {
    /// The record; valid once m_Loaded is set.
    UserData m_Data;
    /// Whether this runtime has read the stored record yet.
    bool m_Loaded = false;
    /// Calendar time used to name kept-aside copies of an unreadable record;
    /// tests fix it before the first touch.
    std::function<std::chrono::system_clock::time_point()> m_WallClock = [] { return std::chrono::system_clock::now(); };
};

/// Static holder of the player record. The first call of any of its operations
/// in a runtime loads the record from that runtime's store.
///
/// A stored text that is not a record is never lost: its text is copied to a key
/// of its own, "USER_DATA_DAMAGED-<UTC time>" (with "-2", "-3", ... added rather
/// than overwrite an earlier copy), and that copy is flushed to disk during the
/// load, before any save can replace "USER_DATA". A text that is not a JSON
/// object gives a fresh record, which is saved at once; a JSON object with
/// members or entries that cannot be read gives the rest of the record, and the
/// next save replaces it. Either case logs one error line naming the copy.
class User {
public:
    /// The one player record of the current runtime, loaded on first touch.
    static UserData& data();

    /// Reads "USER_DATA" from the store into the record. With no stored text the
    /// record is fresh and is saved at once. The first touch of User calls it;
    /// calling it again reads the store afresh and replaces the record (lists
    /// handed out before stay with their holders).
    static void Load();

    /// Writes the record under "USER_DATA" and flushes the store to disk.
    /// Returns whether the flush reached the disk (a store in memory only, or a
    /// failed flush, gives false; the change stays in the store's memory and
    /// goes with the next flush).
    static bool Save();

    /// Key of the stored record.
    static constexpr const char* USER_DATA_KEY = "USER_DATA";
    /// Start of the keys of kept-aside copies of records that could not be read.
    static constexpr const char* DAMAGED_KEY_PREFIX = "USER_DATA_DAMAGED-";
};
