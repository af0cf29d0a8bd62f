#pragma once
/// The kill soak: a writer process makes the saves of a player's run (see
/// SaveScript) and is killed with SIGKILL at a random moment, again and again;
/// after each kill the store is opened as the game opens it and must hold,
/// for every value, either what it held before the interrupted save or what
/// that save wrote.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "SaveScript.h"

namespace Soak {

/// How one check after a kill came out.
enum class Verdict {
    /// The store holds the state before the interrupted save.
    Before,
    /// The store holds the state the interrupted save wrote.
    After,
    /// The store opened whole but some value is neither (a save lost, or
    /// half of one).
    Lost,
    /// A value could not be read, or opening logged an error.
    Damaged,
    /// The store file or the record was kept aside as damaged.
    KeptAside,
};

/// A check's verdict and, for a failed one, what was found.
struct CheckResult {
    Verdict verdict = Verdict::Damaged;
    /// Empty for Before and After.
    std::string detail;
};

/// Opens the store in `dataFolder` as the game does (the runtime's store,
/// then User) and compares what it holds with the states before and after the
/// save that may have been interrupted. Opening an absent record would save a
/// fresh one, so User is touched only when the store holds a record.
CheckResult CheckStored(const std::filesystem::path& dataFolder, const StoredForm& before, const StoredForm& after);

/// How a soak runs.
struct KillSoakOptions {
    /// Kills to make.
    int kills = 1000;
    /// Seed of the kill moments.
    std::uint32_t seed = 1;
    /// Where the store lives; kept across kills. After a failed check it is
    /// moved to "<folder>-failed-<kill>" and the next kills start afresh.
    std::filesystem::path dataFolder;
    /// The kill waits for up to this many saves of the writer...
    int maxReportsBeforeKill = 4;
    /// ...and then up to this long.
    int maxDelayMicroseconds = 3000;
    /// Called with one line for each failed check or writer; may be empty.
    std::function<void(const std::string&)> onFailure;
};

/// What a soak found.
struct KillSoakSummary {
    int kills = 0;
    int recordsChecked = 0;
    int lost = 0;
    int damaged = 0;
    int keptAside = 0;
    /// Writers that ended by themselves or saw a record they did not expect.
    int writerFailures = 0;
    /// Steps of the script that the store held at the end (saves that
    /// survived, since the last fresh start).
    long stepsStored = 0;

    /// Whether nothing was lost, damaged, kept aside or failed.
    bool Clean() const { return lost == 0 && damaged == 0 && keptAside == 0 && writerFailures == 0; }
};

/// Runs the soak; see KillSoakOptions.
KillSoakSummary RunKillSoak(const KillSoakOptions& options);

} // namespace Soak
