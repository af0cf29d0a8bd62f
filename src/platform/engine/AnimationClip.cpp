/*
 * Evaluates keyframe curves, builds a clip's tracks, and finds and accesses the objects those
 * tracks point at. Each added curve passes through Sorted, because Evaluate does a binary search
 * that relies on ascending key times. A player would resolve a track's path from its root object,
 * evaluate the curve, then write the value through WriteProperty or the track's own setter. The
 * path and property helpers are static and keep no state.
 */
#include "platform/engine/AnimationClip.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace Engine {

float AnimationCurve::Evaluate(float time) const
{
    if (keys.empty())
        return 0;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // Both ends are handled above, so the search lands on a key with a neighbour before it. With
    // keys (0 s, 0), (1 s, 10) and (3 s, 20), time 2 finds the key at 3, steps back to the one at
    // 1 and gives 15.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& to = *next;
    const Keyframe& from = *(next - 1);
    const float span = to.time - from.time;
    return span > 0 ? Lerp(from.value, to.value, (time - from.time) / span) : to.value;
}

// The stored wrap mode is never Default, so a state that defers to its clip gets a definite mode.
AnimationClip::AnimationClip(std::string name, float lengthSeconds, WrapMode wrapMode)
    : m_Name(std::move(name))
    , m_Length(std::max(0.0f, lengthSeconds))
    , m_WrapMode(wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode)
{
}

namespace {
AnimationCurve Sorted(AnimationCurve curve)
{
    // Stability matters for keys that share a time: they keep the order given, which makes a jump.
    // At exactly that time, between the curve's ends, Evaluate starts from the last of them.
    std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return curve;
}
} // namespace

void AnimationClip::AddTransformTrack(std::string path, TransformProperty property, AnimationCurve curve)
{
    AnimationTrack track;
    track.path = std::move(path);
    track.curve = Sorted(std::move(curve));
    track.property = property;
    m_Tracks.push_back(std::move(track));
}

void AnimationClip::AddFloatTrack(std::string path, AnimationCurve curve, FloatSetter setter, FloatGetter getter)
{
    // The setter is what marks a track as generic, so it must not be empty; property just keeps
    // its default.
    AnimationTrack track;
    track.path = std::move(path);
    track.curve = Sorted(std::move(curve));
    track.setter = std::move(setter);
    track.getter = std::move(getter);
    m_Tracks.push_back(std::move(track));
}

Object* AnimationClip::ResolvePath(Object& root, std::string_view path)
{
    Object* node = &root;
    // Takes one name per turn: "Body/Arm" looks up Body, then Arm below it. An empty path returns
    // root itself, and a child that isn't found ends the loop with null.
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        node = node->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

float AnimationClip::ReadProperty(const Object& target, TransformProperty property)
{
    const Transform& transform = target.GetTransform();
    switch (property) {
    case TransformProperty::LocalPositionX: return transform.LocalPosition().x;
    case TransformProperty::LocalPositionY: return transform.LocalPosition().y;
    case TransformProperty::LocalPositionZ: return transform.LocalPosition().z;
    case TransformProperty::LocalScaleX: return transform.LocalScale().x;
    case TransformProperty::LocalScaleY: return transform.LocalScale().y;
    case TransformProperty::LocalScaleZ: return transform.LocalScale().z;
    case TransformProperty::LocalRotationZ: return transform.LocalEulerAngles().z;
    }
    return 0;
}

void AnimationClip::WriteProperty(Object& target, TransformProperty property, float value)
{
    // The transform is set by whole vectors, so all three are read, one component is changed, and
    // all three are written back whichever property was asked for.
    Transform& transform = target.GetTransform();
    Vec3 position = transform.LocalPosition();
    Vec3 scale = transform.LocalScale();
    Vec3 euler = transform.LocalEulerAngles();
    switch (property) {
    case TransformProperty::LocalPositionX: position.x = value; break;
    case TransformProperty::LocalPositionY: position.y = value; break;
    case TransformProperty::LocalPositionZ: position.z = value; break;
    case TransformProperty::LocalScaleX: scale.x = value; break;
    case TransformProperty::LocalScaleY: scale.y = value; break;
    case TransformProperty::LocalScaleZ: scale.z = value; break;
    case TransformProperty::LocalRotationZ: euler.z = value; break;
    }
    transform.SetLocalPosition(position);
    transform.SetLocalScale(scale);
    transform.SetLocalEulerAngles(euler);
}

} // namespace Engine
