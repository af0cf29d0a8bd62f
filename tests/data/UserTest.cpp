/*
 * Follows the player record between memory, the key-value store and the file on disk. The first
 * User::data() in a runtime loads the text under USER_DATA_KEY; later changes stay in memory until
 * User::Save() writes the record out. If the text has damaged parts, the load puts a copy under a
 * key named after the current UTC time and goes on with what could be read. So the clock and the
 * stored text have to be in place before the first User call. OnDisk shows what was really
 * committed.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/User.h"
#include "data/UserDataCodec.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "support/TestWorld.h"

namespace {

using DataTest::DAMAGED_KEY;
using DataTest::FRESH_RECORD;
using DataTest::MID_GAME_RECORD;
using DataTest::OnDisk;
using Engine::Log::Level;

/// A runtime whose store is a file in a private folder, and whose kept-aside
/// copies are named after a fixed time.
class UserTest : public ::testing::Test {
protected:
    UserTest()
    {
        // Set before any record is loaded, as the name of a copy is made during the load. Reaching
        // the service does not itself load: AFirstRunStoresTheFreshRecordOnDisk still finds no key
        // after this.
        m_World.Runtime().Service<UserState>().m_WallClock = DataTest::FixedTime;
    }

    Engine::KeyValueStore& Store() { return m_World.Runtime().Store(); }

    /// Puts `text` on disk under "USER_DATA" before User is touched.
    void StoreRecord(const std::string& text)
    {
        Store().SetString(User::USER_DATA_KEY, text);
        // OnDisk reads over a connection of its own and sees committed data, so the text has to be
        // flushed. A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(Store().Flush());
    }

    Testing::TestWorld m_World{DataTest::OnDiskWorld()};
};

TEST_F(UserTest, AFirstRunStoresTheFreshRecordOnDisk)
{
    ASSERT_FALSE(Store().HasKey(User::USER_DATA_KEY));
    Engine::Log::Capture capture;
    // This first access finds nothing stored, so it writes the fresh record and commits it with no
    // call to Save.
    EXPECT_EQ(User::data().money, 0);
    EXPECT_EQ(Store().GetString(User::USER_DATA_KEY), FRESH_RECORD);
    EXPECT_EQ(OnDisk(m_World.DataFolder(), User::USER_DATA_KEY), FRESH_RECORD);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(UserTest, AnEmptyStoredTextCountsAsAFirstRun)
{
    StoreRecord("");
    // Empty text is treated as no record, so it is replaced and no copy is made. White space alone
    // is handled differently: UnreadableRecordsAreKeptAsideAndTheRestIsRead counts it as damage.
    User::data();
    EXPECT_EQ(OnDisk(m_World.DataFolder(), User::USER_DATA_KEY), FRESH_RECORD);
    EXPECT_FALSE(Store().HasKey(DAMAGED_KEY));
}

TEST_F(UserTest, TheMidGameRecordIsReadAndWrittenBackByteForByte)
{
    StoreRecord(MID_GAME_RECORD);
    UserData& data = User::data();
    EXPECT_EQ(data.current_normal_level, 3);
    EXPECT_EQ(data.current_special_level, 3);
    EXPECT_EQ(data.last_level_clicked, 3);
    EXPECT_EQ(data.money, 74);
    EXPECT_EQ(data.GetCurrentLevelHint(3), 1);
    EXPECT_EQ(data.GetCurrentLevelHint(1), 0);
    ASSERT_NE(data.GetCurrentPiecesCompleted(3), nullptr);
    EXPECT_EQ(*data.GetCurrentPiecesCompleted(3), (std::vector<std::string>{"12", "7", "15"}));
    EXPECT_EQ(data.TotalItem(2), 24);

    // The file already holds the expected text, so without this change the last check would pass
    // even if Save wrote nothing. What Save writes comes from the record in memory, not from the
    // stored text.
    Store().SetString(User::USER_DATA_KEY, "overwritten");
    EXPECT_TRUE(User::Save());
    EXPECT_EQ(OnDisk(m_World.DataFolder(), User::USER_DATA_KEY), MID_GAME_RECORD);
}

TEST(UserLoadTest, MissingAndUnknownMembersAreNoDamage)
{
    struct Case {
        const char* name;
        std::string stored;
        std::string expected;
    };
    // A missing member takes its starting value and an unknown one is skipped, whatever it holds.
    // Names match by exact case: "Money":9 is unknown, so money is 2.
    const Case cases[] = {
        {"empty object", "{}", FRESH_RECORD},
        {"no total_item",
            R"({"current_normal_level":3,"current_special_level":3,"last_level_clicked":3,"money":74,"current_level_hints":{"3":2},"current_pieces_completed":{"3":["12"]}})",
            R"({"current_normal_level":3,"current_special_level":3,"last_level_clicked":3,"money":74,"current_level_hints":{"3":2},"current_pieces_completed":{"3":["12"]},"total_item":{}})"},
        {"money only", R"({"money":5})",
            R"({"current_normal_level":1,"current_special_level":1,"last_level_clicked":1,"money":5,"current_level_hints":{},"current_pieces_completed":{},"total_item":{}})"},
        {"unknown members", R"({"extra":[1,{"a":null}],"money":2,"Money":9,"version":"2"})",
            R"({"current_normal_level":1,"current_special_level":1,"last_level_clicked":1,"money":2,"current_level_hints":{},"current_pieces_completed":{},"total_item":{}})"},
        {"surrounding white space", " \n{\"last_level_clicked\" : 6}\t",
            R"({"current_normal_level":1,"current_special_level":1,"last_level_clicked":6,"money":0,"current_level_hints":{},"current_pieces_completed":{},"total_item":{}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TestWorld world;
        // With the time fixed, a copy made by mistake would land under DAMAGED_KEY, where the
        // check below looks.
        world.Runtime().Service<UserState>().m_WallClock = DataTest::FixedTime;
        world.Runtime().Store().SetString(User::USER_DATA_KEY, c.stored);
        Engine::Log::Capture capture;
        EXPECT_EQ(UserDataCodec::Write(User::data()), c.expected);
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_FALSE(world.Runtime().Store().HasKey(DAMAGED_KEY));
        // Loading filled the gaps in memory alone; the stored text stays as it was until a save.
        EXPECT_EQ(world.Runtime().Store().GetString(User::USER_DATA_KEY), c.stored);
    }
}

TEST_F(UserTest, AppendsToASavedListReachTheNextSave)
{
    UserData& data = User::data();
    auto list = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"3"});
    data.SaveCurrentPiecesCompleted(4, list);
    data.SetCurrentLevelHint(12, 2);
    list->push_back("9");
    list->push_back("11");
    ASSERT_TRUE(User::Save());
    EXPECT_EQ(OnDisk(m_World.DataFolder(), User::USER_DATA_KEY),
        R"({"current_normal_level":1,"current_special_level":1,"last_level_clicked":1,"money":0,)"
        R"("current_level_hints":{"12":2},"current_pieces_completed":{"4":["3","9","11"]},"total_item":{}})");
    // The save must not swap the list for another, or appends made later through the old pointer
    // would be lost.
    EXPECT_EQ(User::data().GetCurrentPiecesCompleted(4), list);
}

TEST_F(UserTest, AChangeReachesTheStoreOnlyWhenSaved)
{
    StoreRecord(MID_GAME_RECORD);
    User::data().money = 80;
    EXPECT_EQ(OnDisk(m_World.DataFolder(), User::USER_DATA_KEY), MID_GAME_RECORD);
    ASSERT_TRUE(User::Save());
    EXPECT_NE(OnDisk(m_World.DataFolder(), User::USER_DATA_KEY)->find(R"("money":80,)"), std::string::npos);
}

TEST(UserLoadTest, UnreadableRecordsAreKeptAsideAndTheRestIsRead)
{
    // Unreadable means no part of the text is used, and the fresh record replaces it during the
    // load. Partial means bad members or entries are dropped one by one; the stored text stays
    // until the next save.
    enum class Kind { Unreadable, Partial };
    struct Case {
        const char* name;
        std::string stored;
        Kind kind;
        /// The record as loaded, in stored form.
        std::string loaded;
        /// Part of the error line that says what was wrong.
        const char* problem;
    };
    // Start of a record whose three level members have their starting values; the cases append the
    // rest from "money" on.
    const std::string freshBut = R"({"current_normal_level":1,"current_special_level":1,"last_level_clicked":1,)";
    // The nested case stops at column 290: 34 characters come before the first bracket and the
    // object is itself level 1, so 255 brackets reach level 256 and the next one, at 34 + 256, is
    // too deep. Its valid current_normal_level of 4 is lost with the rest. Numbers are judged by
    // how they are written as well as by size: 1e3 is refused as a value, and "012" and "-0" as
    // keys. One bad element drops its whole list, as in ["1",2].
    const Case cases[] = {
        {"damaged JSON", R"({"money":5,"current_level_hints":{"1")", Kind::Unreadable, FRESH_RECORD, "not JSON: parse error"},
        {"foreign text", "hello", Kind::Unreadable, FRESH_RECORD, "not JSON"},
        {"white space only", "  \n", Kind::Unreadable, FRESH_RECORD, "not JSON"},
        {"an array", R"([{"money":5}])", Kind::Unreadable, FRESH_RECORD, "not a JSON object but array"},
        {"a number", "42", Kind::Unreadable, FRESH_RECORD, "not a JSON object but number"},
        {"a member nested 300000 levels deep", R"({"current_normal_level":4,"money":)" + std::string(300000, '[') + std::string(300000, ']') + "}",
            Kind::Unreadable, FRESH_RECORD, "not JSON: nested deeper than 256 levels at line 1, column 290"},
        {"int member as string", R"({"current_normal_level":"3","money":74})", Kind::Partial,
            freshBut + R"("money":74,"current_level_hints":{},"current_pieces_completed":{},"total_item":{}})",
            R"(member "current_normal_level" is not a 32-bit integer ("3"): kept 1)"},
        {"int member above 32 bits", R"({"money":2147483648,"last_level_clicked":4})", Kind::Partial,
            R"({"current_normal_level":1,"current_special_level":1,"last_level_clicked":4,"money":0,"current_level_hints":{},"current_pieces_completed":{},"total_item":{}})",
            R"(member "money" is not a 32-bit integer (2147483648))"},
        {"int member below 32 bits", R"({"money":-2147483649,"current_special_level":3})", Kind::Partial,
            R"({"current_normal_level":1,"current_special_level":3,"last_level_clicked":1,"money":0,"current_level_hints":{},"current_pieces_completed":{},"total_item":{}})",
            R"(member "money")"},
        {"int member with a fraction", R"({"money":7.5})", Kind::Partial, FRESH_RECORD, R"(member "money")"},
        {"int member as true", R"({"money":true})", Kind::Partial, FRESH_RECORD, R"(member "money")"},
        {"map member as null", R"({"total_item":null,"money":3})", Kind::Partial,
            freshBut + R"("money":3,"current_level_hints":{},"current_pieces_completed":{},"total_item":{}})",
            R"(member "total_item" is not an object (null))"},
        {"map member as a list", R"({"current_pieces_completed":["12"]})", Kind::Partial, FRESH_RECORD,
            R"(member "current_pieces_completed" is not an object)"},
        {"non-numeric map key", R"({"current_level_hints":{"x":1,"2":3}})", Kind::Partial,
            freshBut + R"("money":0,"current_level_hints":{"2":3},"current_pieces_completed":{},"total_item":{}})",
            R"(entry "x" of "current_level_hints" is not a level number: dropped)"},
        {"map keys not in plain decimal form", R"({"total_item":{"012":1,"+1":2," 1":3,"1.0":4,"-0":5,"":6,"1":7}})", Kind::Partial,
            freshBut + R"("money":0,"current_level_hints":{},"current_pieces_completed":{},"total_item":{"1":7}})",
            R"(entry "012" of "total_item")"},
        {"map key above 32 bits", R"({"total_item":{"2147483648":1,"-2147483648":2}})", Kind::Partial,
            freshBut + R"("money":0,"current_level_hints":{},"current_pieces_completed":{},"total_item":{"-2147483648":2}})",
            R"(entry "2147483648" of "total_item")"},
        {"map value of the wrong type", R"({"total_item":{"1":"20","2":24,"3":1e3}})", Kind::Partial,
            freshBut + R"("money":0,"current_level_hints":{},"current_pieces_completed":{},"total_item":{"2":24}})",
            R"(entry "1" of "total_item" is not a 32-bit integer ("20"): dropped)"},
        {"list with a number", R"({"current_pieces_completed":{"3":["1",2],"4":["5"]}})", Kind::Partial,
            freshBut + R"("money":0,"current_level_hints":{},"current_pieces_completed":{"4":["5"]},"total_item":{}})",
            R"(entry "3" of "current_pieces_completed" is not a list of strings (["1",2]): dropped)"},
        {"list as a string", R"({"current_pieces_completed":{"3":"12"},"money":9})", Kind::Partial,
            freshBut + R"("money":9,"current_level_hints":{},"current_pieces_completed":{},"total_item":{}})",
            R"(entry "3" of "current_pieces_completed")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TestWorld world(DataTest::OnDiskWorld());
        world.Runtime().Service<UserState>().m_WallClock = DataTest::FixedTime;
        Engine::KeyValueStore& store = world.Runtime().Store();
        store.SetString(User::USER_DATA_KEY, c.stored);
        ASSERT_TRUE(store.Flush());

        Engine::Log::Capture capture;
        EXPECT_EQ(UserDataCodec::Write(User::data()), c.loaded);
        // One line for the whole load, even where several entries are dropped, as with the six bad
        // keys of "total_item".
        ASSERT_EQ(capture.Lines().size(), 1u);
        const Engine::Log::Line& line = capture.Lines().front();
        EXPECT_EQ(line.level, Level::Error);
        EXPECT_NE(line.text.find(c.problem), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("kept under \"" + DAMAGED_KEY + "\""), std::string::npos) << line.text;

        // The copy is on disk before anything replaced the original.
        EXPECT_EQ(OnDisk(world.DataFolder(), DAMAGED_KEY), c.stored);
        EXPECT_EQ(OnDisk(world.DataFolder(), User::USER_DATA_KEY), c.kind == Kind::Unreadable ? FRESH_RECORD : c.stored);

        // Saving rewrites the main key from the loaded record; the copy has to survive that
        // unchanged.
        User::data().money = 11;
        ASSERT_TRUE(User::Save());
        EXPECT_EQ(OnDisk(world.DataFolder(), DAMAGED_KEY), c.stored);
        const UserDataReadResult saved = UserDataCodec::Read(*OnDisk(world.DataFolder(), User::USER_DATA_KEY));
        EXPECT_EQ(saved.outcome, UserDataReadResult::Outcome::Whole);
        EXPECT_EQ(saved.data.money, 11);
    }
}

TEST_F(UserTest, AKeptAsideCopyNeverOverwritesAnEarlierOne)
{
    // Takes the name the copy would get first. StoreRecord's flush commits it together with the
    // broken text.
    Store().SetString(DAMAGED_KEY, "earlier");
    StoreRecord("{broken");
    User::data();
    EXPECT_EQ(OnDisk(m_World.DataFolder(), DAMAGED_KEY), "earlier");
    EXPECT_EQ(OnDisk(m_World.DataFolder(), DAMAGED_KEY + "-2"), "{broken");

    // The clock stands still, so this copy competes for the same name; with the plain key and "-2"
    // taken, it gets "-3".
    StoreRecord(R"({"money":"many"})");
    Engine::Log::Capture capture;
    // User::data() has already loaded in this runtime and would not look at the store again, so
    // the load is asked for directly.
    User::Load();
    EXPECT_EQ(OnDisk(m_World.DataFolder(), DAMAGED_KEY), "earlier");
    EXPECT_EQ(OnDisk(m_World.DataFolder(), DAMAGED_KEY + "-2"), "{broken");
    EXPECT_EQ(OnDisk(m_World.DataFolder(), DAMAGED_KEY + "-3"), R"({"money":"many"})");
    EXPECT_EQ(capture.Count(Level::Error, "kept under \"" + DAMAGED_KEY + "-3\""), 1);
}

TEST_F(UserTest, ACopyIsNamedAfterTheUtcTimeOfTheLoad)
{
    using namespace std::chrono;
    // Replaces the clock set by the fixture. The 900 milliseconds are cut off, not rounded:
    // 23:04:05.9 gives 230405 in the key. Single-digit parts get a leading zero.
    m_World.Runtime().Service<UserState>().m_WallClock = [] {
        return system_clock::time_point(sys_days{year{2031} / February / 3} + hours{23} + minutes{4} + seconds{5} + milliseconds{900});
    };
    StoreRecord("[]");
    User::data();
    EXPECT_EQ(OnDisk(m_World.DataFolder(), "USER_DATA_DAMAGED-20310203T230405Z"), "[]");
}

TEST(UserRuntimeTest, EachRuntimeStartsWithItsOwnRecord)
{
    {
        Testing::TestWorld first;
        first.Runtime().Store().SetString(User::USER_DATA_KEY, MID_GAME_RECORD);
        EXPECT_EQ(User::data().money, 74);
        // Left unsaved in memory, so the second runtime would show 90 if the record outlived the
        // first.
        User::data().money = 90;
    }
    Testing::TestWorld second;
    EXPECT_EQ(User::data().money, 0);
    // The second world has a store of its own too: it did not find the mid-game text, so it stored
    // the fresh record.
    EXPECT_EQ(second.Runtime().Store().GetString(User::USER_DATA_KEY), FRESH_RECORD);
}

} // namespace
