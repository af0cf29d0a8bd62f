#pragma once
/// An authored animation: a named clip of a given length whose tracks move
/// properties of an object or of objects below it along keyframe curves.
/// Clips are shared, read-only assets; the Animation component plays them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace Engine {

class Object;

/// One key of a curve: a value at a time (seconds from the clip's start).
struct Keyframe {
    float time = 0;
    float value = 0;
};

/// A value over time, straight lines between keys, held flat before the
/// first key and after the last.
struct AnimationCurve {
    /// Keys in ascending time (the clip sorts them when a track is added).
    std::vector<Keyframe> keys;

    /// The value at a time; 0 for a curve without keys.
    float Evaluate(float time) const;
};

/// What a clip does at the end of its length.
enum class WrapMode {
    /// Use the clip's own wrap mode (for a clip: Once).
    Default,
    /// Stop and go back to the start.
    Once,
    /// Start again from the beginning.
    Loop,
    /// Play backwards to the start, then forwards again.
    PingPong,
    /// Stay on the last pose and keep playing.
    ClampForever,
};

/// Properties of an object's transform that a track can move.
enum class TransformProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalRotationZ,
};

/// Applies an animated float to the object a track points at (for example a
/// canvas group's alpha).
using FloatSetter = std::function<void(Object& target, float value)>;
/// Reads that float back, so that blending with a weight below 1 can start from it.
using FloatGetter = std::function<float(const Object& target)>;

/// One animated property of one object.
struct AnimationTrack {
    /// Names of children from the animated object down, "/" between them; empty: the object itself.
    std::string path;
    AnimationCurve curve;
    /// Set for transform tracks.
    TransformProperty property = TransformProperty::LocalPositionX;
    /// Set for generic float tracks (then property is not used).
    FloatSetter setter;
    FloatGetter getter;

    /// The track drives a float through setter rather than a transform property.
    bool IsGeneric() const { return static_cast<bool>(setter); }
};

class AnimationClip {
public:
    /// A clip without tracks; a negative length reads as 0, Default wrap as Once.
    AnimationClip(std::string name, float lengthSeconds, WrapMode wrapMode = WrapMode::Once);

    /// The name an Animation files the clip under unless given another.
    const std::string& Name() const { return m_Name; }
    /// Seconds.
    float Length() const { return m_Length; }
    /// What playing does at the end of the length.
    WrapMode GetWrapMode() const { return m_WrapMode; }
    /// The tracks in the order they were added.
    const std::vector<AnimationTrack>& Tracks() const { return m_Tracks; }

    /// Adds a track on a transform property of the object at the path.
    void AddTransformTrack(std::string path, TransformProperty property, AnimationCurve curve);
    /// Adds a track on any float of the object at the path; getter may be
    /// empty (a weight below 1 then blends from 0).
    void AddFloatTrack(std::string path, AnimationCurve curve, FloatSetter setter, FloatGetter getter = {});

    /// The object a path names below root, or nullptr.
    static Object* ResolvePath(Object& root, std::string_view path);
    /// Reads and writes a transform property.
    static float ReadProperty(const Object& target, TransformProperty property);
    static void WriteProperty(Object& target, TransformProperty property, float value);

private:
    std::string m_Name;
    float m_Length;
    WrapMode m_WrapMode;
    std::vector<AnimationTrack> m_Tracks;
};

} // namespace Engine
