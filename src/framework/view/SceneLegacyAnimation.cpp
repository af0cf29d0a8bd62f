/*
 * Plays the show and hide clips by stepping their time by hand. PlayClip rewinds and enables a
 * clip; Update then adds scaled real time, samples the pose and, one frame after the end is
 * reached, calls ReportEnd, which tells the base class. The clock is read even while nothing
 * plays, so that a starting clip advances by one frame's time and not by the whole idle period.
 */
#include "framework/view/SceneLegacyAnimation.h"

#include "framework/view/Manager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace Orvel::View {

Engine::Animation* SceneLegacyAnimation::GetAnimation()
{
    if (!m_Animation)
        m_Animation = GetObject().GetComponent<Engine::Animation>();
    return m_Animation.Get();
}

void SceneLegacyAnimation::Awake()
{
    SceneAnimation::Awake();
    const float duration = Manager::GetSceneAnimationDuration();
    Engine::Animation* animation = GetAnimation();
    // Not a number counts as no duration: a speed of length / NaN would never reach the clip's end.
    if (!(duration > 0) || !animation)
        return;
    // A clip of 1.5 seconds with a duration of 0.5 gets speed 3, so half a second of real time
    // covers it. A name without a clip is skipped.
    for (const std::string& name : {m_ShowAnimName, m_HideAnimName})
        if (Engine::AnimationState* state = animation->GetState(name))
            state->SetSpeed(state->GetLength() / duration);
}

void SceneLegacyAnimation::HideBeforeShowing()
{
    Engine::Animation* animation = GetAnimation();
    Engine::AnimationState* state = animation ? animation->GetState(m_ShowAnimName) : nullptr;
    if (!state)
        return;
    // Other clips are stopped first, time 0 is sampled into the object, and the clip is stopped
    // again so it does not run on before the show is requested.
    animation->Stop();
    state->SetEnabled(true);
    state->SetTime(0);
    animation->Sample();
    animation->Stop(m_ShowAnimName);
}

void SceneLegacyAnimation::Show()
{
    PlayClip(m_ShowAnimName, true);
}

void SceneLegacyAnimation::Hide()
{
    PlayClip(m_HideAnimName, false);
}

void SceneLegacyAnimation::PlayClip(const std::string& name, bool show)
{
    Engine::Animation* animation = GetAnimation();
    Engine::AnimationState* state = animation ? animation->GetState(name) : nullptr;
    // The end must still be reported here, since Update reports only for a clip that was started.
    if (!state) {
        Engine::Log::ErrorFormat("Transition of {} has no clip \"{}\"; the screen changes at once", GetObject().Name(), name);
        if (show)
            OnShown();
        else
            OnHidden();
        return;
    }
    m_CurrClipName = name;
    m_AccumTime = 0;
    state->SetWeight(1);
    state->SetBlendMode(Engine::AnimationBlendMode::Blend);
    state->SetWrapMode(Engine::WrapMode::Once);
    state->SetNormalizedTime(0);
    state->SetEnabled(true);
    m_IsPlayingLegacyAnim = true;
    m_IsEndAnim = false;
}

void SceneLegacyAnimation::Update()
{
    SceneAnimation::Update();
    // The first difference spans all the time since startup, but a request waits WAIT_ANIM_FRAME
    // updates, so no clip is playing yet to receive it.
    const float now = GetRuntime().GetTime().RealtimeSinceStartup();
    m_TimeAtCurrentFrame = now;
    m_DeltaTime = m_TimeAtCurrentFrame - m_TimeAtLastFrame;
    m_TimeAtLastFrame = m_TimeAtCurrentFrame;
    if (!m_IsPlayingLegacyAnim)
        return;

    Engine::Animation* animation = GetAnimation();
    Engine::AnimationState* state = animation ? animation->GetState(m_CurrClipName) : nullptr;
    if (!state || m_IsEndAnim) {
        // The end is reported one frame after the clip reached it, so its last pose shows.
        if (state)
            state->SetEnabled(false);
        // Cleared before the report, so nothing after it touches the playback flags.
        m_IsPlayingLegacyAnim = false;
        ReportEnd(m_CurrClipName);
        return;
    }
    const float length = state->GetLength();
    m_AccumTime += m_DeltaTime * state->GetSpeed();
    // Clamping makes the last sample land exactly on the final pose instead of beyond it.
    if (m_AccumTime >= length) {
        m_AccumTime = length;
        m_IsEndAnim = true;
    }
    // A clip of length 0 goes straight to its end, which avoids dividing by zero.
    state->SetNormalizedTime(length > 0 ? m_AccumTime / length : 1);
    animation->Sample();
}

void SceneLegacyAnimation::ReportEnd(const std::string& name)
{
    if (name == m_ShowAnimName)
        OnShown();
    else if (name == m_HideAnimName)
        OnHidden();
}

} // namespace Orvel::View
