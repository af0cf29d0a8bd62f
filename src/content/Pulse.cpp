/*
 * Leaves the pulse to one tween: -1 repeats it endlessly, and Yoyo reverses every second pass.
 */
#include "content/Pulse.h"

#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace Content {

void Pulse::Start()
{
    Engine::Tween::Scale(GetTransform(), m_Scale, m_Seconds).SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo);
}

} // namespace Content
