/*
 * Animates a panel by moving one pair of numbers, which Apply writes as alpha, scale or anchored
 * position according to m_AnimationType. ShowValues supplies the hidden and shown pairs; Show runs
 * from the first to the second and Hide runs back. Begin stores the pair and starts the Tweener,
 * ApplyProgress eases between the ends, and OnEndAnimation reports through the base class. The
 * pairs are worked out anew for every run, so they follow the current canvas size.
 */
#include "framework/view/SceneDefaultAnimation.h"

#include <utility>

#include "framework/view/Manager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Orvel::View {

void SceneDefaultAnimation::Awake()
{
    SceneAnimation::Awake();
    const float duration = Manager::GetSceneAnimationDuration();
    // Zero, negative and not-a-number durations all fail the comparison and take the default.
    m_AnimationDuration = duration > 0 ? duration : DEFAULT_DURATION_SECONDS;
    m_ShowEase = GetEasingFunction(m_ShowEaseType);
    m_HideEase = GetEasingFunction(m_HideEaseType);
}

Engine::RectTransform* SceneDefaultAnimation::OwnRect()
{
    if (!m_RectTransform)
        m_RectTransform = GetObject().GetComponent<Engine::RectTransform>();
    return m_RectTransform.Get();
}

Engine::CanvasGroup* SceneDefaultAnimation::OwnGroup()
{
    if (!m_CanvasGroup)
        m_CanvasGroup = GetObject().GetComponent<Engine::CanvasGroup>();
    return m_CanvasGroup.Get();
}

Engine::Vec2 SceneDefaultAnimation::ScreenSize()
{
    // The search starts at the parent, so a canvas on the panel itself is not considered. It stops
    // at the nearest canvas even if that has no rectangle, and the display size is then used.
    if (!m_CanvasRectTransform)
        for (Engine::Object* node = GetObject().Parent(); node; node = node->Parent())
            if (node->GetComponent<Engine::Canvas>()) {
                m_CanvasRectTransform = node->GetComponent<Engine::RectTransform>();
                break;
            }
    if (Engine::RectTransform* canvasRect = m_CanvasRectTransform.Get())
        return canvasRect->GetSizeDelta();
    const Engine::DeviceInfo& device = GetRuntime().Device();
    return {static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
}

std::pair<Engine::Vec2, Engine::Vec2> SceneDefaultAnimation::ShowValues()
{
    const Engine::Vec2 size = ScreenSize();
    const Engine::RectTransform* rect = OwnRect();
    // Sideways slides keep the panel's present height; vertical slides end at {0, 0}.
    const float y = rect ? rect->GetAnchoredPosition().y : 0;
    switch (m_AnimationType) {
    case AnimationType::None:
        break;
    case AnimationType::Fade:
    case AnimationType::Scale:
        return {{0, 0}, {1, 1}};
    // On a 1080 by 1920 canvas this starts at {0, -1920}, one full height below; SlideFromRight
    // with y at 40 goes from {1080, 40} to {0, 40}.
    case AnimationType::SlideFromBottom:
        return {{0, -size.y}, {0, 0}};
    case AnimationType::SlideFromTop:
        return {{0, size.y}, {0, 0}};
    case AnimationType::SlideFromLeft:
        return {{-size.x, y}, {0, y}};
    case AnimationType::SlideFromRight:
        return {{size.x, y}, {0, y}};
    }
    return {};
}

void SceneDefaultAnimation::HideBeforeShowing()
{
    if (m_AnimationType == AnimationType::None)
        return;
    // A scaled-away panel is flat in depth as well.
    if (m_AnimationType == AnimationType::Scale)
        GetTransform().SetLocalScale({0, 0, 0});
    else
        Apply(ShowValues().first);
}

void SceneDefaultAnimation::Show()
{
    const auto [start, end] = ShowValues();
    Begin(State::SHOW, start, end);
}

void SceneDefaultAnimation::Hide()
{
    // Swapping the ends sends the panel out by the side it came in from.
    const auto [start, end] = ShowValues();
    Begin(State::HIDE, end, start);
}

void SceneDefaultAnimation::Begin(State state, Engine::Vec2 start, Engine::Vec2 end)
{
    m_Start = start;
    m_End = end;
    // No run is started, so the end is reported directly and m_State is left as it was.
    if (m_AnimationType == AnimationType::None) {
        if (state == State::SHOW)
            OnShown();
        else
            OnHidden();
        return;
    }
    // Set before Play, because ApplyProgress picks the show or hide curve from it.
    m_State = state;
    Play();
}

void SceneDefaultAnimation::ApplyProgress(float progress)
{
    const EasingFunction ease = m_State == State::SHOW ? m_ShowEase : m_HideEase;
    // Both axes are eased separately. A linear run from {1080, 40} to {0, 40} is at {810, 40} at
    // progress 0.25.
    Apply({ease(m_Start.x, m_End.x, progress), ease(m_Start.y, m_End.y, progress)});
}

void SceneDefaultAnimation::Apply(Engine::Vec2 value)
{
    switch (m_AnimationType) {
    case AnimationType::None:
        break;
    case AnimationType::Fade:
        // Fade uses only x. Without a group nothing changes visibly, but the run still ends and is
        // reported.
        if (Engine::CanvasGroup* group = OwnGroup())
            group->SetAlpha(value.x);
        break;
    case AnimationType::Scale:
        // Depth is 1 from the first step, which undoes the flat scale set by HideBeforeShowing.
        GetTransform().SetLocalScale({value.x, value.y, 1});
        break;
    // Covers the four slides, whose values are anchored positions.
    default:
        if (Engine::RectTransform* rect = OwnRect())
            rect->SetAnchoredPosition(value);
        break;
    }
}

void SceneDefaultAnimation::OnEndAnimation()
{
    const State ended = m_State;
    // Cleared first: the report may start the next transition at once.
    m_State = State::IDLE;
    if (ended == State::HIDE)
        OnHidden();
    else if (ended == State::SHOW)
        OnShown();
}

} // namespace Orvel::View
