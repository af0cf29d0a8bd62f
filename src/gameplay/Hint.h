#pragma once
/// The hint button of the game screen. It counts the hand hints the player
/// may take for free on this visit and shows the count, or "Ad" when none is
/// left; a press then asks for a rewarded advert, whose reward adds one hint.
/// The count is not saved: every visit starts again from its rule.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Texture.h"

namespace Engine {
class Image;
class Label;
} // namespace Engine

class GameController;

class Hint : public Engine::Component {
public:
    /// Players whose current level is at most this get one free hint per visit.
    static constexpr int FREE_HINT_LAST_LEVEL = 3;
    /// The label's text when no free hint is left.
    static constexpr const char* AD_TEXT = "Ad";

    /// Free hints left. Set on the button's first active frame.
    int m_Count = 0;
    /// The button's label.
    Engine::Handle<Engine::Label> m_Text;
    /// The game screen whose OnHint shows the hand.
    Engine::Handle<GameController> m_GameController;
    /// The badge behind the label, drawn with the first sprite while a free
    /// hint is left and with the second when a press costs an advert. Optional.
    Engine::Handle<Engine::Image> m_Badge;
    std::shared_ptr<Engine::Sprite> m_FreeBadgeSprite;
    std::shared_ptr<Engine::Sprite> m_AdBadgeSprite;

    /// One free hint while the player's current level is 3 or lower, else none.
    void Start() override;
    /// Shows the hand and spends a free hint (kept when the hand finds no
    /// entry to point at), or asks for a rewarded advert (placement "") when
    /// none is left.
    void OnButtonHint();

private:
    /// The label shows the count, or "Ad" at 0 or below; the badge follows.
    void SetText();
    /// The advert's reward: one more hint, shown on the label.
    void OnRewarded();
};
