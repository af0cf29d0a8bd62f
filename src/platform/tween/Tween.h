#pragma once
/// Starting tweens: animate a value of an object over a duration of game time,
/// from where it is when the tween starts (after its delay) to the given end,
/// with the default ease OutQuad. Every call returns a TweenHandle for the
/// options, e.g.
///
///   Tween::Move(transform, {0, 1, 0}, 0.3f).SetDelay(0.3f).SetLoops(-1).OnComplete([] { ... });
///
/// A tween holds its target by Handle and ends silently, without its
/// callback, once the target is destroyed. Shortcuts for sprites and widgets
/// are in SpriteTweens.h and UiTweens.h.

#include <type_traits>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/tween/ActionTween.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {

class Camera;
class Object;
class Transform;

namespace Tween {

/// Starts a tween in the current runtime's tween manager.
TweenHandle Start(std::shared_ptr<TweenNode> node);

/// The generic core: animates the value that get reads from target and set
/// writes, to `to`. Target is an Object or a Component (anything a Handle can
/// hold); the value is a float, Vec2, Vec3 or Color.
template <class Target, class Get, class Set>
TweenHandle To(Target& target, Get get, Set set, std::decay_t<std::invoke_result_t<Get&, Target&>> to, float durationSeconds)
{
    using Value = std::decay_t<std::invoke_result_t<Get&, Target&>>;
    return Start(std::make_shared<PropertyTween<Target, Value>>(target, std::move(get), std::move(set), to, durationSeconds));
}

/// World position.
TweenHandle Move(Transform& transform, Vec3 to, float durationSeconds);
/// One axis of the world position.
TweenHandle MoveX(Transform& transform, float to, float durationSeconds);
TweenHandle MoveY(Transform& transform, float to, float durationSeconds);
TweenHandle MoveZ(Transform& transform, float to, float durationSeconds);
/// Position relative to the parent.
TweenHandle MoveLocal(Transform& transform, Vec3 to, float durationSeconds);
/// Local scale, the same on all three axes.
TweenHandle Scale(Transform& transform, float to, float durationSeconds);
/// Local euler angles in degrees, turned through the difference as given
/// (from 350 to 10 turns back by 340).
TweenHandle Rotate(Transform& transform, Vec3 toDegrees, float durationSeconds);
/// Shakes the local scale in x and y and puts it back exactly at the end.
TweenHandle ShakeScale(Transform& transform, float durationSeconds, const ShakeOptions& options = {});
/// A camera's orthographic size.
TweenHandle OrthoSize(Camera& camera, float to, float durationSeconds);

/// Stops every running tween and sequence of the current runtime where it
/// is, without completing them or calling their callbacks.
void KillAll();

} // namespace Tween

} // namespace Engine
