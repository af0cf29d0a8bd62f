/*
 * Runs the app-open ad manager against a scripted SDK and a wall clock that the tests move by
 * hand. The manager holds one advert at a time: LoadAd asks for it, the script answers with
 * success or failure, and ShowAdIfAvailable presents it if it is loaded and young enough. A
 * dismissal, a failed presentation or an expired age gives the advert up and starts the next load.
 * The test fires these steps itself, so the counts of loads and shows can be checked in between.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ServicesWorld.h"
#include "platform/engine/Log.h"
#include "services/AppOpenAdManager.h"

using namespace Testing;
using namespace std::chrono_literals;

namespace {

class AppOpenAdvert : public ::testing::Test {
protected:
    /// Loads an advert and completes the load; returns the advert.
    std::shared_ptr<Ads::ScriptedAppOpenAd> Loaded()
    {
        // LoadAd only sends the request; the manager has an advert once the script completes it.
        manager.LoadAd();
        return world.appOpen.CompleteLoad();
    }

    ServicesWorld world;
    // Members are initialised in order of declaration, so the world is up before the manager is
    // fetched.
    AppOpenAdManager& manager = AppOpenAdManager::Instance();
};

TEST_F(AppOpenAdvert, LoadsAPortraitAdvertForItsOwnAdUnit)
{
    manager.LoadAd();
    EXPECT_EQ(world.appOpen.LoadCount(), 1);
    EXPECT_EQ(world.appOpen.LastOrientation(), Ads::ScreenOrientation::Portrait);
    const std::string& id = world.appOpen.LastAdUnitId();
    // The prefix takes 11 characters and the slash stands at index 27, which leaves 16 characters
    // between them and 38 - 28 = 10 after it.
    EXPECT_EQ(id.size(), 38u);
    EXPECT_TRUE(id.starts_with("ca-app-pub-"));
    EXPECT_EQ(id[27], '/');
}

TEST_F(AppOpenAdvert, NothingShowsBeforeTheFirstLoadHasCompleted)
{
    manager.LoadAd();
    // A call made while the load is pending is not remembered: the advert that arrives later stays
    // unshown.
    manager.ShowAdIfAvailable();
    std::shared_ptr<Ads::ScriptedAppOpenAd> ad = world.appOpen.CompleteLoad();
    EXPECT_EQ(ad->ShowCount(), 0);
    EXPECT_EQ(world.appOpen.LoadCount(), 1) << "showing starts no load";
}

TEST_F(AppOpenAdvert, ShowsTheHeldAdvertOnceAndLoadsTheNextWhenItIsClosed)
{
    Engine::Log::Capture log;
    std::shared_ptr<Ads::ScriptedAppOpenAd> ad = Loaded();
    manager.ShowAdIfAvailable();
    EXPECT_EQ(ad->ShowCount(), 1);
    ad->FirePresented();
    ad->FireImpressionRecorded();
    ad->FirePaid({"USD", 1250});
    manager.ShowAdIfAvailable();
    EXPECT_EQ(ad->ShowCount(), 1) << "an advert on screen is not shown again";

    ad->FireDismissed();
    EXPECT_EQ(world.appOpen.LoadCount(), 2) << "the next advert is asked for at once";
    // The second load is still pending here, so there is nothing to show.
    manager.ShowAdIfAvailable();
    EXPECT_EQ(ad->ShowCount(), 1) << "a dismissed advert is given up";
    std::shared_ptr<Ads::ScriptedAppOpenAd> next = world.appOpen.CompleteLoad();
    manager.ShowAdIfAvailable();
    EXPECT_EQ(next->ShowCount(), 1);

    for (const char* line : {"Displayed app open ad", "Recorded ad impression", "Received paid event. (currency: USD, value: 1250",
                             "Closed app open ad"})
        EXPECT_EQ(log.Count(Engine::Log::Level::Info, line), 1) << line;
}

TEST(AppOpenAdvertAge, AnAdvertOfFourHoursOrMoreIsReplacedInsteadOfShown)
{
    struct Case {
        const char* name;
        std::chrono::system_clock::duration age;
        bool shown;
    };
    // The limit belongs to the expired side: 3 h 59 min 59 s still shows, 4 h does not.
    const Case cases[] = {
        {"one second short of 4 hours", 4h - 1s, true},
        {"4 hours exactly", 4h, false},
        {"a day", 24h, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesWorld world;
        AppOpenAdManager& manager = AppOpenAdManager::Instance();
        manager.LoadAd();
        std::shared_ptr<Ads::ScriptedAppOpenAd> old = world.appOpen.CompleteLoad();
        // Moved after the load has completed, so the whole step counts as the advert's age.
        world.wallClock.Advance(c.age);
        manager.ShowAdIfAvailable();
        EXPECT_EQ(old->ShowCount(), c.shown ? 1 : 0);
        if (c.shown)
            continue;
        EXPECT_EQ(world.appOpen.LoadCount(), 2) << "the expired advert is dropped and a new one asked for";
        manager.ShowAdIfAvailable();
        EXPECT_EQ(world.appOpen.LoadCount(), 2) << "one load at a time";
        // Loaded at the advanced time, so its age starts from zero.
        std::shared_ptr<Ads::ScriptedAppOpenAd> fresh = world.appOpen.CompleteLoad();
        manager.ShowAdIfAvailable();
        EXPECT_EQ(fresh->ShowCount(), 1) << "app-open adverts go on after 4 hours";
        EXPECT_EQ(old->ShowCount(), 0);
    }
}

TEST_F(AppOpenAdvert, AFailedLoadIsLoggedWithItsReasonAndShowsNothing)
{
    Engine::Log::Capture log;
    manager.LoadAd();
    ASSERT_TRUE(world.appOpen.FailLoad("No fill."));
    EXPECT_EQ(log.Count(Engine::Log::Level::Info, "Failed to load the ad. (reason: No fill.)"), 1);
    manager.ShowAdIfAvailable();
    // One load in total also means that the failure itself has triggered no retry.
    EXPECT_EQ(world.appOpen.LoadCount(), 1) << "showing starts no load";
}

TEST(AppOpenAdvertFailures, AFailureToPresentDropsTheAdvertAndTheNextOneCanShow)
{
    struct Case {
        const char* name;
        bool presentedFirst;
    };
    // The failure can be reported before or after the presentation; the outcome has to be the
    // same.
    for (const Case& c : {Case{"failing instead of presenting", false}, Case{"failing after it was presented", true}}) {
        SCOPED_TRACE(c.name);
        ServicesWorld world;
        Engine::Log::Capture log;
        AppOpenAdManager& manager = AppOpenAdManager::Instance();
        manager.LoadAd();
        std::shared_ptr<Ads::ScriptedAppOpenAd> ad = world.appOpen.CompleteLoad();
        manager.ShowAdIfAvailable();
        if (c.presentedFirst)
            ad->FirePresented();
        ad->FireFailedToPresent("Ad was already shown.");
        EXPECT_EQ(log.Count(Engine::Log::Level::Info, "Failed to present the ad (reason: Ad was already shown.)"), 1);
        EXPECT_EQ(world.appOpen.LoadCount(), 2) << "a new advert is asked for at once";
        std::shared_ptr<Ads::ScriptedAppOpenAd> next = world.appOpen.CompleteLoad();
        manager.ShowAdIfAvailable();
        EXPECT_EQ(next->ShowCount(), 1) << "no advert is on screen any more";
    }
}

} // namespace
