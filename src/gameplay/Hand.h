#pragma once
/// A small mover for editor bindings: it sends its own rectangle to a point
/// again and again. The game screen's hand hint runs its own animation.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Engine {
class Image;
} // namespace Engine

class Hand : public Engine::Component {
public:
    /// Seconds of one move.
    static constexpr float MOVE_SECONDS = 2;

    /// The hand's picture; for bindings, not read by this component.
    Engine::Handle<Engine::Image> m_Image;

    /// Moves this object's rectangle from where it is to (x, y) of `outPos`
    /// over 2 s, starting over without end.
    void FadingHand(Engine::Vec3 outPos);
    /// Does nothing.
    void PauseTween() {}
};
