#pragma once
/// A frame-rate label: it smooths the frame time and shows the frames per
/// second it gives, rounded up.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Engine {
class Label;
} // namespace Engine

class FPSDisplay : public Engine::Component {
public:
    /// Share of each new frame time taken into the smoothed one.
    static constexpr float SMOOTHING = 0.1f;

    /// The label that shows the rate, set in the scene.
    Engine::Handle<Engine::Label> m_FPSText;
    /// The smoothed frame time, seconds.
    float m_DeltaTime = 0;

    /// Smooths the frame time and writes ⌈1 ÷ m_DeltaTime⌉.
    void Update() override;
};
