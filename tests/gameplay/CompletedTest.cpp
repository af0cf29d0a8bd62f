/*
 * Stacks the completed screen on the library and follows a reward from its offer to the stored
 * money. A claim sends the reward flying, stores the new sum when it lands, counts the label up
 * and then returns to the library. The plain claim and the advert claim compete for one payout per
 * visit, so several tests try the second after the first. Most tests open the screen, wait for
 * both offers and only then act.
 */
#include <gtest/gtest.h>

#include <climits>

#include "content/CompletedScene.h"
#include "framework/view/ManagerObject.h"
#include "gameplay/CompletedController.h"
#include "gameplay/DisplayScore.h"
#include "platform/engine/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "screens/GameWorld.h"

using namespace Testing;
using Orvel::View::Manager;
using State = Orvel::View::ManagerObject::State;

namespace {

class Completed : public ::testing::Test {
protected:
    /// Starts the game with that much money and stacks the completed screen on the library.
    void Open(int money = 100, TestWorldOptions options = {})
    {
        game = std::make_unique<GameWorld>(options);
        // The record has to be in place before the game starts, because the starting money is read
        // from it.
        game->StoreRecord(fmt::format(R"({{"current_normal_level":2,"money":{}}})", money));
        ASSERT_TRUE(game->StartGame());
        OpenAgain();
    }
    // Serves the first visit and later ones. Both pointers are fetched again, since those of an
    // earlier visit belong to a screen that has left the stack.
    void OpenAgain()
    {
        Manager::Add(CompletedController::COMPLETED_SCENE_NAME);
        screen = game->WaitForScreen<CompletedController>();
        ASSERT_NE(screen, nullptr);
        // The library below has a counter too; the claim counts on the screen's own.
        counter = screen->GetObject().GetComponentInChildren<DisplayScore>();
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(DisplayScore::instance(), counter) << "the library's counter was registered first";
    }
    /// Steps until both claims are offered (the plain claim's caption shown).
    void WaitForOffers()
    {
        ASSERT_TRUE(game->StepUntil([this] { return screen->m_ClaimScore->GetColor().a >= 1; }));
    }
    std::string CounterText() const { return counter->m_ScoreText->GetText(); }
    bool Loading() const { return Manager::Object()->GetState() == State::SHIELD_FADE_OUT; }
    /// Steps until the library is the only screen again.
    bool WaitForLibrary()
    {
        return game->StepUntil([] {
            // All three conditions are needed: one screen on the stack, that screen being the
            // library, and no shield left over it. The cast gives null for another controller, so
            // the wait simply goes on.
            return Manager::stackCount() == 1 && dynamic_cast<LibraryController*>(Manager::TopController()) && !Manager::IsActiveShield();
        });
    }

    std::unique_ptr<GameWorld> game;
    CompletedController* screen = nullptr;
    DisplayScore* counter = nullptr;
};

TEST_F(Completed, OffersAFreshRewardOf30To39OnEveryVisit)
{
    Open();
    std::set<int> rewards;
    for (int visit = 0; visit < 24; ++visit) {
        SCOPED_TRACE(visit);
        WaitForOffers();
        const int reward = screen->m_Score;
        EXPECT_GE(reward, CompletedController::MIN_REWARD);
        // The limit itself is excluded: with 30 and 40 the highest reward is 39.
        EXPECT_LT(reward, CompletedController::REWARD_LIMIT);
        EXPECT_EQ(screen->m_RunScore->GetText(), std::to_string(reward));
        EXPECT_EQ(screen->m_ClaimScore->GetText(), fmt::format("Just ${} is enough", reward));
        EXPECT_EQ(screen->m_AdsScore->GetText(), std::to_string(2 * reward));
        rewards.insert(reward);
        game->PressBack();
        ASSERT_NE(game->WaitForScreen<LibraryController>(), nullptr);
        OpenAgain();
    }
    // Ten values are possible. With even, independent draws, 24 visits give fewer than five
    // different ones less than once in ten million runs, so chance will hardly fail this.
    EXPECT_GE(rewards.size(), 5u) << "the reward is drawn anew on each visit";
}

TEST_F(Completed, CountsTheRewardUpOnceThenGrowsTheAdvertClaimAndShowsThePlainOne)
{
    Open();
    EXPECT_FALSE(screen->GetShield()->ActiveSelf()) << "the screen hides its dimming shield";
    std::vector<int> shown;
    // Reads the label before stepping, so the value shown at the start is collected too. The loop
    // ends on the frame whose text reaches the reward, which is the moment the waits below are
    // measured from.
    while (shown.empty() || shown.back() < screen->m_Score) {
        shown.push_back(std::stoi(screen->m_RunScore->GetText()));
        game->Step();
    }
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i - 1], shown[i]) << "the label only counts up";
    Engine::Transform& adClaim = screen->m_BtnAdClaim->GetTransform();
    EXPECT_LT(adClaim.LocalScale().x, 0.1f);
    game->StepSeconds(1.1);
    EXPECT_FLOAT_EQ(adClaim.LocalScale().x, 1) << "grown in 1 s";
    EXPECT_FLOAT_EQ(screen->m_ClaimScore->GetColor().a, 0) << "the plain caption waits 2 s";
    // Now 3.7 s after the count ended, enough for the 2 s wait and the caption's fade.
    game->StepSeconds(2.6);
    EXPECT_FLOAT_EQ(screen->m_ClaimScore->GetColor().a, 1);
    // Extra time in which a second count or a second growth would become visible.
    game->StepSeconds(3);
    EXPECT_EQ(screen->m_RunScore->GetText(), std::to_string(screen->m_Score)) << "it stops at the reward";
    EXPECT_FLOAT_EQ(adClaim.LocalScale().x, 1);
}

