/*
 * Drives the attempt counters of a run through Static::AddAttemp and Static::GetAttemp, and checks
 * the form of the ad constants. An attempt is counted in the GlobalVar map of its kind, under the
 * number in GlobalVar::currentLevel(), so changing that level switches both calls to another
 * entry. Reading is not passive: a missing count is stored as 1. The variables start over with
 * each runtime, so the tests that touch them keep a TestWorld alive while they do.
 */
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Const.h"
#include "data/GlobalVar.h"
#include "data/Static.h"
#include "platform/engine/Log.h"
#include "support/TestWorld.h"

namespace {

using Engine::Log::Level;

// gtest builds a new fixture for each test, so the maps start empty and the level at 1 whatever
// ran before.
class RunStateTest : public ::testing::Test {
protected:
    Testing::TestWorld m_World;
};

TEST_F(RunStateTest, RunVariablesStartAtTheirInitialValues)
{
    EXPECT_EQ(GlobalVar::currentLevel(), 1);
    EXPECT_EQ(GlobalVar::currentMoney(), 0);
    EXPECT_TRUE(GlobalVar::dic_attempNumStart().empty());
    EXPECT_TRUE(GlobalVar::dic_attempNumComplete().empty());
    EXPECT_TRUE(GlobalVar::dic_attempNumFail().empty());
    EXPECT_TRUE(GlobalVar::dic_attempNumReStart().empty());
}

TEST(RunStateSequenceTest, AReadingOfAMissingCountMakesItOne)
{
    struct Case {
        /// 'a' counts an attempt, 'g' reads one.
        const char* steps;
        std::vector<int> readings;
    };
    // A reading that finds no count stores 1, and the next attempt adds to that: "gag" reads 1,
    // then 2. In "ag" the attempt itself made the count 1, so the reading finds it and changes
    // nothing.
    const Case cases[] = {
        {"g", {1}},
        {"ag", {1}},
        {"gag", {1, 2}},
        {"aag", {2}},
        {"ggag", {1, 1, 2}},
        {"aaaga", {3}},
    };
    for (const AttempNumEnum kind : {AttempNumEnum::StartEnum, AttempNumEnum::CompleteEnum, AttempNumEnum::FailEnum, AttempNumEnum::RestartEnum}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.steps) + " of kind " + std::to_string(static_cast<int>(kind)));
            // A world for each case, since counts left by the one before would shift the readings.
            Testing::TestWorld world;
            std::vector<int> readings;
            for (const char* step = c.steps; *step; ++step) {
                if (*step == 'a')
                    Static::AddAttemp(kind);
                else
                    readings.push_back(Static::GetAttemp(kind));
            }
            EXPECT_EQ(readings, c.readings);
        }
    }
}

TEST_F(RunStateTest, KindsAndLevelsCountApart)
{
    Static::AddAttemp(AttempNumEnum::StartEnum);
    Static::AddAttemp(AttempNumEnum::StartEnum);
    Static::AddAttemp(AttempNumEnum::FailEnum);
    EXPECT_EQ(Static::GetAttemp(AttempNumEnum::CompleteEnum), 1);
    EXPECT_EQ(Static::GetAttemp(AttempNumEnum::RestartEnum), 1);
    EXPECT_EQ(Static::GetAttemp(AttempNumEnum::StartEnum), 2);
    EXPECT_EQ(Static::GetAttemp(AttempNumEnum::FailEnum), 1);
    EXPECT_EQ(GlobalVar::dic_attempNumStart(), (std::map<int, int>{{1, 2}}));
    EXPECT_EQ(GlobalVar::dic_attempNumFail(), (std::map<int, int>{{1, 1}}));

    GlobalVar::currentLevel() = 5;
    // Level 5 has no count yet, so this reading stores 1 and the attempt after it makes 2, while
    // level 1 keeps its own 2.
    EXPECT_EQ(Static::GetAttemp(AttempNumEnum::StartEnum), 1);
    Static::AddAttemp(AttempNumEnum::StartEnum);
    EXPECT_EQ(GlobalVar::dic_attempNumStart(), (std::map<int, int>{{1, 2}, {5, 2}}));
}

