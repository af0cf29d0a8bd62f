#include "KillSoak.h"

#include <algorithm>
#include <random>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include "data/User.h"
#include "data/UserDataCodec.h"
#include "platform/engine/Clock.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "support/KilledWriter.h"

namespace Soak {

namespace {

/// Exit statuses of a writer that stops by itself.
constexpr int EXIT_SAVE_FAILED = 2;
constexpr int EXIT_UNEXPECTED_STORE = 5;

Engine::RuntimeOptions RuntimeIn(const Engine::ManualClock& clock, const std::filesystem::path& dataFolder)
{
    Engine::RuntimeOptions options;
    options.clock = &clock;
    options.dataFolder = dataFolder;
    return options;
}

std::optional<float> StoredVolume(const Engine::KeyValueStore& store)
{
    return store.HasKey(SFX_VOLUME_KEY) ? std::optional<float>(store.GetFloat(SFX_VOLUME_KEY)) : std::nullopt;
}

/// The script and what it has written so far, as the parent follows it.
struct Simulation {
    SaveScript script;
    /// None before the first save (the fresh record that the first load stores).
    std::optional<UserData> record;
    std::optional<float> sfxVolume;

    /// Steps stored: -1 before the first save, 0 after it.
    long Steps() const { return record ? script.StepsDone() : -1; }

    void Advance()
    {
        if (!record)
            record.emplace();
        else
            script.Advance(*record, sfxVolume);
    }

    StoredForm Stored() const
    {
        return {record ? std::optional<std::string>(UserDataCodec::Write(*record)) : std::nullopt, sfxVolume};
    }

    /// A copy that shares no placed-piece list with this one.
    Simulation Copy() const
    {
        Simulation copy = *this;
        if (record)
            copy.record = UserDataCodec::Read(UserDataCodec::Write(*record)).data;
        return copy;
    }
};

/// The writer: opens the store as the game does, checks that it holds what
/// the parent expects, then makes the script's saves forever, reporting each
/// step once its commit has returned. Runs in the forked child; never returns.
[[noreturn]] void WriteForever(const std::filesystem::path& dataFolder, Simulation simulation, const Testing::ReportCommitted& report)
{
    Engine::Log::SetConsoleEnabled(false);
    Engine::ManualClock clock;
    Engine::Runtime runtime(RuntimeIn(clock, dataFolder));
    Engine::KeyValueStore& store = runtime.Store();
    UserData& record = User::data();
    if (!simulation.record) {
        // The first load stored a fresh record; a flush with nothing pending
        // says whether that save reached the disk.
        if (!store.Flush())
            ::_exit(EXIT_SAVE_FAILED);
        simulation.Advance();
        report(0);
    } else if (UserDataCodec::Write(record) != UserDataCodec::Write(*simulation.record) || StoredVolume(store) != simulation.sfxVolume) {
        ::_exit(EXIT_UNEXPECTED_STORE);
    }
    std::optional<float> sfxVolume = simulation.sfxVolume;
    for (;;) {
        if (simulation.script.Advance(record, sfxVolume) == StepKind::Volume) {
            store.SetFloat(SFX_VOLUME_KEY, *sfxVolume);
            if (!store.Flush())
                ::_exit(EXIT_SAVE_FAILED);
        } else if (!User::Save()) {
            ::_exit(EXIT_SAVE_FAILED);
        }
        report(static_cast<int>(simulation.script.StepsDone()));
    }
}

/// Files that the store or the game kept aside in `dataFolder`.
std::vector<std::string> KeptAsideFiles(const std::filesystem::path& dataFolder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, error))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            files.push_back(entry.path().filename().string());
    return files;
}

void StartAfresh(const std::filesystem::path& dataFolder)
{
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder);
}

/// Moves the folder of a failed round to "<folder>-failed-<kill>", for a look
/// at what was on disk, and starts afresh.
void KeepFailedRound(const std::filesystem::path& dataFolder, int kill)
{
    std::filesystem::path kept = dataFolder;
    kept += "-failed-" + std::to_string(kill);
    std::error_code error;
    std::filesystem::remove_all(kept, error);
    std::filesystem::rename(dataFolder, kept, error);
    StartAfresh(dataFolder);
}

} // namespace

