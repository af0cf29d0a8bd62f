#pragma once
/// Makes the button on its object play the tap effect: on each click, the live
/// audio manager (if any) plays its m_ButtonTapSfx as a one-shot.

#include "platform/engine/Component.h"

class ButtonAudio : public Engine::Component {
public:
    /// Adds the click listener to the Engine::Button on this object (logged and
    /// skipped when there is none). The listener does nothing once this
    /// component is destroyed.
    void Awake() override;
};
