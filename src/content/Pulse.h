#pragma once
/// A gentle, endless pulse of an object's scale (the current level's Play
/// badge): it grows to m_Scale and back, again and again, from its first frame.

#include "platform/engine/Component.h"

namespace Content {

class Pulse : public Engine::Component {
public:
    /// The largest scale of the pulse, and the time from 1 to it.
    float m_Scale = 1.06f;
    float m_Seconds = 0.6f;

    /// Starts the pulse (it ends with the object).
    void Start() override;
};

} // namespace Content
