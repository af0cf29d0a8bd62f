/*
 * Checks that the key-value store keeps values with their types, in memory and in its SQLite file,
 * and that it deals with failed saves and with a file another process has open. Changes apply in
 * memory at once and reach the file with Flush or the destructor. Most tests therefore change a
 * store, close it by ending its scope, and open the same file again to see what was really
 * written. A store that is not durable still answers reads and accepts changes, but its Flush
 * returns false.
 */
#include "platform/engine/KeyValueStore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <variant>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/TestWorld.h"
#include "platform/engine/Log.h"

namespace {

using Engine::KeyValueStore;
using Engine::Log::Level;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Several tests provoke errors on purpose; this keeps them off the console, while captures
    // still receive them.
    void SetUp() override { Engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { Engine::Log::SetConsoleEnabled(true); }

    std::unique_ptr<KeyValueStore> OpenStore() { return KeyValueStore::Open(m_File); }

    // Declared before m_File, whose initialiser uses its path.
    Testing::TempFolder m_Folder;
    std::filesystem::path m_File = m_Folder.Path() / "piecewise.store";
};

using Stored = std::variant<std::string, int, float>;

/// Reads `key` as every type and checks that only the stored type gives the
/// value and the others their default.
void ExpectOnly(const KeyValueStore& store, const std::string& key, const Stored& expected)
{
    // No test stores these values under a key checked here, so a default that comes back cannot be
    // mistaken for a stored value.
    constexpr int INT_DEFAULT = -7;
    constexpr float FLOAT_DEFAULT = -0.5f;
    const std::string stringDefault = "default";

    EXPECT_TRUE(store.HasKey(key));
    const auto* text = std::get_if<std::string>(&expected);
    EXPECT_EQ(store.GetString(key, stringDefault), text ? *text : stringDefault);
    const auto* number = std::get_if<int>(&expected);
    EXPECT_EQ(store.GetInt(key, INT_DEFAULT), number ? *number : INT_DEFAULT);
    // Floats are compared exactly: even 0.1f has to come back from the file without a changed bit.
    const auto* real = std::get_if<float>(&expected);
    EXPECT_EQ(store.GetFloat(key, FLOAT_DEFAULT), real ? *real : FLOAT_DEFAULT);
}

void Put(KeyValueStore& store, const std::string& key, const Stored& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        store.SetString(key, *text);
    else if (const auto* number = std::get_if<int>(&value))
        store.SetInt(key, *number);
    else
        store.SetFloat(key, std::get<float>(value));
}

TEST_F(KeyValueStoreTest, ValuesKeepTheirTypeInMemoryAndAfterReopening)
{
    struct Case {
        const char* name;
        std::string key;
        Stored value;
    };
    // The two strings with a zero byte are given their lengths, 7 and 5, because a string made
    // from the bare literal would end at that byte.
    const Case cases[] = {
        {"string that looks like an int", "text digits", std::string("42")},
        {"empty string", "empty", std::string()},
        {"string with a zero byte and non-UTF-8 bytes", std::string("bin\0key", 7), std::string("a\0b\xff\xfe", 5)},
        {"int", "int", 42},
        {"smallest int", "min", INT_MIN},
        {"largest int", "max", INT_MAX},
        {"whole float", "whole", 2.0f},
        {"float that is inexact in decimal", "tenth", 0.1f},
        {"infinite float", "inf", std::numeric_limits<float>::infinity()},
        {"empty key", "", 5},
    };

    {
        // The store is closed at the end of this block, so the values checked afterwards come from
        // the file.
        auto store = OpenStore();
        ASSERT_TRUE(store->IsDurable());
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            Put(*store, test.key, test.value);
            ExpectOnly(*store, test.key, test.value);
        }
        ASSERT_TRUE(store->Flush());
    }
    auto reopened = OpenStore();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ExpectOnly(*reopened, test.key, test.value);
    }
    EXPECT_FALSE(reopened->HasKey("never set"));
    EXPECT_EQ(reopened->GetString("never set", "fallback"), "fallback");
    EXPECT_EQ(reopened->GetInt("never set", 3), 3);
    EXPECT_EQ(reopened->GetFloat("never set", 0.25f), 0.25f);
}

