/*
 * Both shortcuts pass To a getter and a setter for one float of a sprite renderer.
 */
#include "platform/tween/SpriteTweens.h"

#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace Engine::Tween {

TweenHandle Fade(SpriteRenderer& renderer, float toAlpha, float durationSeconds)
{
    // The colour is read afresh for each write, so a change made to it during the fade is not
    // overwritten with old values.
    return To(
        renderer, [](SpriteRenderer& target) { return target.GetColor().a; },
        [](SpriteRenderer& target, float alpha) { target.SetColor(target.GetColor().WithAlpha(alpha)); }, toAlpha,
        durationSeconds);
}

TweenHandle MaterialFloat(SpriteRenderer& renderer, std::string property, float to, float durationSeconds)
{
    // Each lambda keeps its own copy of the name because they run in later passes.
    return To(
        renderer, [property](SpriteRenderer& target) { return target.GetMaterial().GetFloat(property); },
        [property](SpriteRenderer& target, float value) { target.GetMaterial().SetFloat(property, value); }, to,
        durationSeconds);
}

} // namespace Engine::Tween
