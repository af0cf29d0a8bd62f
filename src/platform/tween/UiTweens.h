#pragma once
/// Tween shortcuts for widgets: the alpha of images, labels and canvas groups,
/// a rectangle's size and anchored position, and a scroll view's normalized
/// positions.

#include "platform/engine/Math.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class ScrollRect;

namespace Tween {

/// The alpha of a graphic's colour (an Image or a Label); red, green and blue stay.
TweenHandle Fade(Graphic& graphic, float toAlpha, float durationSeconds);
/// The alpha of a canvas group (kept inside 0..1 by the group).
TweenHandle Fade(CanvasGroup& group, float toAlpha, float durationSeconds);
/// A rectangle's size delta (its size when both anchors are at one point).
TweenHandle Size(RectTransform& rect, Vec2 to, float durationSeconds);
/// A rectangle's anchored position.
TweenHandle AnchoredPosition(RectTransform& rect, Vec2 to, float durationSeconds);
/// A scroll view's horizontal normalized position (0 left, 1 right).
TweenHandle ScrollHorizontal(ScrollRect& scroll, float to, float durationSeconds);
/// A scroll view's vertical normalized position (0 bottom, 1 top).
TweenHandle ScrollVertical(ScrollRect& scroll, float to, float durationSeconds);

} // namespace Tween

} // namespace Engine
