/*
 * Turns calls on transforms and cameras into tween nodes and hands them to the current runtime's
 * TweenManager. Most shortcuts supply a getter and a setter to To, which builds a PropertyTween
 * and passes it to Start; ShakeScale builds its own node and adds it directly. Nothing moves
 * during the call itself, as the manager's later passes do the reading and writing.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/tween/TweenManager.h"

namespace Engine::Tween {

namespace {

/// A world-position axis as a float property of the object.
template <float Vec3::*Axis>
TweenHandle MoveAxis(Transform& transform, float to, float durationSeconds)
{
    // The object is the target, not the transform, so the tween's life follows the object and the
    // lambdas fetch the transform again on each call.
    return To(
        transform.GetObject(), [](Object& object) { return object.GetTransform().Position().*Axis; },
        [](Object& object, float value) {
            // Reading the whole position before replacing one axis lets MoveX and MoveY run on one
            // object together: if MoveY has just set y to 2, this writes the new x and keeps that
            // 2.
            Vec3 position = object.GetTransform().Position();
            position.*Axis = value;
            object.GetTransform().SetPosition(position);
        },
        to, durationSeconds);
}

} // namespace

TweenHandle Start(std::shared_ptr<TweenNode> node)
{
    // The manager is looked up as a service on each call, so the tween belongs to whichever
    // runtime is current now.
    return Runtime::Current().Service<TweenManager>().Add(std::move(node));
}

TweenHandle Move(Transform& transform, Vec3 to, float durationSeconds)
{
    return To(
        transform.GetObject(), [](Object& object) { return object.GetTransform().Position(); },
        [](Object& object, Vec3 value) { object.GetTransform().SetPosition(value); }, to, durationSeconds);
}

TweenHandle MoveX(Transform& transform, float to, float durationSeconds)
{
    return MoveAxis<&Vec3::x>(transform, to, durationSeconds);
}

TweenHandle MoveY(Transform& transform, float to, float durationSeconds)
{
    return MoveAxis<&Vec3::y>(transform, to, durationSeconds);
}

TweenHandle MoveZ(Transform& transform, float to, float durationSeconds)
{
    return MoveAxis<&Vec3::z>(transform, to, durationSeconds);
}

TweenHandle MoveLocal(Transform& transform, Vec3 to, float durationSeconds)
{
    return To(
        transform.GetObject(), [](Object& object) { return object.GetTransform().LocalPosition(); },
        [](Object& object, Vec3 value) { object.GetTransform().SetLocalPosition(value); }, to, durationSeconds);
}

TweenHandle Scale(Transform& transform, float to, float durationSeconds)
{
    // The start is read as a full vector, so an uneven scale such as (1, 2, 1) going to 3 ends at
    // (3, 3, 3), each axis covering its own distance.
    return To(
        transform.GetObject(), [](Object& object) { return object.GetTransform().LocalScale(); },
        [](Object& object, Vec3 value) { object.GetTransform().SetLocalScale(value); }, Vec3{to, to, to}, durationSeconds);
}

TweenHandle Rotate(Transform& transform, Vec3 toDegrees, float durationSeconds)
{
    return To(
        transform.GetObject(), [](Object& object) { return object.GetTransform().LocalEulerAngles(); },
        [](Object& object, Vec3 value) { object.GetTransform().SetLocalEulerAngles(value); }, toDegrees, durationSeconds);
}

TweenHandle ShakeScale(Transform& transform, float durationSeconds, const ShakeOptions& options)
{
    // The swings are drawn from the manager's shared generator right here, before any delay, while
    // the scale they are added to is read when the first round begins. The order of ShakeScale
    // calls therefore decides which numbers each shake gets.
    TweenManager& manager = Runtime::Current().Service<TweenManager>();
    return manager.Add(std::make_shared<ShakeTween>(
        transform.GetObject(), [](Object& object) { return object.GetTransform().LocalScale(); },
        [](Object& object, Vec3 value) { object.GetTransform().SetLocalScale(value); }, durationSeconds, options,
        manager.ShakeRandom()));
}

TweenHandle OrthoSize(Camera& camera, float to, float durationSeconds)
{
    return To(
        camera, [](Camera& target) { return target.m_OrthographicSize; },
        [](Camera& target, float value) { target.m_OrthographicSize = value; }, to, durationSeconds);
}

void KillAll()
{
    // With no current runtime, or no manager found in it, there is nothing to stop and the call
    // does nothing.
    if (Runtime* runtime = Runtime::CurrentOrNull())
        if (TweenManager* manager = runtime->FindService<TweenManager>())
            manager->KillAll();
}

} // namespace Engine::Tween
