#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/TestWorld.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

namespace {

using Engine::KeyValueStore;
using Engine::Log::Level;
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(unsigned seed, size_t size)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

void RunSql(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

/// A store with enough rows to span many pages, closed (so all of it is in the
/// main file), holding "old" = 1.
void MakeStore(const fs::path& file)
{
    auto store = KeyValueStore::Open(file);
    store->SetInt("old", 1);
    for (int i = 0; i < 300; ++i)
        store->SetString("row " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
}

constexpr size_t PAGE_SIZE = 4096;

/// The first page of the store's key index.
int IndexRootPage(const fs::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'index'", -1, &statement, nullptr);
    const int page = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_GT(page, 1);
    return page;
}

/// Kept-aside store files in `folder` (their SQLite sidecars not counted).
std::vector<fs::path> AsideFiles(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool isSidecar = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("piecewise.store.damaged-") && !isSidecar)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

/// Sets the file system's immutable flag on a file or folder and clears it
/// when it goes. Even root cannot rename, write or create under such a path.
class Immutable {
public:
    explicit Immutable(fs::path path) : m_Path(std::move(path)) { m_Set = Change(true); }
    ~Immutable()
    {
        if (m_Set)
            Change(false);
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool IsSet() const { return m_Set; }

private:
    bool Change(bool on) const
    {
        const int descriptor = ::open(m_Path.c_str(), O_RDONLY | O_NONBLOCK);
        if (descriptor < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(descriptor);
        return done;
    }

    fs::path m_Path;
    bool m_Set = false;
};

class StoreRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { Engine::Log::SetConsoleEnabled(true); }

    /// Checks that the store in m_File now works and reopens without any error.
    void ExpectFreshWorkingStore(KeyValueStore& store)
    {
        EXPECT_TRUE(store.IsDurable());
        EXPECT_FALSE(store.HasKey("old"));
        store.SetInt("after", 2);
        EXPECT_TRUE(store.Flush());
        Engine::Log::Capture capture;
        auto reopened = KeyValueStore::Open(m_File);
        EXPECT_EQ(reopened->GetInt("after"), 2);
        EXPECT_TRUE(capture.Lines().empty());
    }

    Testing::TempFolder m_Folder;
    fs::path m_File = m_Folder.Path() / "piecewise.store";
};

TEST_F(StoreRecoveryTest, ADamagedFileIsKeptAsideAndAFreshStoreMade)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(7, 16384)); }},
        {"a text file", [](const fs::path& f) { WriteBytes(f, "USER_DATA={\"money\":5}\n"); }},
        {"a database of another program",
         [](const fs::path& f) { RunSql(f, "CREATE TABLE settings (name, value); INSERT INTO settings VALUES ('old', 1);"); }},
        {"a store with an extra table",
         [](const fs::path& f) {
             MakeStore(f);
             RunSql(f, "CREATE TABLE extra (x)");
         }},
        {"a store marked as another application's",
         [](const fs::path& f) {
             MakeStore(f);
             RunSql(f, "PRAGMA application_id = 7");
         }},
        {"a store of another schema version",
         [](const fs::path& f) {
             MakeStore(f);
             RunSql(f, "PRAGMA user_version = 2");
         }},
        {"a store with broken pages",
         [](const fs::path& f) {
             MakeStore(f);
             std::string bytes = ReadBytes(f);
             for (size_t page = PAGE_SIZE; page + PAGE_SIZE <= bytes.size(); page += PAGE_SIZE)
                 std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page), 12, '\x5a');
             WriteBytes(f, bytes);
         }},
        {"a store whose key index is broken but whose rows read",
         [](const fs::path& f) {
             MakeStore(f);
             std::string bytes = ReadBytes(f);
             const size_t root = static_cast<size_t>(IndexRootPage(f));
             std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((root - 1) * PAGE_SIZE), 8, '\0');
             WriteBytes(f, bytes);
         }},
        {"a truncated store",
         [](const fs::path& f) {
             MakeStore(f);
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
    };

    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all(m_Folder.Path());
        fs::create_directory(m_Folder.Path());
        test.make(m_File);
        const std::string original = ReadBytes(m_File);

        Engine::Log::Capture capture;
        auto store = KeyValueStore::Open(m_File);
        const std::vector<fs::path> aside = AsideFiles(m_Folder.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original);
        ASSERT_EQ(capture.Lines().size(), 1u);
        const Engine::Log::Line& line = capture.Lines()[0];
        EXPECT_EQ(line.level, Level::Error);
        EXPECT_NE(line.text.find(m_File.string()), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(aside[0].string()), std::string::npos) << line.text;
        ExpectFreshWorkingStore(*store);
    }
}

