/*
 * Advances animation states and blends the enabled ones into the properties their tracks' paths
 * lead to. Play picks a state, Update moves the time of states that play on their own, and Sample
 * gathers the weighted curve values into one channel per property before it writes them. A state
 * enabled without Play keeps its time in Update, which samples only when some state advanced;
 * otherwise Sample has to be called for it to show.
 */
#include "platform/engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace Engine {

float AnimationState::GetNormalizedTime() const
{
    const float length = GetLength();
    return length > 0 ? m_Time / length : 0;
}

// Enabling does not make Update advance the state, as Play does. Disabling clears that flag, so
// enabling the state later does not resume playback, but the time is kept.
void AnimationState::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    if (!enabled)
        m_PlaysOnItsOwn = false;
}

// Maps m_Time, which may run past the clip or below 0, to a time inside it without changing it.
float AnimationState::ClipTime() const
{
    const float length = GetLength();
    if (length <= 0)
        return 0;
    switch (GetWrapMode()) {
    // fmod keeps the sign, so time played backwards is lifted into range: with length 2, -0.5
    // becomes 1.5.
    case WrapMode::Loop: {
        const float wrapped = std::fmod(m_Time, length);
        return wrapped < 0 ? wrapped + length : wrapped;
    }
    // A cycle is twice the length, its second half mirrored: with length 2, time 3 gives 1.
    case WrapMode::PingPong: {
        float wrapped = std::fmod(m_Time, 2 * length);
        if (wrapped < 0)
            wrapped += 2 * length;
        return wrapped > length ? 2 * length - wrapped : wrapped;
    }
    default:
        return std::clamp(m_Time, 0.0f, length);
    }
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip)
{
    if (!clip)
        return;
    std::string name = clip->Name();
    AddClip(std::move(clip), std::move(name));
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name)
{
    if (!clip)
        return;
    // A replaced state starts afresh in place: pointers to it stay valid.
    for (auto& existing : m_States)
        if (existing->Name() == name) {
            *existing = AnimationState(std::move(name), std::move(clip));
            return;
        }
    m_States.push_back(std::unique_ptr<AnimationState>(new AnimationState(std::move(name), std::move(clip))));
}

AnimationState* Animation::GetState(std::string_view name)
{
    for (const auto& state : m_States)
        if (state->Name() == name)
            return state.get();
    return nullptr;
}

// The other enabled states are stopped and rewound, but the target goes on from its present time,
// so playing a running state again does not restart it. An unknown name changes nothing.
bool Animation::Play(std::string_view name)
{
    AnimationState* target = GetState(name);
    if (!target)
        return false;
    for (const auto& state : m_States)
        if (state.get() != target && state->m_Enabled) {
            state->SetEnabled(false);
            state->m_Time = 0;
        }
    target->m_Enabled = true;
    target->m_PlaysOnItsOwn = true;
    target->m_Weight = 1;
    return true;
}

void Animation::Stop()
{
    for (const auto& state : m_States) {
        state->SetEnabled(false);
        state->m_Time = 0;
    }
}

void Animation::Stop(std::string_view name)
{
    if (AnimationState* state = GetState(name)) {
        state->SetEnabled(false);
        state->m_Time = 0;
    }
}

bool Animation::IsPlaying() const
{
    return std::any_of(m_States.begin(), m_States.end(), [](const auto& state) { return state->m_Enabled; });
}

bool Animation::IsPlaying(std::string_view name) const
{
    return std::any_of(m_States.begin(), m_States.end(), [name](const auto& state) { return state->m_Enabled && state->Name() == name; });
}

bool Animation::Channel::SameProperty(const Object* object, const AnimationTrack& other) const
{
    if (object != target)
        return false;
    // Accessors of generic tracks are not compared, so such tracks share a channel only when they
    // are the same track object.
    if (track->IsGeneric() || other.IsGeneric())
        return track == &other;
    return track->property == other.property;
}

void Animation::Sample()
{
    // Taken out while in use: a float setter may call back into Sample.
    std::vector<Channel> channels = std::move(m_Channels);
    channels.clear();
    for (const auto& state : m_States) {
        if (!state->m_Enabled || state->m_Weight <= 0)
            continue;
        const float time = state->ClipTime();
        for (const AnimationTrack& track : state->Clip().Tracks()) {
            Object* target = AnimationClip::ResolvePath(GetObject(), track.path);
            if (!target)
                continue;
            auto channel = std::find_if(channels.begin(), channels.end(), [&](const Channel& c) { return c.SameProperty(target, track); });
            if (channel == channels.end())
                channel = channels.insert(channels.end(), Channel{target, &track});
            const float value = track.curve.Evaluate(time);
            if (state->m_BlendMode == AnimationBlendMode::Additive) {
                // Additive states contribute their change since the clip's start: a curve at 10 at
                // time 0 and 14 now adds 2 at weight 0.5.
                channel->additive += state->m_Weight * (value - track.curve.Evaluate(0));
            } else {
                channel->blendSum += state->m_Weight * value;
                channel->blendWeight += state->m_Weight;
            }
        }
    }
    for (const Channel& channel : channels) {
        const AnimationTrack& track = *channel.track;
        // A generic track without a getter counts as 0 here.
        float present = 0;
        if (!track.IsGeneric())
            present = AnimationClip::ReadProperty(*channel.target, track.property);
        else if (track.getter)
            present = track.getter(*channel.target);
        float value = present;
        if (channel.blendWeight > 0) {
            const float average = channel.blendSum / channel.blendWeight;
            // Weights totalling 1 or more are averaged: 10 and 20 at weight 1 each give 15. A
            // smaller total leaves the rest to the present value: 20 at weight 0.25 over a present
            // 0 gives 5.
            value = channel.blendWeight >= 1 ? average : Lerp(present, average, channel.blendWeight);
        }
        value += channel.additive;
        if (track.IsGeneric())
            track.setter(*channel.target, value);
        else
            AnimationClip::WriteProperty(*channel.target, track.property, value);
    }
    channels.clear();
    // Handed back empty, so that the next Sample can reuse its storage.
    m_Channels = std::move(channels);
}

void Animation::Update()
{
    const float dt = GetRuntime().GetTime().DeltaTime();
    bool advanced = false;
    std::vector<AnimationState*> ended;
    for (const auto& state : m_States) {
        if (!state->m_Enabled || !state->m_PlaysOnItsOwn)
            continue;
        advanced = true;
        state->m_Time += dt * state->m_Speed;
        // Only Once ends by itself; the other modes run until stopped.
        if (state->GetWrapMode() != WrapMode::Once)
            continue;
        const float length = state->GetLength();
        // Played backwards, a state ends at 0 instead of at its length.
        if (state->m_Speed >= 0 ? state->m_Time >= length : state->m_Time <= 0) {
            state->m_Time = std::clamp(state->m_Time, 0.0f, length);
            ended.push_back(state.get());
        }
    }
    if (!advanced)
        return;
    // Ended states are still enabled here, so their final pose is written before they are switched
    // off and rewound.
    Sample();
    for (AnimationState* state : ended) {
        state->SetEnabled(false);
        state->m_Time = 0;
    }
}

} // namespace Engine
