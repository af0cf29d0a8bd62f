/*
 * Checks what KeyValueStore::Open does with a path it cannot use as it stands: damaged or foreign
 * files, a folder, an empty file, or a place that refuses writes. Tests put something at the
 * store's path, open it, usually under a Log::Capture, and compare the bytes left behind, the
 * lines logged and whether the returned store is durable. The free helpers build and alter files
 * behind the store's back, with raw bytes or with SQLite directly, so the store must be closed
 * first. Refused writes come from an inode flag, or from a forked child that sends its verdict
 * back through a pipe.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// A file that cannot be opened reads as empty, so comparing it with non-empty original bytes
// fails.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the caller opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A fixed seed gives the same bytes on each run, so a failure can be repeated, and two seeds give
// contents that can be told apart.
std::string RandomBytes(unsigned seed, size_t size)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Returns void because the ASSERT macros need it; a failed one leaves this function, not the
// calling test. A missing file is created by sqlite3_open, which is how the database of another
// program comes to be.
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
    // 300 rows of 200 characters are about 60,000 bytes, roughly 15 pages. Together with "old"
    // they make the 301 values that the log message is later compared with.
    for (int i = 0; i < 300; ++i)
        store->SetString("row " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
}

// Offsets into a store file are computed with this size, SQLite's default; they hit page starts
// only while the store uses the same one.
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
    // SQLite numbers pages from 1, and page 1 holds the file header and the schema, so an index
    // root is above 1. The 0 used when no index is found fails here too.
    EXPECT_GT(page, 1);
    return page;
}

/// Kept-aside store files in `folder` (their SQLite sidecars not counted).
std::vector<fs::path> AsideFiles(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // SQLite names sidecars by adding to the database's name, so an aside file's "-wal" shares
        // its prefix and would otherwise be counted as a second aside file.
        const bool isSidecar = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("piecewise.store.damaged-") && !isSidecar)
            found.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the result the same for the same files.
    std::sort(found.begin(), found.end());
    return found;
}

/// Sets the file system's immutable flag on a file or folder and clears it
/// when it goes. Even root cannot rename, write or create under such a path.
class Immutable {
public:
    // Setting the flag needs a file system that supports it and a privileged user, so a test must
    // ask IsSet() and skip when it is false.
    explicit Immutable(fs::path path) : m_Path(std::move(path)) { m_Set = Change(true); }
    ~Immutable()
    {
        // Tests hold this object as a local, so the flag is cleared before the fixture's members
        // are destroyed and the temporary folder can be removed.
        if (m_Set)
            Change(false);
    }
    // A copy would clear the flag when it went, while the first object still counted on it.
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool IsSet() const { return m_Set; }

private:
    bool Change(bool on) const
    {
        // Read access is enough for these ioctls and also works on a folder; O_NONBLOCK keeps the
        // open from waiting on a special file.
        const int descriptor = ::open(m_Path.c_str(), O_RDONLY | O_NONBLOCK);
        if (descriptor < 0)
            return false;
        int flags = 0;
        // The flags are read first so that the others survive the write. If reading fails, done is
        // false and the set call is skipped, since flags would then not hold the file's real ones.
        bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(descriptor);
        return done;
    }

    fs::path m_Path;
    bool m_Set = false;
};

/// What a check run in a child process that sees a folder on a read-only file
/// system gave.
struct ReadOnlyRun {
    /// Empty when the child saw the folder read-only; otherwise why it could not.
    std::string skipReason;
    /// What the check returned: empty when every expectation held, otherwise
    /// one line per failed one.
    std::string failures;
};

/// Sends all of `text` down a pipe.
void WriteAll(int descriptor, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        // One write may take only part of the text, so the next continues after the bytes already
        // sent.
        const ssize_t n = ::write(descriptor, text.data() + sent, text.size() - sent);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

/// Makes `folder` read-only for this process as a file system would: a
/// read-only bind mount of it in a mount namespace of the process's own, which
/// binds root too; without the right to mount, when not root, permissions do
/// the same. Returns why it could not, or nothing.
std::optional<std::string> SeeFolderReadOnly(const fs::path& folder)
{
    // Mounts made in the new namespace are seen by this process only and vanish with it, so there
    // is nothing to unmount.
    if (::unshare(CLONE_NEWNS) == 0) {
        // The order matters: private propagation first, so the mounts do not spread to the
        // parent's namespace; then a bind of the folder onto itself, to give it a mount of its
        // own; then a remount, because a plain bind does not apply the read-only flag. The first
        // failure stops the chain and leaves its errno for the message.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return std::string("cannot bind-mount the folder read-only: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (::geteuid() == 0)
        return std::string("root cannot make a mount namespace here (") + std::strerror(errno) + ") and permissions do not bind root";
    // Unlike the mount, these modes are set on the real files, so the parent sees them as well and
    // has to undo them.
    for (const auto& entry : fs::directory_iterator(folder))
        ::chmod(entry.path().c_str(), 0444);
    ::chmod(folder.c_str(), 0555);
    return std::nullopt;
}

/// Runs `check` in a forked child that sees `folder` read-only; the parent's
/// own view of the folder does not change.
ReadOnlyRun RunOnReadOnlyFolder(const fs::path& folder, const std::function<std::string()>& check)
{
    ReadOnlyRun run;
    int pipe[2];
    if (::pipe(pipe) != 0) {
        run.failures = "cannot make a pipe";
        return run;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        run.failures = "cannot fork";
        return run;
    }
    if (child == 0) {
        ::close(pipe[0]);
        // The child leaves through _exit on both paths, so its copies of the fixture and the
        // temporary folder are never destroyed and the parent's folder stays.
        if (const std::optional<std::string> reason = SeeFolderReadOnly(folder)) {
            WriteAll(pipe[1], "skip:" + *reason);
            ::_exit(0);
        }
        // Failures travel as text because a gtest expectation failing in the child would be
        // recorded only in the child's memory.
        WriteAll(pipe[1], "ran:" + check());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string report;
    char buffer[4096];
    // End of file comes once the child has exited, as the parent has already closed its own write
    // end. Reading before waitpid matters: a report larger than the pipe's buffer would block the
    // child while the parent waited for it.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Undo the permissions of a child that could not mount.
    ::chmod(folder.c_str(), 0755);
    // Sets fixed modes instead of the earlier ones, which suits a folder holding plain files; a
    // subfolder given 0644 could not be entered.
    for (const auto& entry : fs::directory_iterator(folder))
        ::chmod(entry.path().c_str(), 0644);

    // "ran:" alone with exit status 0 gives empty failures, a pass. A child that dies before
    // writing leaves an empty report, which matches neither prefix and counts as a failure.
    if (report.starts_with("skip:"))
        run.skipReason = report.substr(5);
    else if (report.starts_with("ran:") && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        run.failures = report.substr(4);
    else
        run.failures = "the child ended without a report (status " + std::to_string(status) + "): " + report;
    return run;
}

class StoreRecoveryTest : public ::testing::Test {
protected:
    // The tests cause errors on purpose, so their lines are kept off the console; Capture is what
    // the tests read them from.
    void SetUp() override { Engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { Engine::Log::SetConsoleEnabled(true); }

    /// Checks that the store in m_File now works and reopens without any error.
    void ExpectFreshWorkingStore(KeyValueStore& store)
    {
        // The caller's store stays open while a second one opens the same file, so "after" must be
        // flushed before it can be read there.
        EXPECT_TRUE(store.IsDurable());
        EXPECT_FALSE(store.HasKey("old"));
        store.SetInt("after", 2);
        EXPECT_TRUE(store.Flush());
        Engine::Log::Capture capture;
        auto reopened = KeyValueStore::Open(m_File);
        EXPECT_EQ(reopened->GetInt("after"), 2);
        EXPECT_TRUE(capture.Lines().empty());
    }

    // Must stay declared before m_File, whose initializer uses its path.
    Testing::TempFolder m_Folder;
    fs::path m_File = m_Folder.Path() / "piecewise.store";
};

TEST_F(StoreRecoveryTest, ADamagedFileIsKeptAsideAndAFreshStoreMade)
{
    // One way to spoil a store: make writes the file at the path it is given, and name labels
    // failures.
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
             // The file stays a sound SQLite database here; only its schema differs from what the
             // store made.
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
             // Starts at the second page, so the file header stays intact and the damage shows
             // only when later pages are read. The 12 bytes cover the b-tree header at the start
             // of a page.
             for (size_t page = PAGE_SIZE; page + PAGE_SIZE <= bytes.size(); page += PAGE_SIZE)
                 std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page), 12, '\x5a');
             WriteBytes(f, bytes);
         }},
        {"a store whose key index is broken but whose rows read",
         [](const fs::path& f) {
             MakeStore(f);
             std::string bytes = ReadBytes(f);
             const size_t root = static_cast<size_t>(IndexRootPage(f));
             // Pages count from 1, so root 5 would start at byte 4 * 4096 = 16384. Clearing its
             // b-tree header breaks the index while the table's pages keep their rows.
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
        // Each case needs an empty folder, or the aside file of the case before would be counted
        // too.
        fs::remove_all(m_Folder.Path());
        fs::create_directory(m_Folder.Path());
        test.make(m_File);
        const std::string original = ReadBytes(m_File);

        // Starts after make, so lines logged while building the store are not counted.
        Engine::Log::Capture capture;
        auto store = KeyValueStore::Open(m_File);
        const std::vector<fs::path> aside = AsideFiles(m_Folder.Path());
        // An ASSERT, because aside[0] is read next.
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
    // Finding this file under the aside name shows that the folder was moved with its contents.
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
    // Closes the fresh store at once, so that its file can be overwritten with the second damaged
    // content.
    KeyValueStore::Open(m_File).reset();
    WriteBytes(m_File, second);
    Engine::Log::Capture capture;
    KeyValueStore::Open(m_File).reset();

    const std::vector<fs::path> aside = AsideFiles(m_Folder.Path());
    ASSERT_EQ(aside.size(), 2u);
    // A set, because the sorted names need not follow the order in which the files were put aside.
    const std::set<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{first, second}));
}

TEST_F(StoreRecoveryTest, AnEmptyFileBecomesAStoreWithoutComplaint)
{
    // SQLite takes a zero-length file for an empty database, so there is no content to keep aside.
    WriteBytes(m_File, "");
    Engine::Log::Capture capture;
    auto store = KeyValueStore::Open(m_File);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(AsideFiles(m_Folder.Path()).empty());
    ExpectFreshWorkingStore(*store);
}

TEST_F(StoreRecoveryTest, AnUnwritableFolderFallsBackToMemory)
{
    // A plain file in the middle of the path stops root as well, which folder permissions would
    // not.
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
    // Freezes the folder, not the file, because a rename changes the folder's entries. It has to
    // follow WriteBytes, which creates the file.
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
    // Only the file is frozen; the folder still accepts new files, so the check for aside files
    // means something.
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
    // Closes the store first, so the comparison also covers whatever its destructor does.
    store.reset();
    EXPECT_EQ(ReadBytes(m_File), original);
    EXPECT_TRUE(AsideFiles(m_Folder.Path()).empty());
}

TEST_F(StoreRecoveryTest, AStoreThatSqliteOpensReadOnlyForItsHeaderIsKeptAsideWithItsValuesCarriedOver)
{
    // Offset of the write version in SQLite's file header. SQLite opens a file read-only when this
    // is above 2 and the read version is one it knows.
    constexpr size_t WRITE_VERSION = 18;
    // Unsigned, so that 0xff appears in the expected message as 255 and not as -1.
    const unsigned char versions[] = {3, 0x7f, 0xff};
    for (const unsigned char version : versions) {
        SCOPED_TRACE("write version " + std::to_string(version));
        fs::remove_all(m_Folder.Path());
        fs::create_directory(m_Folder.Path());
        MakeStore(m_File);
        std::string bytes = ReadBytes(m_File);
        ASSERT_GT(bytes.size(), WRITE_VERSION);
        bytes[WRITE_VERSION] = static_cast<char>(version);
        WriteBytes(m_File, bytes);

        Engine::Log::Capture capture;
        auto store = KeyValueStore::Open(m_File);
        const std::vector<fs::path> aside = AsideFiles(m_Folder.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        ASSERT_EQ(capture.Lines().size(), 1u);
        const Engine::Log::Line& line = capture.Lines()[0];
        EXPECT_EQ(line.level, Level::Error);
        // The whole line is compared, so a change to the store's wording has to be made here too.
        EXPECT_EQ(line.text, "store " + m_File.string() + " cannot be written (its header asks for a newer SQLite to write it: write version " +
                                 std::to_string(version) + "); it was kept aside as " + aside[0].string() +
                                 " and a fresh store was made with its 301 values");

        EXPECT_TRUE(store->IsDurable());
        EXPECT_EQ(store->GetInt("old"), 1);
        store->SetInt("after", 2);
        EXPECT_TRUE(store->Flush());
        // Closing and opening again shows that the carried-over values are in the file and not
        // just in memory.
        store.reset();
        Engine::Log::Capture reopening;
        auto reopened = KeyValueStore::Open(m_File);
        EXPECT_TRUE(reopening.Lines().empty());
        EXPECT_TRUE(reopened->IsDurable());
        EXPECT_EQ(reopened->GetInt("old"), 1) << "the values were committed to the fresh file";
        // 299 % 26 is 13, so the last row is 200 times 'n'.
        EXPECT_EQ(reopened->GetString("row 299"), std::string(200, static_cast<char>('a' + 299 % 26)));
        EXPECT_EQ(reopened->GetInt("after"), 2);
    }
}

TEST_F(StoreRecoveryTest, AStoreOnAReadOnlyFileSystemIsLeftAsItIsAndTheRunKeepsItsValuesInMemory)
{
    MakeStore(m_File);
    const std::string original = ReadBytes(m_File);
    const fs::path file = m_File;
    const ReadOnlyRun run = RunOnReadOnlyFolder(m_Folder.Path(), [&file] {
        std::string failures;
        // Notes a failure and goes on, so one run of the child reports all that did not hold.
        const auto expect = [&failures](bool held, const std::string& what) {
            if (!held)
                failures += what + "\n";
        };
        Engine::Log::Capture capture;
        auto store = KeyValueStore::Open(file);
        expect(!store->IsDurable(), "the store is in memory only");
        expect(capture.Lines().size() == 1, "one line is logged, not " + std::to_string(capture.Lines().size()));
        for (const Engine::Log::Line& line : capture.Lines())
            expect(line.level == Level::Error && line.text.starts_with("store " + file.string() + " ") &&
                       line.text.ends_with("this run keeps its values in memory only"),
                "the line names the store and says it is in memory only: " + line.text);
        store->SetInt("old", 5);
        expect(store->GetInt("old") == 5, "changes are kept in memory");
        expect(!store->Flush(), "a flush does not reach the disk");
        return failures;
    });
    if (!run.skipReason.empty())
        GTEST_SKIP() << run.skipReason;
    EXPECT_EQ(run.failures, "");
    // Runs in the parent, whose view of the folder was never read-only, after the modes are back.
    EXPECT_EQ(ReadBytes(m_File), original);
    EXPECT_TRUE(AsideFiles(m_Folder.Path()).empty());
}

} // namespace
