#pragma once
/// The clip player: holds named clips with one playback state each (time,
/// speed, weight, wrap and blend mode, enabled) and applies the enabled
/// states' poses to its object and the objects below it.
///
/// Two ways to drive it. Play(name) lets the component advance that state on
/// game time and apply the pose every frame until it ends. Or the caller
/// enables a state by hand, sets its time each frame and calls Sample(); such
/// a state is not advanced by the component.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Component.h"

namespace Engine {

/// How a state's pose meets the poses of the other enabled states.
enum class AnimationBlendMode {
    /// Weighted average with the others (weights below 1 in total keep part of the present value).
    Blend,
    /// Adds its change from the clip's first pose, times its weight.
    Additive,
};

/// Playback of one clip inside an Animation; owned by it and valid as long as it is.
class AnimationState {
public:
    /// The name the clip was added under.
    const std::string& Name() const { return m_Name; }
    /// The clip played.
    const AnimationClip& Clip() const { return *m_Clip; }
    /// The clip's length in seconds.
    float GetLength() const { return m_Clip->Length(); }

    /// Seconds from the clip's start (may run past the length while looping).
    float GetTime() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    /// Time as a fraction of the length.
    float GetNormalizedTime() const;
    void SetNormalizedTime(float fraction) { m_Time = fraction * GetLength(); }
    /// Multiplies the passing of game time while the component plays the state.
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    /// Share of this state in the blended pose (Play sets it to 1).
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    /// An enabled state takes part in the pose; switching it off also ends its playing.
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    /// The state's own wrap mode; Default follows the clip's.
    WrapMode GetWrapMode() const { return m_WrapMode == WrapMode::Default ? m_Clip->GetWrapMode() : m_WrapMode; }
    void SetWrapMode(WrapMode mode) { m_WrapMode = mode; }
    /// How the pose meets the other states' poses.
    AnimationBlendMode GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(AnimationBlendMode mode) { m_BlendMode = mode; }

    /// The time inside the clip that the pose is taken at, after wrapping.
    float ClipTime() const;

private:
    friend class Animation;
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip) : m_Name(std::move(name)), m_Clip(std::move(clip)) {}

    std::string m_Name;
    std::shared_ptr<const AnimationClip> m_Clip;
    float m_Time = 0;
    float m_Speed = 1;
    float m_Weight = 1;
    bool m_Enabled = false;
    bool m_PlaysOnItsOwn = false;
    WrapMode m_WrapMode = WrapMode::Default;
    AnimationBlendMode m_BlendMode = AnimationBlendMode::Blend;
};

class Animation : public Component {
public:
    /// Adds a clip under its own name (or the name given). A clip of that name
    /// is replaced: its state starts afresh and stays at the same address.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
    /// Clips held, one state each.
    int GetClipCount() const { return static_cast<int>(m_States.size()); }

    /// The state of the clip of that name, or nullptr when there is none.
    AnimationState* GetState(std::string_view name);

    /// Plays the named clip on game time from where its state stands, and stops
    /// (and rewinds) the others. Playing a clip that already plays goes on
    /// without rewinding. Returns false when there is no clip of that name.
    bool Play(std::string_view name);
    /// Stops every state and rewinds it to the start; the pose stays as it is.
    void Stop();
    /// Stops and rewinds one state.
    void Stop(std::string_view name);
    /// Some state is enabled (playing on its own or driven by hand).
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    /// Applies the poses of the enabled states at their present times.
    void Sample();

    /// Advances states started with Play and applies the pose; a Once clip
    /// that reaches its end shows its last pose, then stops and rewinds.
    void Update() override;

private:
    /// The contributions of every enabled state to one property of one object.
    struct Channel {
        Object* target;
        const AnimationTrack* track;
        float blendSum = 0;
        float blendWeight = 0;
        float additive = 0;

        bool SameProperty(const Object* object, const AnimationTrack& other) const;
    };

    std::vector<std::unique_ptr<AnimationState>> m_States;
    /// Filled and emptied by each Sample; kept so that playing does not allocate every frame.
    std::vector<Channel> m_Channels;
};

} // namespace Engine
