/*
 * Runs the reward screen: it draws a random reward, counts up to it, offers two claims and pays
 * the chosen one. Start launches the count, whose last step calls OfferClaims. Both claim handlers
 * meet in OnButton, which accepts one claim, fades the caption and passes the amount to Fly. Fly
 * sends the icon to the money counter and adds the score on arrival, with shorter routes when the
 * counter or a rectangle is absent. Delayed callbacks hold handles, since objects may be gone when
 * they run.
 */
#include "gameplay/CompletedController.h"

#include <string>

#include <fmt/format.h>

#include "data/User.h"
#include "framework/view/Manager.h"
#include "gameplay/DisplayScore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "services/MaxManager.h"

namespace {

void HideObject(Engine::RectTransform* rect)
{
    if (rect)
        rect->GetObject().SetActive(false);
}

} // namespace

void CompletedController::Start()
{
    StartRoutine(coStart());
}

Engine::Routine CompletedController::coStart()
{
    m_Score = GetRuntime().GetRandom().Range(MIN_REWARD, REWARD_LIMIT);
    if (Engine::Object* shield = GetShield())
        shield->SetActive(false);
    if (Engine::Label* claim = m_ClaimScore.Get())
        claim->SetText(fmt::format("Just ${} is enough", m_Score));
    // The same doubling as in OnButtonClaimWithAds; the two must change together.
    if (Engine::Label* ads = m_AdsScore.Get())
        ads->SetText(std::to_string(2 * m_Score));

    // Counting from 0 to a reward of 3 shows 1, 2 and 3 with two waits, as the last step returns
    // before waiting.
    for (;;) {
        ++m_DefaultScore;
        const bool finished = m_DefaultScore >= m_Score;
        if (finished) {
            // The cap keeps the shown number from passing the reward if the count begins at or
            // above it.
            m_DefaultScore = m_Score;
            OfferClaims();
        }
        if (Engine::Label* run = m_RunScore.Get())
            run->SetText(std::to_string(m_DefaultScore));
        if (finished)
            co_return;
        co_await Engine::WaitSeconds{COUNT_STEP_SECONDS};
    }
}

void CompletedController::OfferClaims()
{
    // Captures the button's handle by value, because the lambda may run after this method has
    // returned.
    auto showCaption = [claim = m_BtnClaim] {
        if (Engine::RectTransform* button = claim.Get())
            if (auto* caption = button->GetObject().GetComponentInChildren<Engine::Label>(true))
                Engine::Tween::Fade(*caption, 1, CLAIM_CAPTION_FADE_SECONDS).SetDelay(CLAIM_CAPTION_DELAY_SECONDS);
    };
    // The caption waits until the ad button has grown; without that button it starts fading in at
    // once.
    if (Engine::RectTransform* adClaim = m_BtnAdClaim.Get())
        Engine::Tween::Scale(adClaim->GetTransform(), 1, AD_CLAIM_GROW_SECONDS).OnComplete(std::move(showCaption));
    else
        showCaption();
}

void CompletedController::OnButtonClaim()
{
    OnButton(m_Score);
}

void CompletedController::OnButtonClaimWithAds()
{
    MaxManager::ShowRewardAds(
        [self = Engine::Handle<CompletedController>(this)](bool) {
            // The ad may outlast the screen, so the handle is resolved only when the callback
            // runs.
            if (CompletedController* screen = self.Get())
                screen->OnButton(2 * screen->m_Score);
        },
        "");
}

void CompletedController::OnButton(int _score)
{
    // The first claim wins. A second tap, or an ad callback arriving after a plain claim, stops
    // here, so the reward is not paid twice.
    if (m_Claimed)
        return;
    m_Claimed = true;
    const int score = _score;
    // The flight begins after the fade; without a caption there is nothing to wait for.
    if (Engine::Label* caption = m_RunScoreText.Get())
        Engine::Tween::Fade(*caption, 0, CAPTION_FADE_OUT_SECONDS).OnComplete([self = Engine::Handle<CompletedController>(this), score] {
            if (CompletedController* screen = self.Get())
                screen->Fly(score);
        });
    else
        Fly(score);
    HideObject(m_BtnClaim.Get());
    HideObject(m_BtnAdClaim.Get());
}

void CompletedController::Fly(int score)
{
    HideObject(m_LabelWhite.Get());
    // The screen's own counter, which is in view; a counter of a screen below may be covered.
    DisplayScore* counter = GetObject().GetComponentInChildren<DisplayScore>();
    if (!counter)
        counter = DisplayScore::instance();
    Engine::RectTransform* icon = m_Icon.Get();
    Engine::RectTransform* target = counter ? counter->Icon() : nullptr;
    if (!counter) {
        // The reward is the player's whatever the layout: without a counter it goes straight into the record.
        Engine::Log::Error("the completed screen has no money counter; the reward is stored without its count");
        User::data().money = DisplayScore::AddMoney(User::data().money, score);
        // Saved before the library scene is loaded, so the new total is already stored when the
        // screen changes.
        User::Save();
        Orvel::View::Manager::Load(DisplayScore::LIBRARY_SCENE_NAME);
        return;
    }
    // With no icon to fly or no target to reach, the counter is credited immediately.
    if (!icon || !target) {
        counter->IncreateScore(score);
        return;
    }
    // As a child of the target, the icon reaches it by moving to local position 0, 0, 0.
    icon->GetObject().SetParent(&target->GetObject(), true);
    const Engine::Rect targetRect = target->GetRect();
    Engine::Tween::Size(*icon, {targetRect.width, targetRect.height}, FLIGHT_SECONDS);
    // Only the move carries the completion callback, not the size tween, so the score is added
    // once. The counter is credited even if the coin is already gone.
    Engine::Tween::MoveLocal(icon->GetTransform(), {0, 0, 0}, FLIGHT_SECONDS)
        .OnComplete([coin = Engine::Handle<Engine::Object>(&icon->GetObject()), display = Engine::Handle<DisplayScore>(counter), score] {
            if (Engine::Object* flown = coin.Get())
                flown->Destroy();
            if (DisplayScore* live = display.Get())
                live->IncreateScore(score);
        });
}
