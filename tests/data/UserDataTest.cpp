/*
 * Checks the player record and its text form without a runtime or a store. Tests fill a UserData
 * through its setters, then compare what UserDataCodec::Write produces, often as exact text,
 * because the order of members and map entries is part of the form. The last two tests also go the
 * other way with UserDataCodec::Read and write the result again. Piece lists are held by shared
 * pointer, so a list changed by its caller after saving shows up in the written record.
 */
#include <climits>

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/UserData.h"
#include "data/UserDataCodec.h"
#include "platform/json/Json.h"

namespace {

using DataTest::FRESH_RECORD;

// Makes a new list at each call, so a test can keep the pointer and compare identity as well as
// contents.
PieceList Names(std::initializer_list<const char*> names)
{
    auto list = std::make_shared<std::vector<std::string>>();
    for (const char* name : names)
        list->push_back(name);
    return list;
}

TEST(UserDataTest, AFreshRecordIsWrittenInTheStoredForm)
{
    EXPECT_EQ(UserDataCodec::Write(UserData()), FRESH_RECORD);
}

TEST(UserDataTest, HintIsTheStoredValueMinusOneOrZero)
{
    struct Case {
        const char* name;
        std::optional<int> stored;
        int expected;
    };
    // The stored number is one above the hint given back: stored 3 reads as 2. INT_MIN has no
    // lower neighbour, so it comes back unchanged.
    const Case cases[] = {
        {"no entry", std::nullopt, 0},
        {"stored 1", 1, 0},
        {"stored 3", 3, 2},
        {"stored INT_MIN does not overflow", INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData data;
        // Another level has an entry, so the missing one is looked up in a map that is not empty.
        data.SetCurrentLevelHint(8, 5);
        if (c.stored)
            data.SetCurrentLevelHint(2, *c.stored);
        EXPECT_EQ(data.GetCurrentLevelHint(2), c.expected);
    }
}

TEST(UserDataTest, SetCurrentLevelHintReplacesInPlace)
{
    UserData data;
    data.SetCurrentLevelHint(4, 1);
    data.SetCurrentLevelHint(2, 1);
    // Level 4 keeps its first place in the written map although this value came last.
    data.SetCurrentLevelHint(4, 3);
    EXPECT_EQ(data.GetCurrentLevelHint(4), 2);
    EXPECT_NE(UserDataCodec::Write(data).find(R"("current_level_hints":{"4":3,"2":1})"), std::string::npos)
        << UserDataCodec::Write(data);
}

TEST(UserDataTest, TheFirstTotalStays)
{
    UserData data;
    EXPECT_EQ(data.TotalItem(5), 0);
    data.SaveTotal(5, 30);
    data.SaveTotal(5, 28);
    EXPECT_EQ(data.TotalItem(5), 30);
    EXPECT_EQ(data.TotalItem(6), 0);
}

TEST(UserDataTest, ResettingProgressDropsHintsAndPiecesButKeepsTheTotal)
{
    UserData data;
    data.SetCurrentLevelHint(3, 2);
    data.SaveCurrentPiecesCompleted(3, Names({"12", "7"}));
    data.SaveTotal(3, 30);
    data.SetCurrentLevelHint(4, 2);
    data.SaveCurrentPiecesCompleted(4, Names({"1"}));

    const std::string before = UserDataCodec::Write(data);
    // Level 9 has no entries, so the reset must leave the text untouched.
    data.ReSetProgressLevel(9);
    EXPECT_EQ(UserDataCodec::Write(data), before);

    data.ReSetProgressLevel(3);
    EXPECT_EQ(data.GetCurrentLevelHint(3), 0);
    EXPECT_EQ(data.GetCurrentPiecesCompleted(3), nullptr);
    EXPECT_EQ(data.TotalItem(3), 30);
    EXPECT_EQ(UserDataCodec::Write(data),
        R"({"current_normal_level":1,"current_special_level":1,"last_level_clicked":1,"money":0,)"
        R"("current_level_hints":{"4":2},"current_pieces_completed":{"4":["1"]},"total_item":{"3":30}})");
}

TEST(UserDataTest, ThePlacedPieceListIsSharedNotCopied)
{
    UserData data;
    PieceList list = Names({"3"});
    data.SaveCurrentPiecesCompleted(4, list);
    // Added after saving, yet written: the record holds the same list, not a copy.
    list->push_back("9");
    EXPECT_EQ(data.GetCurrentPiecesCompleted(4), list);
    EXPECT_NE(UserDataCodec::Write(data).find(R"("current_pieces_completed":{"4":["3","9"]})"), std::string::npos);

    PieceList replacement = Names({"1"});
    data.SaveCurrentPiecesCompleted(4, replacement);
    // The old list is no longer the record's, so "10" must not turn up; level 4 is written as
    // ["1"] below.
    list->push_back("10");
    EXPECT_EQ(data.GetCurrentPiecesCompleted(4), replacement);
    EXPECT_EQ(data.GetCurrentPiecesCompleted(5), nullptr);

    data.SaveCurrentPiecesCompleted(6, nullptr);
    ASSERT_NE(data.GetCurrentPiecesCompleted(6), nullptr);
    EXPECT_TRUE(data.GetCurrentPiecesCompleted(6)->empty());
    // SaveCurrentPiecesCompleted turned null into an empty list, but Set puts a null pointer
    // straight into the map. The writer gives [] for both.
    data.current_pieces_completed.Set(7, nullptr);
    EXPECT_NE(UserDataCodec::Write(data).find(R"({"4":["1"],"6":[],"7":[]})"), std::string::npos);
}

TEST(UserDataTest, MapsAreWrittenInTheOrderEntriesWereAdded)
{
    UserData data;
    for (const int level : {12, 3, 100, -2})
        data.SaveTotal(level, level * 2);
    data.SetCurrentLevelHint(12, 1);
    data.SetCurrentLevelHint(3, 1);
    data.SetCurrentLevelHint(7, 1);
    // Removing level 12 gives up its first place; set again, it goes to the end, after 3 and 7.
    data.ReSetProgressLevel(12);
    data.SetCurrentLevelHint(12, 4);
    const std::string text = UserDataCodec::Write(data);
    EXPECT_NE(text.find(R"("current_level_hints":{"3":1,"7":1,"12":4})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("total_item":{"12":24,"3":6,"100":200,"-2":-4})"), std::string::npos) << text;
}

TEST(UserDataTest, TheWriterAgreesWithTheJsonWriterOnAwkwardValues)
{
    UserData data;
    data.current_normal_level = INT_MAX;
    data.current_special_level = INT_MIN;
    data.last_level_clicked = -1;
    data.money = 0;
    data.SetCurrentLevelHint(INT_MIN, INT_MAX);
    data.SaveCurrentPiecesCompleted(12, Names({"", "quote\"", "back\\slash", "line\nfeed\t\x01\x1f", "caf\xc3\xa9", "bad \xff byte", "del\x7f"}));
    data.SaveCurrentPiecesCompleted(INT_MAX, Names({}));
    // Far longer written than their plain length: the output has to grow.
    data.SaveCurrentPiecesCompleted(5, std::make_shared<std::vector<std::string>>(200, "\x01\x02\x03\x04"));
    data.SaveTotal(0, -7);

    // The same record built by hand. The comparison is text for text, so members and map entries
    // are added here in the order the codec writes them, with 5 after INT_MAX.
    Engine::Json::Value dom = Engine::Json::Value::object();
    dom["current_normal_level"] = data.current_normal_level;
    dom["current_special_level"] = data.current_special_level;
    dom["last_level_clicked"] = data.last_level_clicked;
    dom["money"] = data.money;
    dom["current_level_hints"] = {{std::to_string(INT_MIN), INT_MAX}};
    dom["current_pieces_completed"] = Engine::Json::Value::object();
    dom["current_pieces_completed"]["12"] = *data.GetCurrentPiecesCompleted(12);
    dom["current_pieces_completed"][std::to_string(INT_MAX)] = Engine::Json::Value::array();
    dom["current_pieces_completed"]["5"] = *data.GetCurrentPiecesCompleted(5);
    dom["total_item"] = {{"0", -7}};

    const std::string written = UserDataCodec::Write(data);
    EXPECT_EQ(written, Engine::Json::Write(dom));

    const UserDataReadResult read = UserDataCodec::Read(written);
    EXPECT_EQ(read.outcome, UserDataReadResult::Outcome::Whole);
    EXPECT_EQ(UserDataCodec::Write(read.data), written);
    ASSERT_NE(read.data.GetCurrentPiecesCompleted(12), nullptr);
    EXPECT_EQ((*read.data.GetCurrentPiecesCompleted(12))[3], "line\nfeed\t\x01\x1f");
    // The lone byte 0xFF is not valid UTF-8 and was written as U+FFFD, whose bytes are EF BF BD.
    // The original byte is lost, but the text stays readable and a second write gives the same
    // result.
    EXPECT_EQ((*read.data.GetCurrentPiecesCompleted(12))[5], "bad \xef\xbf\xbd byte");
}

TEST(UserDataTest, ReadingAcceptsAnyMemberOrder)
{
    const UserDataReadResult read = UserDataCodec::Read(
        R"({"total_item":{"3":30,"1":20},"money":74,"current_pieces_completed":{"3":["12"]},"current_normal_level":3})");
    EXPECT_EQ(read.outcome, UserDataReadResult::Outcome::Whole);
    EXPECT_TRUE(read.problems.empty());
    // Absent members keep their starting values and the members return to the fixed order, while
    // total_item keeps the order it was read in, 3 before 1.
    EXPECT_EQ(UserDataCodec::Write(read.data),
        R"({"current_normal_level":3,"current_special_level":1,"last_level_clicked":1,"money":74,)"
        R"("current_level_hints":{},"current_pieces_completed":{"3":["12"]},"total_item":{"3":30,"1":20}})");
}

} // namespace
