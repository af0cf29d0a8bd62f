/*
 * Checks that social and analytics events reach their SDKs at the right moment and that the
 * desktop SDKs write them to a journal file. The first tests use scripted SDKs, whose start the
 * test completes by hand, so that waiting and sending can be told apart. The Journal fixture
 * installs the desktop SDKs instead, both feeding the one EventJournal of the runtime. Entries
 * gather there, stamped with the time of the event, and go to the file when the application pauses
 * or the runtime ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ServicesWorld.h"
#include "platform/analytics/DesktopAnalyticsSdk.h"
#include "platform/analytics/EventJournal.h"
#include "platform/engine/Log.h"
#include "platform/social/DesktopSocialSdk.h"
#include "services/AnalyticsEvents.h"
#include "services/FacebookManager.h"

using namespace Testing;

namespace {

// The logger sits on a root object of the persistent scene. For a second logger the returned
// component belongs to an object that has already removed itself, so use it just to reach that
// object.
FacebookManager& CreateLogger(Engine::Runtime& runtime, const char* name = "FacebookManager")
{
    return runtime.Scenes().PersistentScene().CreateRoot(name).AddComponent<FacebookManager>();
}

// A file that is missing or cannot be opened gives an empty list, so callers check the line count
// before they index.
std::vector<std::string> ReadLines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Activation needs a started SDK. If it is not started, creation asks for the start once and
// activation follows in CompleteInit; if it is, creation activates at once. The second
// CompleteInit of the started case must not activate again.
TEST(EventLogger, ActivatesTheAppOnceWhenCreatedStartingTheSdkFirstIfNeeded)
{
    struct Case {
        const char* name;
        bool startedBefore;
    };
    for (const Case& c : {Case{"SDK not started", false}, Case{"SDK started", true}}) {
        SCOPED_TRACE(c.name);
        ServicesWorld world;
        if (c.startedBefore)
            world.social.CompleteInit();
        FacebookManager& logger = CreateLogger(world.runtime);
        EXPECT_EQ(FacebookManager::instance(), &logger);
        EXPECT_EQ(world.social.InitCount(), c.startedBefore ? 0 : 1);
        EXPECT_EQ(world.social.Activations(), c.startedBefore ? 1 : 0);
        world.social.CompleteInit();
        EXPECT_EQ(world.social.Activations(), 1);
        world.runtime.NotifyApplicationPause(true);
        world.runtime.NotifyApplicationPause(false);
        EXPECT_EQ(world.social.Activations(), 1) << "a return from the background does not activate again";

        Engine::Object& copy = CreateLogger(world.runtime, "FacebookManager copy").GetObject();
        EXPECT_TRUE(copy.IsDestroyed()) << "a later copy removes itself";
        EXPECT_EQ(FacebookManager::instance(), &logger);
        EXPECT_EQ(world.social.Activations(), 1);
    }
}

// No logger object is made, as the static calls work without one. Three of the four calls ask for
// the start, LogEvent being the exception, and their events wait and are then sent in call order.
TEST(EventLogger, EventsWaitForTheSdkAndEachCallAsksItToStart)
{
    ServicesWorld world;
    FacebookManager::LogAchievedLevelEvent(3, 120);
    FacebookManager::LogGameEvent("hint_used", "level", 4);
    FacebookManager::LogGameEvent("shop", "item", std::string("pen"), "item", std::string("brush"));
    FacebookManager::LogEvent("ignored", 5);
    EXPECT_EQ(world.social.InitCount(), 3);
    EXPECT_TRUE(world.social.Events().empty());

    world.social.CompleteInit();
    const auto& events = world.social.Events();
    ASSERT_EQ(events.size(), 3u) << "LogEvent sends nothing";
    EXPECT_EQ(events[0].name, FacebookManager::LEVEL_ACHIEVED_EVENT);
    EXPECT_EQ(events[0].valueToSum, 120.0f);
    // The level travels as text, while an int given to LogGameEvent stays an int.
    EXPECT_EQ(events[0].parameters, (Social::Parameters{{"fb_level", std::string("3")}}));
    EXPECT_EQ(events[1].name, "hint_used");
    EXPECT_FALSE(events[1].valueToSum);
    EXPECT_EQ(events[1].parameters, (Social::Parameters{{"level", 4}}));
    EXPECT_EQ(events[2].parameters, (Social::Parameters{{"item", std::string("brush")}})) << "the second value of one name stays";

    FacebookManager::LogAchievedLevelEvent(12, 0);
    EXPECT_EQ(world.social.InitCount(), 3) << "a started SDK sends at once";
    EXPECT_EQ(std::get<std::string>(world.social.Events().back().parameters.at("fb_level")), "12");
}

// On iOS the start waits for the answer to the tracking question, but does not depend on it: after
// a denial the SDK starts just as after a consent.
TEST(AnalyticsCalls, StartAtOnceOrAfterTheTrackingQuestionOnTheIphone)
{
    using Answer = Analytics::ScriptedAnalyticsSdk::Answer;
    struct Case {
        const char* name;
        const char* platform;
        // Empty means that no tracking question may be asked and that the SDK starts at once.
        std::optional<Answer> answer;
    };
    const Case cases[] = {
        {"Android", "Android", std::nullopt},
        {"desktop", "Linux", std::nullopt},
        {"iPhone, not determined", "iOS", Answer::NotDetermined},
        {"iPhone, restricted", "iOS", Answer::Restricted},
        {"iPhone, denied", "iOS", Answer::Denied},
        {"iPhone, authorised", "iOS", Answer::Authorized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorldOptions options;
        options.device.platform = c.platform;
        ServicesWorld world(options);
        AnalyticsEvents::StartAnalytics();
        EXPECT_EQ(world.analytics.TrackingRequestCount(), c.answer ? 1 : 0);
        EXPECT_EQ(world.analytics.InitializeCount(), c.answer ? 0 : 1);
        if (c.answer) {
            world.analytics.AnswerTracking(*c.answer);
            EXPECT_EQ(world.analytics.InitializeCount(), 1);
        }
    }
}

// Repeated starts are sent again, not merged, and the name goes out unchanged with its "(Clone)"
// ending. The one log line comes from the completion; the two starts write none.
TEST(AnalyticsCalls, ProgressionEventsCarryTheBoardsName)
{
    ServicesWorld world;
    Engine::Log::Capture log;
    AnalyticsEvents::LevelStarted("Level 3(Clone)");
    AnalyticsEvents::LevelStarted("Level 3(Clone)");
    AnalyticsEvents::LevelCompleted("Level 3(Clone)");
    using Progression = Analytics::ScriptedAnalyticsSdk::Progression;
    EXPECT_EQ(world.analytics.Progressions(), (std::vector<Progression>{{Analytics::ProgressionStatus::Start, "Level 3(Clone)"},
                                                                       {Analytics::ProgressionStatus::Start, "Level 3(Clone)"},
                                                                       {Analytics::ProgressionStatus::Complete, "Level 3(Clone)"}}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "progression complete Level 3(Clone)");
}

/// The desktop SDKs writing into a journal file of a private data folder.
class Journal : public ::testing::Test {
protected:
    Journal()
    {
        Analytics::EventJournal::Of(world.runtime).SetDestination(Analytics::EventJournal::Destination::ToFile(file));
        Social::SocialSdk::Install(world.runtime, std::make_shared<Social::DesktopSocialSdk>(Analytics::EventJournal::Of(world.runtime)));
        Analytics::AnalyticsSdk::Install(world.runtime,
                                         std::make_shared<Analytics::DesktopAnalyticsSdk>(Analytics::EventJournal::Of(world.runtime)));
    }

    // Declared before file, whose initialiser asks it for the data folder. Members are made in
    // this order, and the constructor body then uses both.
    ServicesWorld world;
    std::filesystem::path file = world.world.DataFolder() / Analytics::EventJournal::FILE_NAME;
};

TEST_F(Journal, ReceivesTheSocialActivationAndProgressionEventsWhenTheGamePauses)
{
    CreateLogger(world.runtime);
    // This is 34,200,250 ms, or 9 h 30 min and 250 ms. The logger was made before it, so its two
    // entries keep midnight and the later two read 09:30:00.250: the stamp is the time of the
    // event, not of the write.
    world.wallClock.Advance(std::chrono::milliseconds(9 * 3600 * 1000 + 30 * 60 * 1000 + 250));
    AnalyticsEvents::LevelStarted("Level 3(Clone)");
    FacebookManager::LogAchievedLevelEvent(3, 120);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written during play";

    world.runtime.NotifyApplicationPause(true);
    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"json({"time":"2026-01-01T00:00:00.000Z","service":"social","event":"initialize","parameters":{}})json");
    EXPECT_EQ(lines[1], R"json({"time":"2026-01-01T00:00:00.000Z","service":"social","event":"activate_app","parameters":{}})json");
    EXPECT_EQ(lines[2],
              R"json({"time":"2026-01-01T09:30:00.250Z","service":"analytics","event":"progression","parameters":{"status":"start","progression":"Level 3(Clone)"}})json");
    EXPECT_EQ(lines[3],
              R"json({"time":"2026-01-01T09:30:00.250Z","service":"social","event":"fb_mobile_level_achieved","parameters":{"fb_level":"3"},"valueToSum":120.0})json");
    for (const std::string& line : lines)
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

TEST(JournalEnd, WhatWaitsIsWrittenWhenTheRuntimeEnds)
{
    // Made outside the block so that it outlives the world: the file is written as the world ends
    // and read after that.
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / Analytics::EventJournal::FILE_NAME;
    {
        ServicesWorld world;
        Analytics::EventJournal& journal = Analytics::EventJournal::Of(world.runtime);
        journal.SetDestination(Analytics::EventJournal::Destination::ToFile(file));
        Analytics::AnalyticsSdk::Install(world.runtime, std::make_shared<Analytics::DesktopAnalyticsSdk>(journal));
        AnalyticsEvents::StartAnalytics();
        world.Step();
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "initialize");
}

TEST_F(Journal, AnUnwritableFileGivesOneErrorLineAndTheGameGoesOn)
{
    Engine::Log::Capture log;
    // The destination is a folder, which cannot be opened as a file, so writing the journal fails.
    Analytics::EventJournal::Of(world.runtime).SetDestination(Analytics::EventJournal::Destination::ToFile(world.world.DataFolder()));
    AnalyticsEvents::LevelStarted("Level 1(Clone)");
    world.runtime.NotifyApplicationPause(true);
    // Gives the second pause something new to write, so that the single error line is not just due
    // to an empty journal.
    AnalyticsEvents::LevelCompleted("Level 1(Clone)");
    world.runtime.NotifyApplicationPause(true);
    world.Step();
    EXPECT_EQ(log.Count(Engine::Log::Level::Error, "cannot write the event journal"), 1);
}

} // namespace