TEST_F(KeyValueStoreTest, SettingAnotherTypeReplacesTheValue)
{
    {
        auto store = OpenStore();
        store->SetInt("volume", 1);
        // Puts an int row into the file, so the later types have to replace a stored row and not
        // just a waiting change.
        ASSERT_TRUE(store->Flush());
        store->SetFloat("volume", 0.75f);
        ExpectOnly(*store, "volume", 0.75f);
        store->SetString("volume", "loud");
        ExpectOnly(*store, "volume", std::string("loud"));
        ASSERT_TRUE(store->Flush());
    }
    ExpectOnly(*OpenStore(), "volume", std::string("loud"));
}

TEST_F(KeyValueStoreTest, DeletionsReachTheFileWithAnExplicitFlushOrTheDestructor)
{
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> change;
        std::vector<std::string> keysAfterReopening;
    };
    // Each case starts with a, b and c already in the file. The order of changes counts: "new"
    // survives when it is set after DeleteAll and is lost when it is set before.
    const Case cases[] = {
        {"delete one flushed key", [](KeyValueStore& s) { s.DeleteKey("b"); }, {"a", "c"}},
        {"delete a missing key", [](KeyValueStore& s) { s.DeleteKey("zzz"); }, {"a", "b", "c"}},
        {"set then delete before any flush", [](KeyValueStore& s) { s.SetInt("d", 4); s.DeleteKey("d"); }, {"a", "b", "c"}},
        {"delete then set again", [](KeyValueStore& s) { s.DeleteKey("a"); s.SetInt("a", 9); }, {"a", "b", "c"}},
        {"delete all", [](KeyValueStore& s) { s.DeleteAll(); }, {}},
        {"delete all then set", [](KeyValueStore& s) { s.DeleteAll(); s.SetInt("new", 1); }, {"new"}},
        {"set then delete all", [](KeyValueStore& s) { s.SetInt("new", 1); s.DeleteAll(); }, {}},
    };
    const std::vector<std::string> allKeys = {"a", "b", "c", "d", "new", "zzz"};

    // The second round leaves the writing to the destructor, which runs at the end of the inner
    // block.
    for (const bool explicitFlush : {true, false}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (explicitFlush ? ", flushed" : ", closed without flushing"));
            // No store is open here, and the next case must not find keys left by the one before.
            std::filesystem::remove(m_File);
            {
                auto store = OpenStore();
                for (const char* key : {"a", "b", "c"})
                    store->SetString(key, key);
                ASSERT_TRUE(store->Flush());
                test.change(*store);
                if (explicitFlush) {
                    ASSERT_TRUE(store->Flush());
                }
            }
            auto reopened = OpenStore();
            // Looks at the keys of all cases, so a key that should be gone is noticed as well as
            // one that is missing.
            for (const std::string& key : allKeys) {
                const bool expected = std::find(test.keysAfterReopening.begin(), test.keysAfterReopening.end(), key) !=
                                      test.keysAfterReopening.end();
                EXPECT_EQ(reopened->HasKey(key), expected) << key;
            }
        }
    }
}

TEST_F(KeyValueStoreTest, AFailedFlushKeepsTheChangesForTheNextFlush)
{
    auto store = OpenStore();
    store->SetString("record", "first");
    ASSERT_TRUE(store->Flush());
    store->SetString("record", "second");
    store->DeleteKey("missing");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_File.c_str(), &other), SQLITE_OK);
    // A second connection takes SQLite's write lock, so the store cannot write until the ROLLBACK
    // below. Reading from the store still works meanwhile.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Engine::Log::Capture capture;
        EXPECT_FALSE(store->Flush());
        // A change made between two failed saves joins those already waiting; the final checks
        // expect it in the file with the rest.
        store->SetInt("meanwhile", 2);
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(capture.Count(Level::Error, m_File.string()), 1) << "a run of failed saves is told once";
    }
    EXPECT_EQ(store->GetString("record"), "second");
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    store->SetInt("later", 3);
    {
        // The first save that succeeds after failures is told once at Info level, which closes the
        // error reported before.
        Engine::Log::Capture capture;
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(capture.Count(Level::Info, "the pending changes are stored"), 1);
    }
    // Closes the first store, so the new one reads what is in the file.
    store.reset();
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetString("record"), "second");
    EXPECT_EQ(reopened->GetInt("later"), 3);
    EXPECT_EQ(reopened->GetInt("meanwhile"), 2);
}

