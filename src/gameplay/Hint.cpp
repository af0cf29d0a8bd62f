/*
 * Keeps a count of free hints and redraws the label and badge after each change. A press either
 * spends one through the game screen or opens a rewarded advert. The advert's callback adds a hint
 * but does not show the hand, so the player presses again to use it.
 */
#include "gameplay/Hint.h"

#include <string>

#include "data/User.h"
#include "gameplay/GameController.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/MaxManager.h"

void Hint::Start()
{
    m_Count = User::data().current_normal_level <= FREE_HINT_LAST_LEVEL ? 1 : 0;
    SetText();
}

void Hint::OnButtonHint()
{
    if (m_Count >= 1) {
        // A hint that finds no entry to point at is not spent.
        GameController* game = m_GameController.Get();
        if (game && game->OnHint()) {
            --m_Count;
            SetText();
        }
        return;
    }
    // The reward may come after the screen is gone.
    Engine::Handle<Hint> self(this);
    MaxManager::ShowRewardAds([self](bool /*reward*/) { if (Hint* hint = self.Get()) hint->OnRewarded(); }, "");
}

void Hint::OnRewarded()
{
    Engine::Log::InfoFormat("sau khi thưởng m_Count++ = {}", m_Count);
    ++m_Count;
    SetText();
}

void Hint::SetText()
{
    const bool free = m_Count > 0;
    if (Engine::Label* label = m_Text.Get())
        label->SetText(free ? std::to_string(m_Count) : AD_TEXT);
    if (Engine::Image* badge = m_Badge.Get()) {
        const std::shared_ptr<Engine::Sprite>& sprite = free ? m_FreeBadgeSprite : m_AdBadgeSprite;
        // An unset sprite leaves the badge's present picture in place.
        if (sprite)
            badge->SetSprite(sprite);
    }
}
