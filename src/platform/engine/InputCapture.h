#pragma once
/// Takes the pointer (and, if asked, the keys) from everything that reads the
/// runtime's input, for as long as it is enabled on an active object. An
/// overlay puts one on the backdrop that blocks the screens below it: a
/// stacked screen's dimming shield, a full-screen advert. See Input.h for
/// what the game below sees meanwhile.

#include "platform/engine/Component.h"

namespace Engine {

class InputCapture : public Component {
public:
    /// Pointer reads below report nothing while this capture counts.
    bool m_TakesPointer = true;
    /// Key reads (the back key among them) report nothing while this capture counts.
    bool m_TakesKeys = false;

    /// Registers with the runtime's input.
    void Awake() override;
};

} // namespace Engine
