#pragma once
/// The level-completed screen, stacked on the game screen after Next: it
/// counts a random reward of 30 to 39 up on a big label, then offers to claim
/// twice the reward through a rewarded advert and, a little later, the reward
/// itself. A claim sends the coin to the money counter (the screen's own, else
/// the registered DisplayScore::instance), which adds the money, stores the
/// record, counts up and opens the library. A visit claims once.
/// The back key closes the screen without a claim.

#include <string>

#include "framework/view/Controller.h"
#include "platform/engine/Handle.h"

namespace Engine {
class Label;
class RectTransform;
} // namespace Engine

class CompletedController : public Orvel::View::Controller {
public:
    /// The completed screen's scene.
    static constexpr const char* COMPLETED_SCENE_NAME = "Completed";
    /// The reward is drawn from MIN_REWARD up to, not including, REWARD_LIMIT.
    static constexpr int MIN_REWARD = 30;
    static constexpr int REWARD_LIMIT = 40;
    /// Game time between two steps of the reward's count-up.
    static constexpr float COUNT_STEP_SECONDS = 0.025f;
    /// The advert claim grows to full size in this long once the count is done.
    static constexpr float AD_CLAIM_GROW_SECONDS = 1;
    /// Then the plain claim's caption fades in after this delay, in this long.
    static constexpr float CLAIM_CAPTION_DELAY_SECONDS = 2;
    static constexpr float CLAIM_CAPTION_FADE_SECONDS = 0.5f;
    /// A claim fades the reward's caption out in this long, then the coin flies for FLIGHT_SECONDS.
    static constexpr float CAPTION_FADE_OUT_SECONDS = 2;
    static constexpr float FLIGHT_SECONDS = 1;

    /// The big label the reward is counted up on.
    Engine::Handle<Engine::Label> m_RunScore;
    /// Layout element the screen does not use.
    Engine::Handle<Engine::Label> m_DisplayScore;
    /// Caption of the plain claim button: "Just $34 is enough".
    Engine::Handle<Engine::Label> m_ClaimScore;
    /// The doubled reward, on the advert claim button.
    Engine::Handle<Engine::Label> m_AdsScore;
    /// The plain claim button; its first label fades in once the advert claim has grown.
    Engine::Handle<Engine::RectTransform> m_BtnClaim;
    /// The advert claim button; it grows to scale 1 when the count-up ends.
    Engine::Handle<Engine::RectTransform> m_BtnAdClaim;
    /// Layout element the screen does not use.
    Engine::Handle<Engine::RectTransform> m_BGScore;
    /// The coin that flies to the money counter on a claim.
    Engine::Handle<Engine::RectTransform> m_Icon;
    /// A label hidden when the flight starts.
    Engine::Handle<Engine::RectTransform> m_LabelWhite;
    /// The reward's caption, faded out by a claim.
    Engine::Handle<Engine::Label> m_RunScoreText;

    /// The reward offered on this visit.
    int m_Score = 0;
    /// The value the count-up shows.
    int m_DefaultScore = 0;

    /// "Completed".
    std::string SceneName() const override { return COMPLETED_SCENE_NAME; }
    /// Draws the reward, hides the dimming shield and counts the reward up.
    void Start() override;

    /// The plain claim: the reward.
    void OnButtonClaim();
    /// The advert claim: twice the reward, once the rewarded advert has paid.
    void OnButtonClaimWithAds();
    /// Claims _score: hides both buttons, fades the caption, flies the coin.
    /// Only the first claim of a visit counts; later ones do nothing.
    void OnButton(int _score);

    /// A claim has started on this visit.
    bool HasClaimed() const { return m_Claimed; }

private:
    Engine::Routine coStart();
    /// Grows the advert claim, then fades the plain claim's caption in.
    void OfferClaims();
    /// Sends the coin to the money counter, which then counts score in.
    void Fly(int score);

    bool m_Claimed = false;
};
