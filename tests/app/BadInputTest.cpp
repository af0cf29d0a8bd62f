/*
 * Runs the built game as a separate process against missing, damaged, read-only or full storage,
 * then checks its exit status, its messages and the files it leaves. A typical test prepares a
 * folder below the fixture's temporary folder, starts the game headless through a shell command,
 * and reads the stored record or its bytes afterwards. Tests that need a special file system first
 * ask whether mounts can be made, then run a script in a mount namespace. What the script mounts
 * disappears with that namespace, so results needed later are copied out before it ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ProgramRun.h"
#include "app/play/StoredRecord.h"
#include "support/TestWorld.h"

namespace {

using Testing::GameRun;
using Testing::Occurrences;
using Testing::RunCommand;
using Testing::RunGame;
using Testing::SummaryOf;

// Makes one shell word of a path, so that spaces in it do not split the commands these tests build
// by joining strings.
std::string Quoted(const std::filesystem::path& path)
{
    std::string quoted = path.string();
    quoted.insert(quoted.begin(), '\'');
    quoted.push_back('\'');
    return quoted;
}

// Reads a whole file so that two states of it can be compared byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string Bytes(const std::filesystem::path& file)
{
    // Binary mode keeps line ends and zero bytes as they are on disk.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Runs a shell script in a mount namespace of its own, where it may mount
/// a small or read-only file system without touching the machine's.
GameRun RunInMountNamespace(const std::filesystem::path& folder, const std::string& script)
{
    // The script goes through a file because the scripts carry quotes of their own, which would
    // clash inside a single sh -c argument.
    const std::filesystem::path file = folder / "script.sh";
    // With set -eu the first failing command ends the script with its status, so a mount that
    // fails is not followed by a game run on an ordinary folder. The temporary stream closes at
    // the end of this statement, which puts the script on disk before the shell reads it.
    std::ofstream(file) << "set -eu\n" << script;
    return RunCommand("unshare --mount --propagation private sh " + Quoted(file));
}

/// Mount namespaces with mounts in them need root (or a user namespace) here; a
/// machine without them skips the tests that fill or freeze a file system.
std::string MountsUnavailable()
{
    // The probe mounts and unmounts a real tmpfs, since making a namespace may succeed where
    // mounting inside it is refused.
    const GameRun probe = RunCommand("unshare --mount --propagation private sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt && umount /mnt'");
    // Empty means that mounts work; otherwise the text is the reason the caller gives to
    // GTEST_SKIP.
    return probe.status == 0 ? std::string() : "a mount namespace with a tmpfs cannot be made here: " + probe.output;
}

class BadInput : public ::testing::Test {
protected:
    /// A data folder holding the record a player leaves after completing level 1 (played by the bot).
    std::filesystem::path PlayedDataFolder()
    {
        const std::filesystem::path played = m_Folder.Path() / "played";
        // The fixed seed keeps the bot's choices repeatable, and the dummy audio driver lets the
        // game run without a sound device. A failure here is only an EXPECT, because ASSERT cannot
        // be used in a function that returns a value.
        const GameRun run = RunGame("SDL_AUDIODRIVER=dummy", "--headless --autoplay 1 --seed 3 --data-dir " + Quoted(played));
        EXPECT_EQ(run.status, 0) << run.output;
        return played;
    }

    // Parent of the folders a test makes. GoogleTest builds a new fixture object for each test, so
    // no test sees another's data.
    Testing::TempFolder m_Folder;
};

// Without assets the game must exit with a failure and name the folder it tried, whether that
// folder came from the command line or from the environment.
TEST_F(BadInput, AnAssetFolderThatIsMissingOrEmptyStopsTheGameWithWhereItLooked)
{
    const std::filesystem::path missing = m_Folder.Path() / "no-such-folder";
    const std::filesystem::path empty = m_Folder.Path() / "empty";
    std::filesystem::create_directories(empty);
    struct Case {
        const char* name;
        std::string environment;
        std::string arguments;
        std::string expected;
    };
    // The first two cases fix the wording and the path. The third asks only for the path, so the
    // message for a missing folder given with --assets may be worded differently.
    const Case cases[] = {
        {"an empty folder named on the command line", "", "--assets " + Quoted(empty), "no game assets in " + empty.string()},
        {"a missing folder in the environment", "PIECEWISE_ASSETS=" + Quoted(missing), "", "no game assets in " + missing.string()},
        {"a missing folder on the command line", "", "--assets " + Quoted(missing), missing.string()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The few frames keep the run short should the game start after all, in which case the
        // status check below fails.
        const GameRun run = RunGame(test.environment, "--headless --frames 5 --data-dir " + Quoted(m_Folder.Path() / "data") + " " + test.arguments);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(test.expected), std::string::npos) << run.output;
    }
}

TEST_F(BadInput, ALogFileThatCannotBeWrittenIsToldOnceAndTheGamePlaysOn)
{
    // Every write to /dev/full fails as on a full disk.
    const std::filesystem::path data = m_Folder.Path() / "data";
    // The folder has to exist before a link can be made in it, and the link has to be in place
    // before the game opens its log.
    std::filesystem::create_directories(data);
    std::filesystem::create_symlink("/dev/full", data / "piecewise.log");
    const GameRun run = RunGame("SDL_AUDIODRIVER=dummy", "--headless --autoplay 1 --seed 3 --data-dir " + Quoted(data));
    EXPECT_EQ(run.status, 0) << run.output;
    // An exact count catches both a silent failure and a warning repeated for each failed write.
    EXPECT_EQ(Occurrences(run.output, "the log file cannot be written"), 1) << run.output;
    EXPECT_NE(SummaryOf(run.output).find("the stored record agrees with the play"), std::string::npos) << run.output;
}

// Proves that a store which can be read but not written is neither changed nor taken for a damaged
// one.
TEST_F(BadInput, AReadOnlyDataFolderLeavesTheStoredRecordAsItIsAndTheGamePlaysFromMemory)
{
    if (const std::string reason = MountsUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    // The record is played outside the namespace, while the folder can still be written.
    const std::filesystem::path data = PlayedDataFolder();
    const std::string before = Bytes(data / "piecewise.store");
    // The folder is first bound onto itself because only a mount point can be remounted read-only.
    // A read-only mount also stops root, whom permission bits would not stop. The game comes last
    // in the script, so its status becomes the status of the run.
    const GameRun run = RunInMountNamespace(m_Folder.Path(), "mount --bind " + Quoted(data) + " " + Quoted(data) + "\nmount -o remount,bind,ro "
                                                                 + Quoted(data) + "\nSDL_AUDIODRIVER=dummy " + Testing::GameProgram()
                                                                 + " --headless --frames 300 --level 2 --data-dir " + Quoted(data) + "\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Occurrences(run.output, "keeps its values in memory only"), 1) << run.output;
    EXPECT_NE(run.output.find("level = 2"), std::string::npos) << "the game goes on\n" << run.output;
    EXPECT_EQ(Bytes(data / "piecewise.store"), before) << "the stored record is left as it was";
    // A store set aside as damaged would show up as a file with this mark in its name.
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << "nothing is kept aside: " << entry.path();
}

// Fills the disk between two saves of one run: the first placement of level 2 must survive, while
// the level's completion and its reward must not reach the store.
TEST_F(BadInput, ADiskThatFillsUpDuringTheSavesKeepsTheLastGoodRecordAndSaysSoOnce)
{
    if (const std::string reason = MountsUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const std::filesystem::path played = PlayedDataFolder();
    const App::StoredRecord before = App::ReadStoredRecord(played / "piecewise.store");
    ASSERT_TRUE(before.record) << before.problem;

    // The store on a 2 MB disk; once the bot has placed its first piece of
    // level 2, a file takes every byte left, so the later saves find no room.
    const std::filesystem::path disk = m_Folder.Path() / "disk";
    std::filesystem::create_directories(disk);
    // The game runs in the background so that the script can watch its log for the first
    // placement; the half second after that leaves time for the save. dd is meant to fail when the
    // disk is full, hence the || true under set -e. The status of wait is kept in a variable, so
    // the clean-up still runs after a failing game. The filler is removed before the copy, and the
    // copy is needed because the tmpfs goes away with the namespace.
    const std::string script = "mount -t tmpfs -o size=2m tmpfs " + Quoted(disk) + "\ncp " + Quoted(played / "piecewise.store") + " "
                             + Quoted(disk) + "\nSDL_AUDIODRIVER=dummy " + Testing::GameProgram() + " --headless --autoplay 1 --seed 5 --data-dir "
                             + Quoted(disk) + " > " + Quoted(m_Folder.Path() / "game.log") + " 2>&1 &\ngame=$!\n"
                             + "while ! grep -q 'onto its place' " + Quoted(disk / "piecewise.log") + " 2>/dev/null; do sleep 0.05; done\n"
                             + "sleep 0.5\ndd if=/dev/zero of=" + Quoted(disk / "filler") + " bs=4k 2>/dev/null || true\n"
                             + "status=0\nwait $game || status=$?\nrm -f " + Quoted(disk / "filler") + "\ncp -a " + Quoted(disk) + "/. "
                             + Quoted(m_Folder.Path() / "after") + "\nexit $status\n";
    std::filesystem::create_directories(m_Folder.Path() / "after");
    const GameRun run = RunInMountNamespace(m_Folder.Path(), script);
    // The script sent the game's output to this file, outside the small disk, so run.output holds
    // only what the script itself printed.
    std::ifstream gameLog(m_Folder.Path() / "game.log");
    const std::string output((std::istreambuf_iterator<char>(gameLog)), std::istreambuf_iterator<char>());
    // The bot compares the stored record with its own play at the end, so the lost saves must turn
    // into exit status 1 although the play itself succeeded.
    EXPECT_EQ(run.status, 1) << "the bot finds the record it played not stored\n" << output;
    EXPECT_NE(SummaryOf(output).find("autoplay: 1 of 1 levels"), std::string::npos) << "the game plays on\n" << output;
    EXPECT_NE(SummaryOf(output).find("the stored record differs from the play"), std::string::npos) << output;
    EXPECT_EQ(Occurrences(output, "the changes stay pending"), 1) << "the failed saves are told once\n" << output;
    // The log lies on the same full disk, so its writes fail too, with one message of their own.
    EXPECT_EQ(Occurrences(output, "the log file cannot be written"), 1) << output;

    const App::StoredRecord after = App::ReadStoredRecord(m_Folder.Path() / "after" / "piecewise.store");
    ASSERT_TRUE(after.record) << "the store on the full disk still opens: " << after.problem;
    EXPECT_EQ(after.record->money, before.record->money) << "the reward of level 1 is still there";
    EXPECT_EQ(after.record->current_normal_level, before.record->current_normal_level) << "level 2's completion found no room";
    // A stored list for level 2 separates this from a store that was never saved after the copy.
    // Its size must be at least one and below the level's total, since the later placements found
    // no room.
    const PieceList placed = after.record->GetCurrentPiecesCompleted(2);
    ASSERT_TRUE(placed) << "the first placement of level 2 was stored before the disk filled";
    EXPECT_GE(placed->size(), 1u);
    EXPECT_LT(placed->size(), static_cast<size_t>(after.record->TotalItem(2)));
}

// Here the disk is full before the game opens the store. The record was copied in before the
// filler, so it is whole, and the game must go on from memory without treating the failure as
// damage.
TEST_F(BadInput, AFullDiskAtTheStartLeavesTheStoreWhereItIsAndUntouched)
{
    if (const std::string reason = MountsUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const std::filesystem::path played = PlayedDataFolder();
    const std::string before = Bytes(played / "piecewise.store");
    const std::filesystem::path disk = m_Folder.Path() / "disk";
    std::filesystem::create_directories(disk);
    std::filesystem::create_directories(m_Folder.Path() / "after");
    // No || true follows the game, so a failing game ends the script at once and its status
    // reaches the check below.
    const GameRun run = RunInMountNamespace(
        m_Folder.Path(), "mount -t tmpfs -o size=1m tmpfs " + Quoted(disk) + "\ncp " + Quoted(played / "piecewise.store") + " " + Quoted(disk)
                             + "\ndd if=/dev/zero of=" + Quoted(disk / "filler") + " bs=4k 2>/dev/null || true\nSDL_AUDIODRIVER=dummy "
                             + Testing::GameProgram() + " --headless --frames 120 --data-dir " + Quoted(disk) + "\nrm -f " + Quoted(disk / "filler")
                             + "\ncp -a " + Quoted(disk) + "/. " + Quoted(m_Folder.Path() / "after") + "\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Occurrences(run.output, "keeps its values in memory only"), 1) << run.output;
    EXPECT_EQ(run.output.find("kept aside"), std::string::npos) << "a full disk is no damaged store\n" << run.output;
    EXPECT_EQ(Bytes(m_Folder.Path() / "after" / "piecewise.store"), before);
}

/// An asset folder of links to the baked game, whose levels 2 and 3 are
/// copies: level 2 with its manifest cut in the middle, level 3 without the
/// picture of one of its pieces.
std::filesystem::path AssetsWithBrokenLevels(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    const fs::path baked = PIECEWISE_BUILD_ASSET_DIR;
    fs::create_directories(root / "Levels");
    for (const char* folder : {"UI", "Sounds", "Lines"})
        fs::create_directory_symlink(baked / folder, root / folder);
    // Counts up from 1 and stops at the first number without a folder, so the baked levels have to
    // be numbered without a gap.
    for (int level = 1; fs::is_directory(baked / "Levels" / ("Level " + std::to_string(level))); ++level) {
        const fs::path from = baked / "Levels" / ("Level " + std::to_string(level));
        const fs::path to = root / "Levels" / ("Level " + std::to_string(level));
        // These two must be real copies: writing or removing a file through a link would change
        // the baked assets themselves.
        if (level == 2 || level == 3)
            fs::copy(from, to, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(from, to);
    }
    // The manifest is read in full first, because opening it with trunc below empties it.
    const std::string manifest = Bytes(root / "Levels" / "Level 2" / "level.json");
    std::ofstream(root / "Levels" / "Level 2" / "level.json", std::ios::trunc) << manifest.substr(0, manifest.size() / 2);
    fs::remove(root / "Levels" / "Level 3" / "0.png");
    return root;
}

// With levels 2 and 3 unusable, a bot asked for two levels has to play 1 and then 4. Each damaged
// level is reported once, and the stored record must agree with that path.
TEST_F(BadInput, DamagedLevelsAreLeftOutOfTheLibraryAndThePlayerGoesOnPastThem)
{
    const std::filesystem::path assets = AssetsWithBrokenLevels(m_Folder.Path() / "assets");
    const std::filesystem::path data = m_Folder.Path() / "data";
    const GameRun run = RunGame("SDL_AUDIODRIVER=dummy", "--headless --autoplay 2 --seed 3 --assets " + Quoted(assets) + " --data-dir " + Quoted(data));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(SummaryOf(run.output).find("the stored record agrees with the play"), std::string::npos) << run.output;
    EXPECT_EQ(Occurrences(run.output, "level 2 is left out of the library"), 1) << "one warning a run\n" << run.output;
    EXPECT_EQ(Occurrences(run.output, "level 3 is left out of the library: its manifest names 0.png"), 1) << run.output;
    EXPECT_NE(run.output.find("level 4 is the current level"), std::string::npos) << run.output;

    const App::StoredRecord stored = App::ReadStoredRecord(data / "piecewise.store");
    ASSERT_TRUE(stored.record) << stored.problem;
    // Completing level 1 leads past 2 and 3 to level 4, and completing 4 opens 5. The level tapped
    // last stays 4, as the bot stops there.
    EXPECT_EQ(stored.record->current_normal_level, 5) << "levels 1 and 4 played, 2 and 3 passed";
    EXPECT_EQ(stored.record->last_level_clicked, 4);
}

} // namespace
