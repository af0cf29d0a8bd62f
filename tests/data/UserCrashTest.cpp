#include <unistd.h>

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/User.h"
#include "data/UserDataCodec.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "support/KilledWriter.h"
#include "support/TestWorld.h"

namespace {

/// The saving child: a record of 300 levels in progress, saved again and again
/// with the money and level 1's hint set to a rising counter; each counter is
/// reported once its save has returned. Never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, const Testing::ReportCommitted& report)
{
    Engine::ManualClock clock;
    Engine::Runtime runtime(DataTest::RuntimeIn(clock, folder));
    UserData& data = User::data();
    if (data.current_pieces_completed.Empty())
        for (int level = 1; level <= 300; ++level) {
            auto list = std::make_shared<std::vector<std::string>>();
            for (int piece = 0; piece < 30; ++piece)
                list->push_back(std::to_string(piece * 7 % 31));
            data.SaveCurrentPiecesCompleted(level, list);
            data.SaveTotal(level, 31);
        }
    for (int counter = data.money + 1;; ++counter) {
        data.money = counter;
        data.SetCurrentLevelHint(1, counter);
        if (!User::Save())
            ::_exit(2);
        report(counter);
    }
}

TEST(UserCrashTest, ARecordKilledDuringSavesIsWholeAndUpToDate)
{
    Engine::Log::SetConsoleEnabled(false);
    Testing::TempFolder folder;
    // The folder carries over between rounds, so later rounds also start from a
    // store that was killed before.
    for (const int savesBeforeKill : {1, 2, 5, 13, 34}) {
        SCOPED_TRACE("killed after " + std::to_string(savesBeforeKill) + " saves");
        const Testing::KilledWriterResult killed = Testing::RunAndKillWriter(
            savesBeforeKill, [&folder](const Testing::ReportCommitted& report) { SaveForever(folder.Path(), report); });
        ASSERT_EQ(killed.failure, "");
        ASSERT_EQ(killed.reportsBeforeKill, savesBeforeKill);
        const int lastReported = killed.lastReported;

        Engine::ManualClock clock;
        Engine::Runtime runtime(DataTest::RuntimeIn(clock, folder.Path()));
        Engine::Log::Capture capture;
        const UserDataReadResult stored = UserDataCodec::Read(runtime.Store().GetString(User::USER_DATA_KEY));
        ASSERT_EQ(stored.outcome, UserDataReadResult::Outcome::Whole);
        // The save in flight at the kill may or may not have landed.
        EXPECT_GE(stored.data.money, lastReported);
        EXPECT_LE(stored.data.money, lastReported + 1);
        EXPECT_EQ(stored.data.GetCurrentLevelHint(1), stored.data.money - 1);
        EXPECT_EQ(stored.data.current_pieces_completed.Size(), 300u);
        EXPECT_EQ(User::data().money, stored.data.money);
        EXPECT_TRUE(capture.Lines().empty());
    }
}

} // namespace