TEST_F(RunStateTest, AKindOutsideTheFourIsRefused)
{
    const auto seven = static_cast<AttempNumEnum>(7);
    Engine::Log::Capture capture;
    EXPECT_EQ(Static::GetAttemp(seven), 0);
    Static::AddAttemp(seven);
    Static::AddAttemp(static_cast<AttempNumEnum>(-1));
    // Three refused calls leave one line, the reading's; the two attempts are dropped without a
    // message.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, Level::Error);
    EXPECT_EQ(capture.Lines()[0].text, "cant get attemp number");
    EXPECT_TRUE(GlobalVar::dic_attempNumStart().empty());
    EXPECT_TRUE(GlobalVar::dic_attempNumComplete().empty());
    EXPECT_TRUE(GlobalVar::dic_attempNumFail().empty());
    EXPECT_TRUE(GlobalVar::dic_attempNumReStart().empty());
}

TEST(RunStateRuntimeTest, EachRuntimeCountsAfresh)
{
    {
        Testing::TestWorld first;
        Static::AddAttemp(AttempNumEnum::StartEnum);
        Static::AddAttemp(AttempNumEnum::StartEnum);
        GlobalVar::currentLevel() = 4;
    }
    // The block above has ended the first runtime. A count that outlived it would read 2 here, and
    // the level 4.
    Testing::TestWorld second;
    EXPECT_EQ(GlobalVar::currentLevel(), 1);
    EXPECT_EQ(Static::GetAttemp(AttempNumEnum::StartEnum), 1);
}

/// Whether `value` has the form `form`, where 'H' stands for a lowercase
/// hexadecimal digit, 'D' for a digit, 'K' for a letter, digit or hyphen, and
/// every other character for itself.
bool HasForm(std::string_view value, std::string_view form)
{
    // Equal lengths keep form[i] in range below.
    if (value.size() != form.size())
        return false;
    for (size_t i = 0; i < form.size(); ++i) {
        // The character tests are undefined for negative values, which a plain char above 0x7F may
        // hold.
        const auto c = static_cast<unsigned char>(value[i]);
        const bool fits = form[i] == 'H' ? std::isdigit(c) || (c >= 'a' && c <= 'f')
            : form[i] == 'D'             ? std::isdigit(c) != 0
            : form[i] == 'K'             ? std::isalnum(c) || c == '-'
                                         : value[i] == form[i];
        if (!fits)
            return false;
    }
    return true;
}

TEST(ConstTest, AccountValuesHaveTheirForms)
{
    struct Case {
        const char* name;
        const char* value;
        std::string form;
    };
    const Case cases[] = {
        {"MAX_SDK_KEY", Const::MAX_SDK_KEY, std::string(86, 'K')},
        {"MAX_INTERSTITIAL_ID", Const::MAX_INTERSTITIAL_ID, std::string(16, 'H')},
        {"MAX_REWARD_ID", Const::MAX_REWARD_ID, std::string(16, 'H')},
        {"MAX_BANNER_ID", Const::MAX_BANNER_ID, std::string(16, 'H')},
        {"APP_OPEN_AD_UNIT_ID", Const::APP_OPEN_AD_UNIT_ID, "ca-app-pub-" + std::string(16, 'D') + "/" + std::string(10, 'D')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // HasForm takes a string_view, and building one from a null pointer is undefined, so a
        // null value has to stop the test here.
        ASSERT_NE(c.value, nullptr);
        EXPECT_TRUE(HasForm(c.value, c.form)) << c.value;
    }
    // Each ad unit has an id of its own: one id given to two units shows here.
    EXPECT_STRNE(Const::MAX_INTERSTITIAL_ID, Const::MAX_REWARD_ID);
    EXPECT_STRNE(Const::MAX_REWARD_ID, Const::MAX_BANNER_ID);
    EXPECT_STRNE(Const::MAX_INTERSTITIAL_ID, Const::MAX_BANNER_ID);
}

} // namespace
