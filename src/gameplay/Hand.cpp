/*
 * Slides the component's rectangle towards a point with an endlessly looping tween.
 */
#include "gameplay/Hand.h"

#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"

void Hand::FadingHand(Engine::Vec3 outPos)
{
    Engine::Tween::AnchoredPosition(Engine::RectTransform::Of(GetObject()), outPos.XY(), MOVE_SECONDS).SetLoops(-1);
}