CheckResult CheckStored(const std::filesystem::path& dataFolder, const StoredForm& before, const StoredForm& after)
{
    Engine::Log::Capture capture;
    StoredForm found;
    bool readsWhole = true;
    std::string gameReads;
    {
        Engine::ManualClock clock;
        Engine::Runtime runtime(RuntimeIn(clock, dataFolder));
        Engine::KeyValueStore& store = runtime.Store();
        if (store.HasKey(User::USER_DATA_KEY))
            found.record = store.GetString(User::USER_DATA_KEY);
        found.sfxVolume = StoredVolume(store);
        if (found.record) {
            readsWhole = UserDataCodec::Read(*found.record).outcome == UserDataReadResult::Outcome::Whole;
            gameReads = UserDataCodec::Write(User::data());
        }
    }

    std::string errors;
    for (const Engine::Log::Line& line : capture.Lines())
        if (line.level == Engine::Log::Level::Error)
            errors.append(errors.empty() ? "" : "; ").append(line.text);
    const std::vector<std::string> keptAside = KeptAsideFiles(dataFolder);
    if (!keptAside.empty() || errors.find("kept") != std::string::npos)
        return {Verdict::KeptAside, fmt::format("kept aside: {}; log: {}", fmt::join(keptAside, ", "), errors)};
    if (!errors.empty())
        return {Verdict::Damaged, "opening logged: " + errors};
    if (!readsWhole || (found.record && gameReads != *found.record))
        return {Verdict::Damaged, "the record does not read whole: " + found.Describe()};
    if (found == after)
        return {Verdict::After, {}};
    if (found == before)
        return {Verdict::Before, {}};
    return {Verdict::Lost, fmt::format("found {}; before the save {}; after it {}", found.Describe(), before.Describe(), after.Describe())};
}

KillSoakSummary RunKillSoak(const KillSoakOptions& options)
{
    const auto fail = [&options](const std::string& line) {
        if (options.onFailure)
            options.onFailure(line);
    };
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> reports(0, options.maxReportsBeforeKill);
    std::uniform_int_distribution<int> delay(0, options.maxDelayMicroseconds);
    KillSoakSummary summary;
    Simulation simulation;
    StartAfresh(options.dataFolder);

    for (int kill = 1; kill <= options.kills; ++kill) {
        const Testing::KillMoment moment{reports(random), std::chrono::microseconds(delay(random))};
        const Testing::KilledWriterResult killed = Testing::RunAndKillWriter(
            moment, [&](const Testing::ReportCommitted& report) { WriteForever(options.dataFolder, simulation, report); });
        ++summary.kills;
        if (!killed.failure.empty()) {
            ++summary.writerFailures;
            fail(fmt::format("kill {}: the writer did not run until killed: {}", kill, killed.failure));
            KeepFailedRound(options.dataFolder, kill);
            simulation = Simulation();
            continue;
        }

        // The save in flight at the kill is the one after the last reported.
        const long confirmed = std::max<long>(simulation.Steps(), killed.lastReported);
        while (simulation.Steps() < confirmed)
            simulation.Advance();
        Simulation next = simulation.Copy();
        next.Advance();
        const CheckResult check = CheckStored(options.dataFolder, simulation.Stored(), next.Stored());
        ++summary.recordsChecked;
        switch (check.verdict) {
        case Verdict::Before:
            continue;
        case Verdict::After:
            simulation = std::move(next);
            continue;
        case Verdict::Lost:
            ++summary.lost;
            break;
        case Verdict::Damaged:
            ++summary.damaged;
            break;
        case Verdict::KeptAside:
            ++summary.keptAside;
            break;
        }
        fail(fmt::format("kill {} (after {} reports and {} us, step {} confirmed): {}", kill, moment.reportsBeforeKill,
                         moment.delayAfterReports.count(), confirmed, check.detail));
        KeepFailedRound(options.dataFolder, kill);
        simulation = Simulation();
    }
    summary.stepsStored = simulation.Steps();
    return summary;
}

} // namespace Soak
