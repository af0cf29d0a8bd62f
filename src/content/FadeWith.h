#pragma once
/// Keeps a graphic's alpha equal to another's, every frame: a button's face
/// that fades in with its caption.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Engine {
class Graphic;
} // namespace Engine

namespace Content {

class FadeWith : public Engine::Component {
public:
    /// The graphic whose alpha is followed, and the one that follows it; either may go.
    Engine::Handle<Engine::Graphic> m_Leader;
    Engine::Handle<Engine::Graphic> m_Follower;

    /// Copies the leader's alpha to the follower.
    void Update() override;
};

} // namespace Content
