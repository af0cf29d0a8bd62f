/*
 * Drives MaxManager through scripted advert SDKs and checks when adverts load, show, retry and
 * pay. A test makes the manager, fires the SDK's start, marks an advert as ready, calls a static
 * request and then fires the SDK's events by hand, which is where the callback of a shown advert
 * runs. The requests share state: the time of the last interstitial's close, a flag for an advert
 * on show, and a waiting callback per format. The clock moves when a test steps it, mostly by a
 * quarter of a second, so a limit can be tested one frame before it and exactly on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ServicesWorld.h"
#include "data/Const.h"
#include "platform/engine/Log.h"
#include "platform/ui/Label.h"
#include "services/AppOpenAdManager.h"

using namespace Testing;
using Orvel::View::Manager;

namespace {

const std::string INTERSTITIAL = Const::MAX_INTERSTITIAL_ID;
const std::string REWARDED = Const::MAX_REWARD_ID;
const std::string BANNER = Const::MAX_BANNER_ID;

class AdManager : public ::testing::Test {
protected:
    /// Makes the manager (its first frame runs) and, unless told otherwise, lets the SDK report its start.
    MaxManager& Start(bool initialize = true)
    {
        MaxManager& manager = world.CreateMaxManager();
        if (initialize)
            world.ads.FireInitialized();
        return manager;
    }
    float Now() const { return world.runtime.GetTime().UnscaledTime(); }
    /// Shows an interstitial at once, ignoring the gap, and lets the SDK report its close.
    void ShowAndCloseInterstitial()
    {
        world.ads.SetInterstitialReady(true);
        // A failed ASSERT leaves just this helper; the calling test runs on.
        ASSERT_TRUE(MaxManager::ShowInterstitialAds(1, {}, true));
        world.ads.FireInterstitialDisplayed();
        world.ads.FireInterstitialHidden();
    }

    ServicesWorld world;
};

// The key has to be set before InitializeSdk. The interstitial, the rewarded advert and the banner
// wait for the SDK to report its start; the app-open advert does not depend on that report.
TEST_F(AdManager, StartsTheSdkOnItsFirstFrameAndSetsUpTheFormatsOnceItHasStarted)
{
    Start(false);
    EXPECT_EQ(world.ads.Calls(), (std::vector<std::string>{"SetSdkKey", "InitializeSdk"}));
    EXPECT_EQ(world.ads.SdkKey(), Const::MAX_SDK_KEY);
    EXPECT_EQ(world.appOpen.LoadCount(), 1) << "the app-open advert loads on the first frame";
    world.Step(8);
    EXPECT_EQ(world.ads.Calls().size(), 2u) << "nothing loads before the SDK reports its start";

    world.ads.ClearCalls();
    world.ads.FireInitialized();
    EXPECT_EQ(world.ads.Calls(), (std::vector<std::string>{"LoadInterstitial " + INTERSTITIAL, "LoadRewardedAd " + REWARDED,
                                                            "CreateBanner " + BANNER + " bottom", "SetBannerBackgroundColor " + BANNER,
                                                            "ShowBanner " + BANNER}));
    EXPECT_EQ(world.ads.BannerColor(), (Engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(world.ads.BannerVisible());

    world.ads.ClearCalls();
    world.ads.FireInitialized();
    EXPECT_TRUE(world.ads.Calls().empty()) << "the formats are set up once";
}

// The time and level rules are checked first, and the SDK is asked for readiness once both have
// passed, which asksSdk records. A refusal for either reason, or for want of an advert, runs the
// callback before the request returns, so a caller can hang its next step on the callback alone.
TEST(AdManagerRules, InterstitialsFollowTheGapAndLevelRules)
{
    struct Case {
        const char* name;
        double at;
        int level;
        bool ignoreTime;
        bool ignoreLevel;
        bool ready;
        bool shown;
        bool asksSdk;
    };
    const Case cases[] = {
        {"just before 15 s", 14.75, 1, false, false, true, false, false},
        {"at 15 s exactly", 15.0, 1, false, false, true, true, true},
        {"level 0", 30, 0, false, false, true, false, false},
        {"level 0 with ignoreLevel", 30, 0, false, true, true, true, true},
        {"early with ignoreTime", 1, 1, true, false, true, true, true},
        {"allowed but none ready", 30, 1, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesWorld world;
        world.CreateMaxManager();
        world.ads.FireInitialized();
        world.StepUntil(c.at);
        world.ads.SetInterstitialReady(c.ready);
        world.ads.ClearCalls();
        int closed = 0;
        const bool shown = MaxManager::ShowInterstitialAds(c.level, [&closed] { ++closed; }, c.ignoreTime, c.ignoreLevel);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(closed, c.shown ? 0 : 1) << "a refused request calls back at once";
        EXPECT_EQ(world.ads.CountCalls("IsInterstitialReady"), c.asksSdk ? 1 : 0);
        EXPECT_EQ(world.ads.CountCalls("ShowInterstitial"), c.shown ? 1 : 0);
        EXPECT_EQ(MaxManager::showingAds(), c.shown);
    }
}

// The advert closes at 20 s. At 64.75 s the gap is 44.75 s and the request is refused; one step
// later it is 45 s and the request shows, so reaching the limit is enough.
TEST_F(AdManager, TheGapCountsFromTheCloseOfTheLastInterstitial)
{
    Start();
    world.StepUntil(20);
    ShowAndCloseInterstitial();
    EXPECT_FLOAT_EQ(MaxManager::interstitialTime(), 20.0f);
    EXPECT_FLOAT_EQ(MaxManager::timeLastInterAd(), 20.0f);
    EXPECT_FALSE(MaxManager::showingAds());

    world.ads.SetInterstitialReady(true);
    world.StepUntil(64.75);
    int closed = 0;
    EXPECT_FALSE(MaxManager::ShowInterstitialAds(1, [&closed] { ++closed; }));
    EXPECT_EQ(closed, 1);
    world.Step();
    EXPECT_TRUE(MaxManager::ShowInterstitialAds(1, [&closed] { ++closed; })) << "45 s after the close exactly";
    // Still the 1 from the refusal, as the advert now on show has not called back yet.
    EXPECT_EQ(closed, 1);
    world.ads.FireInterstitialHidden();
    EXPECT_EQ(closed, 2) << "the callback of a shown advert comes with its close";
}

// The clock goes from 20 to 80 s in a single frame, so the gap is 60 s, more than the 45 s needed.
TEST_F(AdManager, TheUnscaledClockCountsTimeSpentInTheBackground)
{
    Start();
    world.StepUntil(20);
    ShowAndCloseInterstitial();
    // One long frame, as after the app sat in the background for a minute.
    world.world.Step(60);
    world.ads.SetInterstitialReady(true);
    EXPECT_TRUE(MaxManager::ShowInterstitialAds());
}

// The rewarded advert closes at 60 s, just when the 45 s after 15 s are over. If its close moved
// the timer, the next interstitial would be refused until 105 s.
TEST_F(AdManager, ARewardedAdvertLeavesTheInterstitialTimerAlone)
{
    Start();
    world.StepUntil(15);
    ShowAndCloseInterstitial();
    world.StepUntil(60);
    world.ads.SetRewardedReady(true);
    ASSERT_TRUE(MaxManager::ShowRewardAds([](bool) {}));
    world.ads.FireRewardedReceivedReward();
    world.ads.FireRewardedHidden();
    EXPECT_FLOAT_EQ(MaxManager::interstitialTime(), 15.0f);
    world.ads.SetInterstitialReady(true);
    EXPECT_TRUE(MaxManager::ShowInterstitialAds()) << "45 s after the last interstitial, whatever came between";
}

// The waiting callback is run and forgotten, so a late close event cannot run it twice. The reload
// does not go through the retry delay of a failed load.
TEST_F(AdManager, AFailedDisplayCallsThePendingCallbackAndReloadsAtOnce)
{
    Start();
    world.ads.SetInterstitialReady(true);
    int closed = 0;
    ASSERT_TRUE(MaxManager::ShowInterstitialAds(1, [&closed] { ++closed; }, true));
    world.ads.ClearCalls();
    world.ads.FireInterstitialDisplayFailed();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(world.ads.CountCalls("LoadInterstitial"), 1);
    EXPECT_TRUE(MaxManager::showingAds()) << "a failed display leaves the flag and the timer";
    EXPECT_FLOAT_EQ(MaxManager::interstitialTime(), MaxManager::INITIAL_INTERSTITIAL_TIME);
    world.ads.FireInterstitialHidden();
    EXPECT_EQ(closed, 1) << "called once";
}

// The delay doubles with each failure from 2 up to 64 s and then stays at 64. A load that succeeds
// brings it back to 2, which the last retryAfter checks.
TEST(AdManagerRetries, FailedLoadsOfEveryFormatAreRetriedAfter2To64Seconds)
{
    struct Case {
        const char* name;
        /// Fails the load in flight.
        std::function<void(ServicesWorld&)> fail;
        /// Completes a load and has the next one under way.
        std::function<void(ServicesWorld&)> succeed;
        /// Loads asked for so far.
        std::function<int(ServicesWorld&)> loads;
    };
    const Case cases[] = {
        {"interstitial", [](ServicesWorld& w) { w.ads.FireInterstitialLoadFailed({204, "No fill"}); },
         [](ServicesWorld& w) { w.ads.FireInterstitialLoaded(); }, [](ServicesWorld& w) { return w.ads.CountCalls("LoadInterstitial"); }},
        {"rewarded", [](ServicesWorld& w) { w.ads.FireRewardedLoadFailed({204, "No fill"}); },
         [](ServicesWorld& w) { w.ads.FireRewardedLoaded(); }, [](ServicesWorld& w) { return w.ads.CountCalls("LoadRewardedAd"); }},
        {"app-open (offline at the start)", [](ServicesWorld& w) { ASSERT_TRUE(w.appOpen.FailLoad("No internet connection.")); },
         [](ServicesWorld& w) {
             std::shared_ptr<Ads::ScriptedAppOpenAd> ad = w.appOpen.CompleteLoad();
             ASSERT_TRUE(ad);
             // The next app-open load starts once the advert has been shown and dismissed, so both
             // events are fired here. The direct call does not go through a resume of the app.
             AppOpenAdManager::Instance().ShowAdIfAvailable();
             ad->FirePresented();
             ad->FireDismissed();
         },
         [](ServicesWorld& w) { return w.appOpen.LoadCount(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesWorld world;
        world.CreateMaxManager();
        world.ads.FireInitialized();
        // For a delay of 2 s it looks 1.75 s after the failure, when no load may have been added,
        // and again at 2 s, when exactly one must have been. That load is then the one in flight
        // for the next failure to hit.
        auto retryAfter = [&](double delay) {
            c.fail(world);
            const int loads = c.loads(world);
            const double failedAt = world.runtime.GetTime().UnscaledTime();
            world.StepUntil(failedAt + delay - ServicesWorld::STEP);
            EXPECT_EQ(c.loads(world), loads) << "not before " << delay << " s";
            world.Step();
            EXPECT_EQ(c.loads(world), loads + 1) << "after " << delay << " s";
        };
        for (double delay : {2, 4, 8, 16, 32, 64, 64})
            retryAfter(delay);
        c.succeed(world);
        retryAfter(2);
    }
}

// Both events must have come before the callback runs, in either order. The vector records the
// number of calls as well as the value, so a second call would show.
TEST(AdManagerRewards, TheRewardComesWithWhicheverOfTheTwoEventsIsSecond)
{
    struct Case {
        const char* name;
        bool rewardFirst;
    };
    for (const Case& c : {Case{"reward, then hidden", true}, Case{"hidden, then reward", false}}) {
        SCOPED_TRACE(c.name);
        ServicesWorld world;
        world.CreateMaxManager();
        world.ads.FireInitialized();
        world.ads.SetRewardedReady(true);
        std::vector<bool> rewards;
        ASSERT_TRUE(MaxManager::ShowRewardAds([&rewards](bool reward) { rewards.push_back(reward); }, "hint"));
        EXPECT_EQ(world.ads.CountCalls("ShowRewardedAd " + REWARDED + " hint"), 1) << "the placement reaches the SDK";
        EXPECT_TRUE(MaxManager::showingAds());
        if (c.rewardFirst)
            world.ads.FireRewardedReceivedReward();
        else
            world.ads.FireRewardedHidden();
        EXPECT_TRUE(rewards.empty());
        if (c.rewardFirst)
            world.ads.FireRewardedHidden();
        else
            world.ads.FireRewardedReceivedReward();
        EXPECT_EQ(rewards, (std::vector<bool>{true}));
        // True while a rewarded callback waits, so false here means that it has been handed over.
        EXPECT_FALSE(MaxManager::OnRewardedVideoCompleted());
        EXPECT_TRUE(MaxManager::showingAds()) << "only an interstitial's close clears the flag";
    }
}

// The close of the first advert is remembered. The second request replaces the first one's
// callback but not that memory, so its reward event completes the pair at once: second becomes 1
// before its own close, and that close adds nothing.
TEST_F(AdManager, AnAdvertClosedEarlyKeepsItsCallerWaitingUntilTheNextRequestReplacesIt)
{
    Start();
    world.ads.SetRewardedReady(true);
    int first = 0;
    int second = 0;
    ASSERT_TRUE(MaxManager::ShowRewardAds([&first](bool) { ++first; }));
    world.ads.FireRewardedHidden();
    EXPECT_EQ(first, 0) << "closed without the reward";
    EXPECT_TRUE(MaxManager::OnRewardedVideoCompleted()) << "the callback stays pending";

    world.ads.SetRewardedReady(true);
    ASSERT_TRUE(MaxManager::ShowRewardAds([&second](bool) { ++second; }));
    world.ads.FireRewardedReceivedReward();
    EXPECT_EQ(second, 1) << "the earlier close still counts: the reward alone completes the hand-over";
    EXPECT_EQ(first, 0);
    world.ads.FireRewardedHidden();
    EXPECT_EQ(second, 1);
}

// Unlike an interstitial, whose callback runs when the display fails, a rewarded request is
// dropped unanswered: its caller hears nothing, not even a false.
TEST_F(AdManager, AFailedRewardedDisplayDropsTheCallback)
{
    Start();
    world.ads.SetRewardedReady(true);
    int rewards = 0;
    ASSERT_TRUE(MaxManager::ShowRewardAds([&rewards](bool) { ++rewards; }));
    world.ads.ClearCalls();
    world.ads.FireRewardedDisplayFailed();
    EXPECT_EQ(world.ads.CountCalls("LoadRewardedAd"), 1);
    world.ads.FireRewardedReceivedReward();
    world.ads.FireRewardedHidden();
    EXPECT_EQ(rewards, 0);
}

// The refused request neither stores its own callback nor touches the one that waits. The main
// screen is opened first, as in the other tests that expect the popup.
TEST_F(AdManager, NoRewardedAdvertReadyOpensTheNotReadyPopupAndKeepsTheEarlierRequest)
{
    world.OpenMainScreen();
    Start();
    world.ads.SetRewardedReady(true);
    int first = 0;
    int dropped = 0;
    // Shown, then closed before its reward: its request stays pending.
    ASSERT_TRUE(MaxManager::ShowRewardAds([&first](bool) { ++first; }));
    world.ads.FireRewardedDisplayed();
    world.ads.FireRewardedHidden();
    EXPECT_FALSE(MaxManager::ShowRewardAds([&dropped](bool) { ++dropped; }));
    ASSERT_TRUE(world.WaitForPopup());
    EXPECT_EQ(world.Popup()->m_Text->GetText(), MaxManager::REWARD_NOT_READY_TEXT);
    EXPECT_EQ(world.Popup()->m_Title->GetText(), PopupData::DEFAULT_TITLE);
    EXPECT_TRUE(world.Find(Content::POPUP_OK_BUTTON_NAME));
    EXPECT_FALSE(world.Find(Content::POPUP_YES_BUTTON_NAME));

    // The next advert's reward completes the earlier request, which its close had left waiting.
    world.ads.FireRewardedReceivedReward();
    EXPECT_EQ(first, 1) << "the request shown before stays pending and completes";
    EXPECT_EQ(dropped, 0);
}

// From the show until its close or a failed display, a rewarded advert refuses another request
// silently, with no callback and no popup. The showing flag cannot be what refuses, since it stays
// up after a rewarded close and the next request still shows.
TEST_F(AdManager, ASecondRewardedRequestWhileTheAdvertOpensIsRefusedAndTheFirstStillPays)
{
    world.OpenMainScreen();
    Start();
    world.ads.SetRewardedReady(true);
    struct Case {
        const char* name;
        bool displayedFirst;
    };
    for (const Case c : {Case{"before the advert is displayed", false}, Case{"while it is on screen", true}}) {
        SCOPED_TRACE(c.name);
        world.ads.SetRewardedReady(true);
        world.ads.ClearCalls();
        int first = 0;
        int second = 0;
        ASSERT_TRUE(MaxManager::ShowRewardAds([&first](bool) { ++first; }));
        if (c.displayedFirst)
            world.ads.FireRewardedDisplayed();
        // Ready again, so that the refusal cannot come from a missing advert.
        world.ads.SetRewardedReady(true);
        EXPECT_FALSE(MaxManager::ShowRewardAds([&second](bool) { ++second; })) << "the double tap";
        EXPECT_EQ(world.ads.CountCalls("ShowRewardedAd"), 1) << "no second show to fail";
        world.Step(4);
        EXPECT_EQ(world.Popup(), nullptr) << "and no not-ready popup";
        if (!c.displayedFirst)
            world.ads.FireRewardedDisplayed();
        world.ads.FireRewardedReceivedReward();
        world.ads.FireRewardedHidden();
        EXPECT_EQ(first, 1) << "the watched advert pays";
        EXPECT_EQ(second, 0);
    }
    world.ads.SetRewardedReady(true);
    EXPECT_TRUE(MaxManager::ShowRewardAds({})) << "once it has closed, the next request shows";
    world.ads.FireRewardedDisplayFailed();
    world.ads.SetRewardedReady(true);
    EXPECT_TRUE(MaxManager::ShowRewardAds({})) << "and once one has failed to display";
}

// The interstitial closes at 15 s, so the three resumes come at 36.75, 37 and 37.25 s. The wait
// must be longer than 22 s, unlike the gap between interstitials, where reaching the limit is
// enough.
TEST(AdManagerResume, TheAppOpenAdvertWaitsMoreThan22SecondsAfterAnInterstitial)
{
    struct Case {
        const char* name;
        double after;
        int shows;
    };
    const Case cases[] = {{"21.75 s after", 21.75, 0}, {"22 s after exactly", 22.0, 0}, {"22.25 s after", 22.25, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesWorld world;
        world.CreateMaxManager();
        world.ads.FireInitialized();
        std::shared_ptr<Ads::ScriptedAppOpenAd> appOpenAd = world.appOpen.CompleteLoad();
        world.StepUntil(15);
        world.ads.SetInterstitialReady(true);
        ASSERT_TRUE(MaxManager::ShowInterstitialAds());
        world.ads.FireInterstitialHidden();
        world.StepUntil(15 + c.after);
        world.runtime.NotifyApplicationPause(true);
        EXPECT_EQ(appOpenAd->ShowCount(), 0) << "a pause shows nothing";
        world.runtime.NotifyApplicationPause(false);
        EXPECT_EQ(appOpenAd->ShowCount(), c.shows);
    }
}

// A full-screen advert can pause and resume the app itself, and its close event may come on either
// side of that resume. After the close, the fresh time holds the app-open advert back, as 0 s is
// not over 22; before it, the showing flag does.
TEST(AdManagerResume, AFullScreenAdvertsOwnResumeNeverBringsAnAppOpenAdvert)
{
    struct Case {
        const char* name;
        bool closeBeforeResume;
    };
    for (const Case& c : {Case{"close event, then resume", true}, Case{"resume, then close event", false}}) {
        SCOPED_TRACE(c.name);
        ServicesWorld world;
        world.CreateMaxManager();
        world.ads.FireInitialized();
        std::shared_ptr<Ads::ScriptedAppOpenAd> appOpenAd = world.appOpen.CompleteLoad();
        // Late enough that the 22 s rule alone would allow an app-open advert.
        world.StepUntil(40);
        world.ads.SetInterstitialReady(true);
        ASSERT_TRUE(MaxManager::ShowInterstitialAds());
        world.runtime.NotifyApplicationPause(true);
        world.ads.FireInterstitialDisplayed();
        if (c.closeBeforeResume)
            world.ads.FireInterstitialHidden();
        world.runtime.NotifyApplicationPause(false);
        if (!c.closeBeforeResume)
            world.ads.FireInterstitialHidden();
        EXPECT_EQ(appOpenAd->ShowCount(), 0);
    }
}

// The flag raised by the rewarded advert is not lowered by its close, so the resume at 90 s shows
// nothing, although no interstitial has closed so far. The interstitial closed at 90 s lowers it,
// and at 120 s, 30 s later, the resume shows the advert again.
TEST_F(AdManager, ARewardedAdvertKeepsAppOpenAdvertsAwayUntilTheNextInterstitialCloses)
{
    Start();
    std::shared_ptr<Ads::ScriptedAppOpenAd> appOpenAd = world.appOpen.CompleteLoad();
    world.runtime.NotifyApplicationPause(false);
    EXPECT_EQ(appOpenAd->ShowCount(), 1) << "from the start, the 22 s rule holds";
    appOpenAd->FirePresented();
    appOpenAd->FireDismissed();
    // A new advert object with its own count, which is why the last check expects 1 and not 2.
    appOpenAd = world.appOpen.CompleteLoad();

    world.StepUntil(30);
    world.ads.SetRewardedReady(true);
    ASSERT_TRUE(MaxManager::ShowRewardAds([](bool) {}));
    world.ads.FireRewardedReceivedReward();
    world.ads.FireRewardedHidden();
    world.StepUntil(90);
    world.runtime.NotifyApplicationPause(false);
    EXPECT_EQ(appOpenAd->ShowCount(), 0);

    ShowAndCloseInterstitial();
    world.StepUntil(120);
    world.runtime.NotifyApplicationPause(false);
    EXPECT_EQ(appOpenAd->ShowCount(), 1);
}

// Both managers would share one state, so a copy that ran the set-up could reset the timer and
// lose the waiting callback. The two steps give such a late start the chance to show itself.
TEST_F(AdManager, ASecondManagerRemovesItselfAndTheFirstKeepsItsState)
{
    MaxManager& first = Start();
    world.StepUntil(20);
    ShowAndCloseInterstitial();
    world.ads.SetInterstitialReady(true);
    int closed = 0;
    ASSERT_TRUE(MaxManager::ShowInterstitialAds(1, [&closed] { ++closed; }, true));

    Engine::Object& copy = world.runtime.Scenes().PersistentScene().CreateRoot("MaxManager copy");
    copy.AddComponent<MaxManager>();
    EXPECT_TRUE(copy.IsDestroyed()) << "removed at creation";
    world.Step(2);
    EXPECT_EQ(MaxManager::instance(), &first);
    EXPECT_FLOAT_EQ(MaxManager::interstitialTime(), 20.0f);
    EXPECT_EQ(world.ads.CountCalls("InitializeSdk"), 1);
    world.ads.FireInterstitialHidden();
    EXPECT_EQ(closed, 1) << "the pending callback survived";
}

// Presses written "dud" are two frames, 0.5 s, apart and still count together. In "du.du.d" they
// are 0.75 s apart, so the count starts anew with each; in "du..dudud" the second comes after 1 s
// and becomes the first of three.
TEST(AdManagerGesture, ThreeQuickPressesWithTheLastHeldFor3SecondsOpenTheDebugger)
{
    // One frame (0.25 s) per letter: d presses, u releases, . leaves the pointer as it is.
    enum class Gesture { On, Off, ByDefault };
    struct Case {
        const char* name;
        const char* frames;
        int opened;
        // Rows that name no gesture run with it switched on.
        Gesture gesture = Gesture::On;
    };
    const Case cases[] = {
        {"tap, tap, press and hold 3 s", "dudud...........", 1},
        {"released before 3 s", "dudud..........u....", 0},
        {"a fourth quick press resets the count", "dududud............", 0},
        {"a press after a gap over 0.5 s starts a new count", "du..dudud...........", 1},
        {"presses 0.75 s apart never count up", "du.du.d............", 0},
        {"a player's build: the gesture does nothing", "dudud...........", 0, Gesture::Off},
        {"this build's default", "dudud...........", MaxManager::DEBUG_GESTURE_BY_DEFAULT ? 1 : 0, Gesture::ByDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesWorld world;
        // The default case leaves the setting alone, so that the value of the build itself is
        // tested.
        if (c.gesture != Gesture::ByDefault)
            MaxManager::SetDebugGestureEnabled(c.gesture == Gesture::On);
        world.CreateMaxManager();
        world.StepSeconds(2);
        const Engine::Vec2 point{360, 640};
        for (const char* frame = c.frames; *frame; ++frame) {
            if (*frame == 'd')
                world.world.PointerDown(point);
            else if (*frame == 'u')
                world.world.PointerUp(point);
            world.Step();
        }
        EXPECT_EQ(world.ads.CountCalls("ShowMediationDebugger"), c.opened);
    }
}

// The gesture is switched on and the presses are the right ones, two taps and a hold of 3.5 s, so
// it is the popup that has to stop it. The refused reward request is there to open that popup.
TEST_F(AdManager, TheDebugGestureIsBlindUnderAPopup)
{
    MaxManager::SetDebugGestureEnabled(true);
    world.OpenMainScreen();
    Start();
    ASSERT_FALSE(MaxManager::ShowRewardAds({}));
    ASSERT_TRUE(world.WaitForPopup());
    const Engine::Vec2 shield{360, 100};
    world.world.Tap(shield);
    world.world.Tap(shield);
    world.world.PointerDown(shield);
    world.StepSeconds(3.5);
    EXPECT_EQ(world.ads.CountCalls("ShowMediationDebugger"), 0);
}

// At 60 s the time rule has long been met, so the interstitial is refused for want of a ready
// advert. Its callback still runs, and the rewarded request answers with the popup.
TEST_F(AdManager, WithoutAStartedSdkNothingLoadsAndEveryRequestEndsAtOnce)
{
    world.OpenMainScreen();
    Start(false);
    world.StepSeconds(60);
    // The bare "Load" covers the calls of both formats, LoadInterstitial and LoadRewardedAd.
    EXPECT_EQ(world.ads.CountCalls("Load"), 0);
    EXPECT_FALSE(world.ads.BannerVisible());
    int closed = 0;
    EXPECT_FALSE(MaxManager::ShowInterstitialAds(1, [&closed] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(MaxManager::ShowRewardAds([](bool) {}));
    EXPECT_TRUE(world.WaitForPopup());
}

// After each path one tap must reach the screen as exactly one press. A popup or a pointer capture
// left behind would swallow it.
TEST(AdManagerPaths, EveryAdvertPathEndsInAUsableScreen)
{
    struct Case {
        const char* name;
        std::function<void(ServicesWorld&)> run;
        /// How the not-ready popup is closed, if the path opens it: "ok", "back" or none.
        const char* closePopup;
    };
    // The callback fails the test when run, as neither path that uses it earns the reward.
    auto showRewarded = [](ServicesWorld& world) {
        world.ads.SetRewardedReady(true);
        return MaxManager::ShowRewardAds([](bool) { ADD_FAILURE() << "no reward was earned"; });
    };
    const Case cases[] = {
        {"no fill", [](ServicesWorld& world) { world.ads.FireRewardedLoadFailed({204, "No fill"}); MaxManager::ShowRewardAds({}); }, "ok"},
        {"a failed load, closed with the back key",
         [](ServicesWorld& world) { world.ads.FireRewardedLoadFailed({-1009, "offline"}); MaxManager::ShowRewardAds({}); }, "back"},
        {"a failed interstitial display",
         [](ServicesWorld& world) {
             world.ads.SetInterstitialReady(true);
             int closed = 0;
             MaxManager::ShowInterstitialAds(1, [&closed] { ++closed; }, true);
             world.ads.FireInterstitialDisplayFailed();
             EXPECT_EQ(closed, 1);
         },
         nullptr},
        {"a failed rewarded display",
         [showRewarded](ServicesWorld& world) {
             ASSERT_TRUE(showRewarded(world));
             world.ads.FireRewardedDisplayFailed();
         },
         nullptr},
        {"a rewarded advert closed without the reward",
         [showRewarded](ServicesWorld& world) {
             ASSERT_TRUE(showRewarded(world));
             world.ads.FireRewardedDisplayed();
             world.ads.FireRewardedHidden();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesWorld world;
        world.OpenMainScreen();
        world.CreateMaxManager();
        world.ads.FireInitialized();
        PointerProbe& probe = world.AddPointerProbe();
        c.run(world);
        if (c.closePopup) {
            ASSERT_TRUE(world.WaitForPopup());
            if (std::string(c.closePopup) == "ok")
                ASSERT_TRUE(world.TapOn(Content::POPUP_OK_BUTTON_NAME));
            else
                world.world.PressKey(Engine::Key::Escape);
        }
        // Waited for on the paths without a popup too, where one opened by mistake would stay up.
        ASSERT_TRUE(world.WaitForPopupGone());
        // Read after the popup has gone, so that a tap on its OK button cannot enter the count.
        const int before = probe.presses;
        world.world.Tap({360, 640});
        EXPECT_EQ(probe.presses, before + 1) << "the screen takes the pointer again";
        EXPECT_FALSE(world.runtime.GetInput().PointerCaptured());
    }
}

} // namespace