TEST_F(Completed, AClaimOf35OnMoney100StoresFirstThenCountsTo135)
{
    Open(100);
    WaitForOffers();
    EXPECT_EQ(CounterText(), "100");
    // Called directly with a fixed amount because the screen's own reward is random; 100 + 35
    // gives the 135 expected below.
    screen->OnButton(35);
    EXPECT_FALSE(screen->m_BtnClaim->GetObject().ActiveSelf());
    EXPECT_FALSE(screen->m_BtnAdClaim->GetObject().ActiveSelf());
    std::vector<std::string> counts;
    // Stays -1 until loading is seen, then holds how many different texts the counter had shown by
    // that step.
    int loadingFrom = -1;
    // The limit of 600 frames makes a claim that never finishes fail the comparisons instead of
    // hanging the test.
    for (int frame = 0; frame < 600 && loadingFrom < 0; ++frame) {
        game->Step();
        if (User::data().money == 135 && counts.empty()) {
            EXPECT_EQ(CounterText(), "100") << "the money is stored before the count is seen";
            EXPECT_NE(game->StoredRecord().find(R"("money":135)"), std::string::npos);
        }
        // Keeps changes only, so the list does not depend on how many frames a value stays on
        // screen.
        if (counts.empty() || counts.back() != CounterText())
            counts.push_back(CounterText());
        if (Loading())
            loadingFrom = static_cast<int>(counts.size());
    }
    std::vector<std::string> expected{"100"};
    // The count goes up in twos: 102, 104 and so on to 134. Another full step would give 136, so
    // the last one stops at 135.
    for (int value = 102; value <= 134; value += 2)
        expected.push_back(std::to_string(value));
    expected.push_back("135");
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(loadingFrom, static_cast<int>(expected.size())) << "the library starts loading on the step that shows 135";
    ASSERT_TRUE(WaitForLibrary());
    EXPECT_EQ(User::data().money, 135);
}

TEST_F(Completed, TheAdvertClaimGivesTwiceTheReward)
{
    Open(10);
    game->MakeRewardedReady();
    WaitForOffers();
    const int reward = screen->m_Score;
    game->TapOn(*screen->m_BtnAdClaim);
    EXPECT_EQ(game->ads.CountCalls("ShowRewardedAd"), 1);
    game->Step(30);
    EXPECT_FALSE(screen->HasClaimed()) << "nothing before the reward";
    // Measured before the payout, which hides the button. The later tap on the same spot would add
    // a third share if a hidden claim still reacted: with a reward of 33, 109 instead of 76.
    const Engine::Vec2 plainClaimAt = GameWorld::ScreenCentre(screen->m_BtnClaim->GetObject());
    game->PayReward();
    EXPECT_FALSE(screen->m_BtnClaim->GetObject().ActiveSelf()) << "the advert's claim takes both offers away";
    EXPECT_FALSE(screen->m_BtnAdClaim->GetObject().ActiveSelf());
    game->world.Tap(plainClaimAt);
    ASSERT_TRUE(WaitForLibrary());
    EXPECT_EQ(User::data().money, 10 + 2 * reward);
}

