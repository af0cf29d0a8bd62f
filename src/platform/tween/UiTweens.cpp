/*
 * Each shortcut makes the widget itself the tween's target and gives To a getter and a setter for
 * one of its values. The type the getter returns picks the type that is animated, float or Vec2.
 * The getter supplies the start once any delay is over, so a change made to the widget while it
 * waits is taken into account.
 */
#include "platform/tween/UiTweens.h"

#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Engine::Tween {

TweenHandle Fade(Graphic& graphic, float toAlpha, float durationSeconds)
{
    // Only alpha is animated; the rest of the colour comes from the graphic at each write, so a
    // tint changed during the fade stays.
    return To(
        graphic, [](Graphic& target) { return target.GetColor().a; },
        [](Graphic& target, float alpha) { target.SetColor(target.GetColor().WithAlpha(alpha)); }, toAlpha, durationSeconds);
}

TweenHandle Fade(CanvasGroup& group, float toAlpha, float durationSeconds)
{
    return To(
        group, [](CanvasGroup& target) { return target.GetAlpha(); },
        [](CanvasGroup& target, float alpha) { target.SetAlpha(alpha); }, toAlpha, durationSeconds);
}

TweenHandle Size(RectTransform& rect, Vec2 to, float durationSeconds)
{
    // Width and height travel in one Vec2 tween, sharing a single ease, delay and completion
    // callback.
    return To(
        rect, [](RectTransform& target) { return target.GetSizeDelta(); },
        [](RectTransform& target, Vec2 size) { target.SetSizeDelta(size); }, to, durationSeconds);
}

TweenHandle AnchoredPosition(RectTransform& rect, Vec2 to, float durationSeconds)
{
    return To(
        rect, [](RectTransform& target) { return target.GetAnchoredPosition(); },
        [](RectTransform& target, Vec2 position) { target.SetAnchoredPosition(position); }, to, durationSeconds);
}

TweenHandle ScrollHorizontal(ScrollRect& scroll, float to, float durationSeconds)
{
    return To(
        scroll, [](ScrollRect& target) { return target.GetHorizontalNormalizedPosition(); },
        [](ScrollRect& target, float value) { target.SetHorizontalNormalizedPosition(value); }, to, durationSeconds);
}

TweenHandle ScrollVertical(ScrollRect& scroll, float to, float durationSeconds)
{
    return To(
        scroll, [](ScrollRect& target) { return target.GetVerticalNormalizedPosition(); },
        [](ScrollRect& target, float value) { target.SetVerticalNormalizedPosition(value); }, to, durationSeconds);
}

} // namespace Engine::Tween