TEST_F(StoreRecoveryTest, AFolderInPlaceOfTheStoreIsKeptAside)
{
    fs::create_directory(m_File);
    WriteBytes(m_File / "inside", "kept");
    Engine::Log::Capture capture;
    auto store = KeyValueStore::Open(m_File);
    const std::vector<fs::path> aside = AsideFiles(m_Folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0] / "inside"), "kept");
    EXPECT_EQ(capture.Count(Level::Error, aside[0].string()), 1);
    ExpectFreshWorkingStore(*store);
}

TEST_F(StoreRecoveryTest, AnEarlierKeptAsideFileIsNeverOverwritten)
{
    const std::string first = RandomBytes(1, 5000);
    const std::string second = RandomBytes(2, 5000);
    WriteBytes(m_File, first);
    KeyValueStore::Open(m_File).reset();
    WriteBytes(m_File, second);
    Engine::Log::Capture capture;
    KeyValueStore::Open(m_File).reset();

    const std::vector<fs::path> aside = AsideFiles(m_Folder.Path());
    ASSERT_EQ(aside.size(), 2u);
    const std::set<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{first, second}));
}

TEST_F(StoreRecoveryTest, AnEmptyFileBecomesAStoreWithoutComplaint)
{
    WriteBytes(m_File, "");
    Engine::Log::Capture capture;
    auto store = KeyValueStore::Open(m_File);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(AsideFiles(m_Folder.Path()).empty());
    ExpectFreshWorkingStore(*store);
}

TEST_F(StoreRecoveryTest, AnUnwritableFolderFallsBackToMemory)
{
    const fs::path blocker = m_Folder.Path() / "blocker";
    WriteBytes(blocker, "a file where a folder should be");
    const fs::path file = blocker / "piecewise.store";

    Engine::Log::Capture capture;
    auto store = KeyValueStore::Open(file);
    EXPECT_FALSE(store->IsDurable());
    EXPECT_EQ(capture.Count(Level::Error, file.string()), 1);
    store->SetString("k", "v");
    EXPECT_EQ(store->GetString("k"), "v");
    EXPECT_FALSE(store->Flush());
}

TEST_F(StoreRecoveryTest, ADamagedFileThatCannotBeMovedIsLeftUntouched)
{
    const std::string damaged = RandomBytes(3, 8192);
    WriteBytes(m_File, damaged);
    Immutable frozen(m_Folder.Path());
    if (!frozen.IsSet())
        GTEST_SKIP() << "this file system or user cannot set the immutable flag";

    Engine::Log::Capture capture;
    auto store = KeyValueStore::Open(m_File);
    EXPECT_FALSE(store->IsDurable());
    EXPECT_EQ(capture.Count(Level::Error, "left untouched"), 1);
    EXPECT_EQ(ReadBytes(m_File), damaged);
    EXPECT_TRUE(AsideFiles(m_Folder.Path()).empty());
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k"), 1);
}

TEST_F(StoreRecoveryTest, AReadOnlyStoreIsReadButNotReplaced)
{
    MakeStore(m_File);
    const std::string original = ReadBytes(m_File);
    Immutable frozen(m_File);
    if (!frozen.IsSet())
        GTEST_SKIP() << "this file system or user cannot set the immutable flag";

    Engine::Log::Capture capture;
    auto store = KeyValueStore::Open(m_File);
    EXPECT_FALSE(store->IsDurable());
    EXPECT_EQ(store->GetInt("old"), 1);
    EXPECT_EQ(capture.Count(Level::Error, m_File.string()), 1);
    store->SetInt("old", 5);
    EXPECT_FALSE(store->Flush());
    store.reset();
    EXPECT_EQ(ReadBytes(m_File), original);
    EXPECT_TRUE(AsideFiles(m_Folder.Path()).empty());
}

} // namespace