TEST_F(Completed, AVisitClaimsOnce)
{
    Open(10);
    game->MakeRewardedReady();
    WaitForOffers();
    const int reward = screen->m_Score;
    // The advert is asked for; the plain claim is still there until the advert covers the screen.
    game->TapOn(*screen->m_BtnAdClaim);
    const Engine::Vec2 adClaimAt = GameWorld::ScreenCentre(screen->m_BtnAdClaim->GetObject());
    game->TapOn(*screen->m_BtnClaim);
    EXPECT_TRUE(screen->HasClaimed());
    // The payout arrives when the visit has already claimed. With a reward of 33 the money must
    // end at 43, not at 109.
    game->PayReward();
    game->world.Tap(adClaimAt);
    ASSERT_TRUE(WaitForLibrary());
    EXPECT_EQ(User::data().money, 10 + reward) << "the reward after the plain claim adds nothing";
    EXPECT_EQ(game->ads.CountCalls("ShowRewardedAd"), 1);
}

TEST_F(Completed, TakesEveryTouchSoNothingBelowCanBePressed)
{
    Open();
    WaitForOffers();
    Engine::UiSystem& ui = Engine::UiSystem::Of(game->runtime);
    // The raycast below runs between frames, so the layout is brought up to date first.
    ui.UpdateLayout();
    const Engine::Scene* completed = screen->GetObject().GetScene();
    const int width = game->runtime.Device().screenWidth;
    const int height = game->runtime.Device().screenHeight;
    // Three points near the edges and the centre. The scene of the hit is compared, not the
    // object, because it does not matter which graphic of the screen takes the touch.
    for (Engine::Vec2 point : {Engine::Vec2{4, 4}, Engine::Vec2{static_cast<float>(width - 4), 60}, Engine::Vec2{4, static_cast<float>(height - 4)},
                               Engine::Vec2{static_cast<float>(width) / 2, static_cast<float>(height) / 2}}) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        Engine::Graphic* hit = ui.Raycast(point).graphic.Get();
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetObject().GetScene(), completed);
    }
}

TEST_F(Completed, TheBackKeyLeavesWithoutAClaim)
{
    Open(40);
    WaitForOffers();
    const std::string stored = game->StoredRecord();
    game->PressBack();
    EXPECT_NE(game->WaitForScreen<LibraryController>(), nullptr) << "the screen below is in front again";
    // Longer than the flight of about 3 s, so a reward that was still on its way would have landed
    // by now.
    game->StepSeconds(5);
    EXPECT_EQ(User::data().money, 40);
    EXPECT_EQ(game->StoredRecord(), stored);
    EXPECT_EQ(Manager::stackCount(), 1);
}

TEST_F(Completed, NothingIsAddedUntilTheFlightHasEnded)
{
    Open(40);
    WaitForOffers();
    screen->OnButtonClaim();
    // The two waits bracket the landing, which must come between 2.9 and 3.1 s after the claim.
    game->StepSeconds(2.9);
    EXPECT_EQ(User::data().money, 40) << "still flying: closing now adds nothing";
    EXPECT_NE(game->StoredRecord().find(R"("money":40)"), std::string::npos);
    game->StepSeconds(0.2);
    EXPECT_EQ(User::data().money, 40 + screen->m_Score) << "landed: the reward is stored as the count starts";
}

TEST_F(Completed, MoneyAtTheTopOfAnIntStaysThereAndTheLibraryStillOpens)
{
    // Adding 35 would pass the largest int by 25, and signed overflow is undefined in C++, so the
    // sum has to stop at INT_MAX.
    Open(INT_MAX - 10);
    WaitForOffers();
    screen->OnButton(35);
    ASSERT_TRUE(WaitForLibrary());
    EXPECT_EQ(User::data().money, INT_MAX);
}

TEST_F(Completed, WithoutACounterTheRewardIsStoredAndTheLibraryOpens)
{
    Engine::Log::Capture log;
    Open(40);
    WaitForOffers();
    // The library's counter goes as well, otherwise the claim could fall back on it. The fixture's
    // own counter pointer must not be used after this.
    for (DisplayScore* any : game->runtime.FindObjectsOfType<DisplayScore>())
        any->GetObject().Destroy();
    game->Step();
    screen->OnButton(33);
    ASSERT_TRUE(WaitForLibrary());
    EXPECT_EQ(User::data().money, 73);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error, "no money counter"), 1);
}

} // namespace
