/*
 * Tests the checker that judges a store after a killed save, then the kill loop that relies on it.
 * The first test builds known states from the save script, commits each to a folder of its own and
 * compares the verdict with the expected one. The second runs a short soak with real writer
 * processes and reads its summary.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "KillSoak.h"
#include "data/User.h"
#include "data/UserDataCodec.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "support/TestWorld.h"

namespace {

using Soak::StoredForm;
using Soak::Verdict;

/// The stored forms of the script's first steps: [0] the fresh record, [n]
/// the record after n steps.
std::vector<StoredForm> FirstSteps(int count)
{
    Soak::SaveScript script;
    UserData record;
    std::optional<float> volume;
    std::vector<StoredForm> steps{{UserDataCodec::Write(record), volume}};
    // A count of 3 leaves four entries, [0] to [3], because the fresh record is already in the
    // list.
    while (static_cast<int>(steps.size()) <= count) {
        script.Advance(record, volume);
        steps.push_back({UserDataCodec::Write(record), volume});
    }
    return steps;
}

/// Commits `form` to the store in `folder`, as a writer would have left it.
void Store(const std::filesystem::path& folder, const StoredForm& form)
{
    Engine::ManualClock clock;
    Engine::RuntimeOptions options;
    options.clock = &clock;
    options.dataFolder = folder;
    Engine::Runtime runtime(options);
    Engine::KeyValueStore& store = runtime.Store();
    if (form.record)
        store.SetString(User::USER_DATA_KEY, *form.record);
    // An empty field leaves its key unset, so StoredForm{} gives a store with neither key.
    if (form.sfxVolume)
        store.SetFloat(Soak::SFX_VOLUME_KEY, *form.sfxVolume);
    ASSERT_TRUE(store.Flush());
}

TEST(KillSoakTest, TellsTheStatesAroundASaveFromLostAndDamagedOnes)
{
    const std::vector<StoredForm> steps = FirstSteps(3);
    const StoredForm& before = steps[1];
    const StoredForm& after = steps[2];
    StoredForm halfSaved = before;
    halfSaved.sfxVolume = 0.5f;
    StoredForm truncated = after;
    // Every form from FirstSteps holds a record, so the optional can be dereferenced here.
    truncated.record->resize(truncated.record->size() / 2);

    struct Case {
        const char* name;
        StoredForm stored;
        bool keepStoreFileAside;
        Verdict expected;
    };
    const Case cases[] = {
        {"the state before the save", before, false, Verdict::Before},
        {"the state the save wrote", after, false, Verdict::After},
        {"a state two saves on", steps[3], false, Verdict::Lost},
        {"the record of before with a volume of neither", halfSaved, false, Verdict::Lost},
        {"no record at all", StoredForm{}, false, Verdict::Lost},
        {"half of the record's text", truncated, false, Verdict::KeptAside},
        {"the state before beside a store file kept aside", before, true, Verdict::KeptAside},
    };
    // A damaged record is reported by the game as it opens it.
    Engine::Log::SetConsoleEnabled(false);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Testing::TempFolder folder;
        Store(folder.Path(), test.stored);
        // The checker looks for ".damaged-" in file names before it compares states, so this
        // verdict wins although the stored state equals before. The temporary stream closes the
        // file at the end of the statement.
        if (test.keepStoreFileAside)
            std::ofstream(folder.Path() / "piecewise.store.damaged-20261223T101500Z") << "damaged";
        const Soak::CheckResult result = Soak::CheckStored(folder.Path(), before, after);
        EXPECT_EQ(result.verdict, test.expected) << result.detail;
        EXPECT_EQ(result.detail.empty(), test.expected == Verdict::Before || test.expected == Verdict::After) << result.detail;
    }
}

TEST(KillSoakTest, AShortSoakKillsTheWriterAndFindsEverySaveWhole)
{
    Testing::TempFolder folder;
    Soak::KillSoakOptions options;
    options.kills = 20;
    options.seed = 7;
    // The soak deletes and recreates this folder and renames a failed round to a sibling such as
    // "data-failed-3"; the subfolder keeps both inside the temporary one.
    options.dataFolder = folder.Path() / "data";
    std::vector<std::string> failures;
    options.onFailure = [&failures](const std::string& line) { failures.push_back(line); };
    Engine::Log::SetConsoleEnabled(false);

    const Soak::KillSoakSummary summary = Soak::RunKillSoak(options);
    // front() is evaluated only when the expectation fails, so never on an empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(summary.kills, 20);
    // A round whose writer stopped by itself is counted as a kill but not as a checked record.
    EXPECT_EQ(summary.recordsChecked, 20);
    EXPECT_TRUE(summary.Clean());
    // The count is -1 before the first save and 0 after the fresh record, and a failed round
    // resets it.
    EXPECT_GT(summary.stepsStored, 0) << "the writers saved between the kills";
}

} // namespace
