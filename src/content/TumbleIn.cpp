/*
 * Puts the object in its starting pose at once, then lets three tweens with the same delay and
 * length bring position, turn and scale home together.
 */
#include "content/TumbleIn.h"

#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"

namespace Content {

namespace {
constexpr float START_SCALE = 0.6f;
} // namespace

void TumbleIn::Start()
{
    auto* rect = GetObject().GetComponent<Engine::RectTransform>();
    if (!rect)
        return;
    // Read before the offset is applied, because this is where the tween must end.
    const Engine::Vec2 place = rect->GetAnchoredPosition();
    rect->SetAnchoredPosition(place + m_FromOffset);
    Engine::Transform& transform = GetTransform();
    transform.SetLocalEulerAngles({0, 0, m_FromDegrees});
    transform.SetLocalScale({START_SCALE, START_SCALE, 1});
    // OutBack overshoots in position and scale; OutQuad turns without overshoot.
    Engine::Tween::AnchoredPosition(*rect, place, m_Seconds).SetDelay(m_DelaySeconds).SetEase(Engine::Ease::OutBack);
    Engine::Tween::Rotate(transform, {0, 0, 0}, m_Seconds).SetDelay(m_DelaySeconds).SetEase(Engine::Ease::OutQuad);
    Engine::Tween::Scale(transform, 1, m_Seconds).SetDelay(m_DelaySeconds).SetEase(Engine::Ease::OutBack);
}

} // namespace Content
