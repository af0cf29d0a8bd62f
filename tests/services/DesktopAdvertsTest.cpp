/*
 * Runs the ad manager against the desktop test adverts, which draw cards, a banner strip and a
 * debugger panel in the same UI as the game. StartIn installs the adverts in one mode, builds the
 * screen and the manager, and lets time pass until the first loads have settled. The tests then
 * show adverts, and watch who receives the pointer, the keys and the pause notifications while a
 * card is up and after it closes. Tests that need a world per case build it themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesWorld.h"
#include "data/Const.h"
#include "platform/ads/DesktopAppOpenSdk.h"
#include "platform/ads/DesktopMediationSdk.h"
#include "platform/ads/TestAdvertCard.h"
#include "platform/ads/TestBannerStrip.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"

using namespace Testing;
using Orvel::View::Manager;
using Tone = Ads::MediationDebuggerPanel::Tone;

namespace {

/// The services world with the desktop test adverts in place of the scripted SDKs.
class TestAdverts : public ::testing::Test {
protected:
    void Use(Ads::TestAdMode mode)
    {
        sdk = &Ads::MediationSdk::Install(world.runtime, std::make_shared<Ads::DesktopMediationSdk>(world.runtime, mode));
        appOpen = &Ads::AppOpenAdSdk::Install(world.runtime, std::make_shared<Ads::DesktopAppOpenSdk>(world.runtime, mode));
    }
    /// A main screen, the ad manager, and time for the adverts to start and load.
    void StartIn(Ads::TestAdMode mode)
    {
        // The adverts have to be installed before the ad manager is created, so that it starts and
        // loads through them.
        Use(mode);
        world.OpenMainScreen();
        world.CreateMaxManager();
        pauses = &world.runtime.CreateObject("Pauses").AddComponent<PauseRecorder>();
        probe = &world.AddPointerProbe();
        world.StepSeconds(2.5);
    }
    /// Taps the middle of the screen; returns whether the probe saw the press.
    bool ProbeSeesATap()
    {
        // The counter grows for the life of the probe, so a tap is judged by the difference, which
        // has to be exactly one.
        const int before = probe->presses;
        world.world.Tap({360, 640});
        return probe->presses == before + 1;
    }
    // One entry per debugger row, such as "Interstitial loaded"; tests rely on the interstitial
    // coming first.
    std::vector<std::string> States() const
    {
        std::vector<std::string> states;
        for (const auto& row : sdk->DebuggerReport().rows)
            states.push_back(row.format + " " + row.state);
        return states;
    }

    ServicesWorld world;
    Ads::DesktopMediationSdk* sdk = nullptr;
    Ads::DesktopAppOpenSdk* appOpen = nullptr;
    PauseRecorder* pauses = nullptr;
    PointerProbe* probe = nullptr;
};

TEST_F(TestAdverts, AnInterstitialCardTakesThePointerAndTheKeysUntilItIsClosed)
{
    StartIn(Ads::TestAdMode::Test);
    EXPECT_EQ(States(), (std::vector<std::string>{"Interstitial loaded", "Rewarded loaded", "Banner showing"}));
    ASSERT_TRUE(ProbeSeesATap());
    int closed = 0;
    ASSERT_TRUE(MaxManager::ShowInterstitialAds(1, [&closed] { ++closed; }, true));
    ASSERT_TRUE(sdk->ShownCard());
    world.Step();
    EXPECT_EQ(pauses->notifications, (std::vector<bool>{true})) << "the card pauses the game as it opens";

    EXPECT_FALSE(ProbeSeesATap()) << "nothing below the card sees the pointer";
    EXPECT_FALSE(world.TapOn(Ads::TestAdvertCard::CLOSE_BUTTON_NAME)) << "no close button during the countdown";
    world.world.PressKey(Engine::Key::Escape);
    EXPECT_TRUE(sdk->ShownCard()) << "the back key waits for the countdown too";
    EXPECT_EQ(Manager::stackCount(), 1) << "and never reaches the screen below";

    // Three seconds outlast the countdown, after which the close button can be tapped.
    world.StepSeconds(3);
    ASSERT_TRUE(world.TapOn(Ads::TestAdvertCard::CLOSE_BUTTON_NAME));
    world.Step();
    EXPECT_FALSE(sdk->ShownCard());
    // Closing the card resumes the game: one true and one false make a full pair.
    EXPECT_EQ(pauses->notifications, (std::vector<bool>{true, false}));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(MaxManager::showingAds());
    EXPECT_TRUE(ProbeSeesATap()) << "the screen takes the pointer again";
    world.StepSeconds(2);
    EXPECT_EQ(States()[0], "Interstitial loaded") << "the next interstitial has loaded";
}

TEST(TestAdvertRewards, ARewardedCardRewardsOnlyAWatchToTheEnd)
{
    struct Case {
        const char* name;
        double watchedSeconds;
        int rewards;
    };
    for (const Case& c : {Case{"watched to the end", 5, 1}, Case{"closed after a second", 1, 0}}) {
        SCOPED_TRACE(c.name);
        ServicesWorld world;
        auto& sdk = Ads::MediationSdk::Install(world.runtime, std::make_shared<Ads::DesktopMediationSdk>(world.runtime, Ads::TestAdMode::Test));
        world.CreateMaxManager();
        world.StepSeconds(2.5);
        int rewards = 0;
        // Counts only calls with true, so being called with false after an early close would still
        // leave 0.
        ASSERT_TRUE(MaxManager::ShowRewardAds([&rewards](bool reward) { rewards += reward ? 1 : 0; }));
        world.StepSeconds(c.watchedSeconds);
        EXPECT_EQ(rewards, 0) << "the reward waits for the close";
        const Engine::Object* seconds = world.Find("Seconds");
        ASSERT_NE(seconds, nullptr);
        // Both checks turn on the same flag: after 5 s the seconds are empty and the mark is
        // there, after 1 s the seconds still show and the mark is missing.
        EXPECT_EQ(seconds->GetComponent<Engine::Label>()->GetText().empty(), c.rewards == 1) << "the seconds give way";
        EXPECT_EQ(world.Find(Ads::TestAdvertCard::DONE_MARK_NAME) != nullptr, c.rewards == 1) << "to the completed mark";
        ASSERT_TRUE(world.TapOn(Ads::TestAdvertCard::CLOSE_BUTTON_NAME)) << "a rewarded card can be left at any time";
        world.Step();
        EXPECT_FALSE(sdk.ShownCard());
        EXPECT_EQ(rewards, c.rewards);
    }
}

TEST(TestAdvertModes, EachModeShowsInTheMediationDebugger)
{
    struct Case {
        Ads::TestAdMode mode;
        std::vector<std::string> states;
        Tone tone;
    };
    // States are listed in row order: interstitial, rewarded, banner. A failed display needs a
    // load that succeeded, so DisplayFail looks like Test here; NoFill and LoadFail look alike.
    const Case cases[] = {
        {Ads::TestAdMode::Test, {"loaded", "loaded", "showing"}, Tone::Good},
        {Ads::TestAdMode::NoFill, {"failed once", "failed once", "failed once"}, Tone::Bad},
        {Ads::TestAdMode::LoadFail, {"failed once", "failed once", "failed once"}, Tone::Bad},
        {Ads::TestAdMode::DisplayFail, {"loaded", "loaded", "showing"}, Tone::Good},
        {Ads::TestAdMode::Off, {}, Tone::Quiet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Ads::TestAdModeName(c.mode)));
        ServicesWorld world;
        auto& sdk = Ads::MediationSdk::Install(world.runtime, std::make_shared<Ads::DesktopMediationSdk>(world.runtime, c.mode));
        world.CreateMaxManager();
        // Long enough for the first answer and too short for the retry to fail, so failures read
        // "failed once".
        world.StepSeconds(2.5);
        const Ads::MediationDebuggerPanel::Report report = sdk.DebuggerReport();
        std::vector<std::string> states;
        for (const auto& row : report.rows)
            states.push_back(row.state);
        EXPECT_EQ(states, c.states);
        // With adverts off the report has no rows, and rows[0] would not exist.
        if (!report.rows.empty()) {
            EXPECT_EQ(report.rows[0].tone, c.tone);
            EXPECT_EQ(report.rows[0].adUnitId, Const::MAX_INTERSTITIAL_ID);
        }
        EXPECT_NE(report.summary.find(Ads::TestAdModeName(c.mode)), std::string::npos) << report.summary;
        EXPECT_EQ(sdk.IsInitialized(), c.mode != Ads::TestAdMode::Off);
    }
}

TEST_F(TestAdverts, LoadsThatFailAreRetriedAndCounted)
{
    StartIn(Ads::TestAdMode::NoFill);
    // StartIn has used 2.5 s, in which the first load failed. At 4.5 s the retry is under way, and
    // by 6 s it has failed as well.
    world.StepSeconds(2);
    EXPECT_EQ(States()[0], "Interstitial loading") << "retried 2 s after the failure";
    world.StepSeconds(1.5);
    EXPECT_EQ(States()[0], "Interstitial failed 2 times");
}

TEST_F(TestAdverts, AFailedDisplayEndsTheRequestWithoutACard)
{
    StartIn(Ads::TestAdMode::DisplayFail);
    int closed = 0;
    // Showing starts from a loaded advert, so the call succeeds although no card appears. The
    // close callback must still run, or a caller waiting for it would not go on.
    ASSERT_TRUE(MaxManager::ShowInterstitialAds(1, [&closed] { ++closed; }, true)) << "the advert was ready";
    EXPECT_FALSE(sdk->ShownCard());
    world.Step();
    EXPECT_EQ(closed, 1);
    int rewards = 0;
    // Here any call counts, with true or false: a failed rewarded display calls nothing.
    ASSERT_TRUE(MaxManager::ShowRewardAds([&rewards](bool) { ++rewards; }));
    world.StepSeconds(6);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(ProbeSeesATap());
    EXPECT_TRUE(pauses->notifications.empty()) << "nothing took the screen";
}

TEST_F(TestAdverts, WithAdvertsOffTheNotReadyPopupTellsThePlayer)
{
    StartIn(Ads::TestAdMode::Off);
    EXPECT_FALSE(sdk->BannerStrip());
    EXPECT_FALSE(MaxManager::ShowRewardAds([](bool) {}));
    ASSERT_TRUE(world.WaitForPopup());
    EXPECT_FALSE(ProbeSeesATap()) << "the popup's shield takes the pointer";
    ASSERT_TRUE(world.TapOn(Content::POPUP_OK_BUTTON_NAME));
    ASSERT_TRUE(world.WaitForPopupGone());
    EXPECT_TRUE(ProbeSeesATap());
}

TEST_F(TestAdverts, TheBannerIsAWhiteStripAtTheBottom)
{
    StartIn(Ads::TestAdMode::Test);
    Ads::TestBannerStrip* strip = sdk->BannerStrip();
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->IsVisible());
    Engine::Object* stripObject = world.Find("Strip");
    ASSERT_TRUE(stripObject);
    const auto corners = stripObject->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].y, 0) << "on the bottom edge";
    // The canvas is 1136 units high on a screen of 1280 pixels, so 100 units give 1280 * 100 /
    // 1136 = 112.7 pixels.
    EXPECT_NEAR(corners[1].y, 1280.0f * Ads::TestBannerStrip::HEIGHT_UNITS / 1136, 0.01f) << "100 units of the reference canvas";
    // Hiding keeps the strip object, which is why the pointer can still be asked afterwards.
    MaxManager::HideBannerAds();
    EXPECT_FALSE(strip->IsVisible());
}

TEST_F(TestAdverts, TheDebugGestureOpensThePanelWhichTheBackKeyCloses)
{
    // Switched on before StartIn, so that the setting is in place when the manager is created.
    MaxManager::SetDebugGestureEnabled(true);
    StartIn(Ads::TestAdMode::Test);
    const Engine::Vec2 point{360, 300};
    // The gesture is two taps and then a press held for 3 s at the same point.
    world.world.Tap(point);
    world.world.Tap(point);
    world.world.PointerDown(point);
    world.StepSeconds(3);
    world.world.PointerUp(point);
    world.Step();
    ASSERT_TRUE(sdk->DebuggerPanel());
    EXPECT_EQ(sdk->DebuggerPanel()->Shown().rows.size(), 3u);
    EXPECT_FALSE(ProbeSeesATap());
    world.world.PressKey(Engine::Key::Escape);
    EXPECT_FALSE(sdk->DebuggerPanel());
    EXPECT_EQ(Manager::stackCount(), 1) << "the key closed the panel only";
    EXPECT_TRUE(ProbeSeesATap());
}

TEST_F(TestAdverts, AnAppOpenCardShowsOnResumeAndTheNextIsLoadedWhenItCloses)
{
    StartIn(Ads::TestAdMode::Test);
    // A pause and a resume are sent by hand; the resume is what shows the card.
    world.runtime.NotifyApplicationPause(true);
    world.runtime.NotifyApplicationPause(false);
    ASSERT_TRUE(appOpen->ShownCard());
    EXPECT_FALSE(ProbeSeesATap());
    world.StepSeconds(3);
    ASSERT_TRUE(world.TapOn(Ads::TestAdvertCard::CLOSE_BUTTON_NAME));
    world.Step(2);
    EXPECT_FALSE(appOpen->ShownCard()) << "its own resume brings no second app-open advert";
    // The first pair was sent by hand, the second comes from the card opening and closing.
    EXPECT_EQ(pauses->notifications, (std::vector<bool>{true, false, true, false}));
    world.StepSeconds(2);
    // A resume without a new pause before it is enough to show the advert.
    world.runtime.NotifyApplicationPause(false);
    EXPECT_TRUE(appOpen->ShownCard()) << "the next one had loaded";
}

} // namespace
