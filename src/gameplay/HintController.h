#pragma once
/// One part of a level's picture. While it is the part being played its faint
/// outline fades in, so that the player sees where the next pieces go; the
/// board reveals the parts in order and uses each part's subtree (its own
/// object, then its places) as the current part.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"

class HintController : public Engine::Component {
public:
    /// Wait before the outline starts to fade in, and the fades' length.
    static constexpr float FADE_IN_DELAY_SECONDS = 2.5f;
    static constexpr float FADE_SECONDS = 2.5f;

    /// The outline picture: the sprite renderer on the part object. Found at creation.
    Engine::Handle<Engine::SpriteRenderer> m_Sprite;

    /// Takes the part's subtree and outline, and makes the outline invisible
    /// (white at alpha 0). Places must be active by then: the subtree is
    /// taken once.
    void Awake() override;

    /// Fades the outline in: after 2.5 s, to alpha 1 over 2.5 s.
    void OnHint();
    /// Fades the outline out over 2.5 s.
    void OffHint();

    /// The part's object first, then every active object below it, depth
    /// first in hierarchy order; elements 1 onward are the part's places.
    const std::vector<Engine::Handle<Engine::Object>>& ChildsTransform() const { return m_ChildsTransform; }
    void SetChildsTransform(std::vector<Engine::Handle<Engine::Object>> childs) { m_ChildsTransform = std::move(childs); }

private:
    std::vector<Engine::Handle<Engine::Object>> m_ChildsTransform;
};
