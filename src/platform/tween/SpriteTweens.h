#pragma once
/// Tween shortcuts for sprite renderers: the alpha of their colour and a float
/// property of their material (such as the dissolve "_FullAlphaDissolveFade").

#include <string>

#include "platform/tween/TweenHandle.h"

namespace Engine {

class SpriteRenderer;

namespace Tween {

/// The alpha of the renderer's colour (red, green and blue stay as they are).
TweenHandle Fade(SpriteRenderer& renderer, float toAlpha, float durationSeconds);
/// A float property of the renderer's material; a property never set starts from 0.
TweenHandle MaterialFloat(SpriteRenderer& renderer, std::string property, float to, float durationSeconds);

} // namespace Tween

} // namespace Engine