TEST_F(KeyValueStoreTest, AFlushWritesOnlyTheChangedKeys)
{
    auto store = OpenStore();
    store->SetString("big", std::string(1 << 20, 'x'));
    for (int i = 0; i < 50; ++i)
        store->SetInt("key " + std::to_string(i), i);
    ASSERT_TRUE(store->Flush());
    // SQLite appends changes to this write-ahead log, so its growth shows how much a flush wrote.
    // It is measured while the store is open, since closing the last connection normally removes
    // the file.
    const std::filesystem::path wal = m_File.string() + "-wal";
    const auto walBefore = std::filesystem::file_size(wal);

    store->SetInt("key 7", 700);
    ASSERT_TRUE(store->Flush());
    // Writing the whole store again would put the megabyte in the log again;
    // one changed row is a few pages.
    EXPECT_LT(std::filesystem::file_size(wal) - walBefore, 64u * 1024u);
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("key 7"), 700);
}

TEST_F(KeyValueStoreTest, NaNIsRefusedAndDoesNotBlockLaterFlushes)
{
    {
        auto store = OpenStore();
        store->SetFloat("volume", 0.5f);
        Engine::Log::Capture capture;
        // NaN is refused when it is set: a key with a value keeps it and a new key stays absent.
        // SQLite turns a bound NaN into NULL, so it could not be read back as a float.
        store->SetFloat("volume", std::nanf(""));
        store->SetFloat("fresh", std::nanf(""));
        EXPECT_EQ(capture.Count(Level::Error, "NaN"), 2);
        EXPECT_EQ(store->GetFloat("volume"), 0.5f);
        EXPECT_FALSE(store->HasKey("fresh"));
        store->SetInt("other", 1);
        EXPECT_TRUE(store->Flush());
    }
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetFloat("volume"), 0.5f);
    EXPECT_EQ(reopened->GetInt("other"), 1);
}

TEST_F(KeyValueStoreTest, AStoreInMemoryWorksButIsNotDurable)
{
    auto store = KeyValueStore::OpenInMemory();
    EXPECT_FALSE(store->IsDurable());
    store->SetString("k", "v");
    EXPECT_EQ(store->GetString("k"), "v");
    // Flush returns false since nothing reaches a file, but it logs nothing: for a store in memory
    // this is the normal state, not a failed save.
    Engine::Log::Capture capture;
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(store->GetString("k"), "v");
}

TEST_F(KeyValueStoreTest, AStoreOpenInAnotherProcessIsReadButNeverWritten)
{
    {
        auto store = OpenStore();
        store->SetString("record", "theirs");
        ASSERT_TRUE(store->Flush());
    }
    // Two pipes fix the order of events: a byte through `opened` tells the parent that the child
    // has the store, and closing `release` tells the child to finish.
    int opened[2];
    int release[2];
    ASSERT_EQ(::pipe(opened), 0);
    ASSERT_EQ(::pipe(release), 0);
    // The first store is closed before the fork, because an SQLite connection must not be carried
    // over into a child process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so the fixture's destructors do not run in it and the folder
    // stays for the parent.
    if (child == 0) {
        // Holds the store open until the parent closes its end of `release`.
        auto store = OpenStore();
        const char ready = store->IsDurable() ? 'y' : 'n';
        [[maybe_unused]] const auto written = ::write(opened[1], &ready, 1);
        char ignored;
        ::close(release[1]);
        // Blocks until every write end of the pipe is closed, which is why the child has closed
        // its own copy first.
        [[maybe_unused]] const auto read = ::read(release[0], &ignored, 1);
        ::_exit(0);
    }
    ::close(opened[1]);
    ::close(release[0]);
    char ready = 0;
    // Waits until the child has opened the store. With the parent's own write end closed, a child
    // that died early would give 0 here instead of leaving the parent waiting.
    ASSERT_EQ(::read(opened[0], &ready, 1), 1);
    EXPECT_EQ(ready, 'y');

    {
        Engine::Log::Capture capture;
        auto second = OpenStore();
        EXPECT_FALSE(second->IsDurable());
        EXPECT_EQ(capture.Count(Level::Error, m_File.string() + " is in use by another process"), 1);
        EXPECT_EQ(second->GetString("record"), "theirs");
        // Changes the value in memory alone. Finding "theirs" in the file at the end shows that
        // neither Flush nor the destructor wrote it.
        second->SetString("record", "ours");
        EXPECT_FALSE(second->Flush());
    }

    ::close(release[1]);
    ::close(opened[0]);
    int status = 0;
    // The child keeps the store open until its process ends, so the parent waits for that before
    // it expects a durable store again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    auto reopened = OpenStore();
    EXPECT_TRUE(reopened->IsDurable());
    EXPECT_EQ(reopened->GetString("record"), "theirs");
}

} // namespace
