#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/KilledWriter.h"
#include "support/TestWorld.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

namespace {

using Engine::KeyValueStore;
namespace fs = std::filesystem;

/// The record written with counter `n`: big enough to span many pages, with the
/// counter at both ends so a half-written value shows.
std::string Record(int n)
{
    const std::string mark = std::to_string(n);
    return mark + std::string(256 * 1024, '.') + mark;
}

class StoreCrashTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { Engine::Log::SetConsoleEnabled(true); }

    Testing::TempFolder m_Folder;
    fs::path m_File = m_Folder.Path() / "piecewise.store";
};

TEST_F(StoreCrashTest, AStoreKilledDuringCommitsKeepsTheLastCommittedValue)
{
    // Each round kills the writer after a different number of commits; the
    // store carries over between rounds, so later rounds recover a store that
    // was already killed.
    for (const int commitsBeforeKill : {1, 2, 3, 5, 8, 13, 21, 34}) {
        SCOPED_TRACE("killed after " + std::to_string(commitsBeforeKill) + " commits");
        const Testing::KilledWriterResult killed = Testing::RunAndKillWriter(commitsBeforeKill, [this](const Testing::ReportCommitted& report) {
            auto store = KeyValueStore::Open(m_File);
            for (int counter = store->GetInt("counter") + 1;; ++counter) {
                store->SetString("record", Record(counter));
                store->SetInt("counter", counter);
                if (!store->Flush())
                    ::_exit(2);
                report(counter);
            }
        });
        ASSERT_EQ(killed.failure, "");
        ASSERT_EQ(killed.reportsBeforeKill, commitsBeforeKill);
        const int lastReported = killed.lastReported;

        Engine::Log::Capture capture;
        auto store = KeyValueStore::Open(m_File);
        EXPECT_TRUE(capture.Lines().empty());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_File.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);

        // The commit in flight at the kill may or may not have landed; nothing
        // reported may be missing, and both keys come from the same commit.
        const int stored = store->GetInt("counter");
        EXPECT_GE(stored, lastReported);
        EXPECT_LE(stored, lastReported + 1);
        EXPECT_EQ(store->GetString("record"), Record(stored));
    }
}

TEST_F(StoreCrashTest, ACrashLosesOnlyTheChangesNotFlushed)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = KeyValueStore::Open(m_File);
        store->SetInt("flushed", 1);
        store->SetInt("changed after flush", 1);
        if (!store->Flush())
            ::_exit(2);
        store->SetInt("changed after flush", 2);
        store->SetInt("never flushed", 3);
        // Dies without running the destructor's flush.
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = KeyValueStore::Open(m_File);
    EXPECT_EQ(store->GetInt("flushed"), 1);
    EXPECT_EQ(store->GetInt("changed after flush"), 1);
    EXPECT_FALSE(store->HasKey("never flushed"));
}

} // namespace
