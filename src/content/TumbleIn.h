#pragma once
/// Drops an interface object into its place from its first frame on: from
/// an offset, turned and small, to its own position, upright and whole, with
/// an overshoot (the start-up screen's pieces of the first picture).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Content {

class TumbleIn : public Engine::Component {
public:
    /// Where the object starts, from its place, and turned by how many degrees.
    Engine::Vec2 m_FromOffset{0, 240};
    float m_FromDegrees = 30;
    /// Game time before it starts, and the fall's length.
    float m_DelaySeconds = 0;
    float m_Seconds = 0.2f;

    /// Moves the object to its starting pose and starts the fall.
    void Start() override;
};

} // namespace Content
