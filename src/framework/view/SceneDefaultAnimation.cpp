#include "framework/view/SceneDefaultAnimation.h"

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

void SceneDefaultAnimation::HideBeforeShowing()
{
    const Engine::Vec2 size = ScreenSize();
    Engine::RectTransform* rect = OwnRect();
    switch (m_AnimationType) {
    case AnimationType::None:
        break;
    case AnimationType::Fade:
        if (Engine::CanvasGroup* group = OwnGroup())
            group->SetAlpha(0);
        break;
    case AnimationType::Scale:
        GetTransform().SetLocalScale({0, 0, 0});
        break;
    case AnimationType::SlideFromBottom:
        if (rect)
            rect->SetAnchoredPosition({0, -size.y});
        break;
    case AnimationType::SlideFromTop:
        if (rect)
            rect->SetAnchoredPosition({0, size.y});
        break;
    case AnimationType::SlideFromLeft:
        if (rect)
            rect->SetAnchoredPosition({-size.x, rect->GetAnchoredPosition().y});
        break;
    case AnimationType::SlideFromRight:
        if (rect)
            rect->SetAnchoredPosition({size.x, rect->GetAnchoredPosition().y});
        break;
    }
}

void SceneDefaultAnimation::Show()
{
    const Engine::Vec2 size = ScreenSize();
    const Engine::RectTransform* rect = OwnRect();
    const float y = rect ? rect->GetAnchoredPosition().y : 0;
    switch (m_AnimationType) {
    case AnimationType::None:
        Begin(State::SHOW, {}, {});
        break;
    case AnimationType::Fade:
    case AnimationType::Scale:
        Begin(State::SHOW, {0, 0}, {1, 1});
        break;
    case AnimationType::SlideFromBottom:
        Begin(State::SHOW, {0, -size.y}, {0, 0});
        break;
    case AnimationType::SlideFromTop:
        Begin(State::SHOW, {0, size.y}, {0, 0});
        break;
    case AnimationType::SlideFromLeft:
        Begin(State::SHOW, {-size.x, y}, {0, y});
        break;
    case AnimationType::SlideFromRight:
        Begin(State::SHOW, {size.x, y}, {0, y});
        break;
    }
}

void SceneDefaultAnimation::Hide()
{
    const Engine::Vec2 size = ScreenSize();
    const Engine::RectTransform* rect = OwnRect();
    const float y = rect ? rect->GetAnchoredPosition().y : 0;
    switch (m_AnimationType) {
    case AnimationType::None:
        Begin(State::HIDE, {}, {});
        break;
    case AnimationType::Fade:
    case AnimationType::Scale:
        Begin(State::HIDE, {1, 1}, {0, 0});
        break;
    case AnimationType::SlideFromBottom:
        Begin(State::HIDE, {0, 0}, {0, -size.y});
        break;
    case AnimationType::SlideFromTop:
        Begin(State::HIDE, {0, 0}, {0, size.y});
        break;
    case AnimationType::SlideFromLeft:
        Begin(State::HIDE, {0, y}, {-size.x, y});
        break;
    case AnimationType::SlideFromRight:
        Begin(State::HIDE, {0, y}, {size.x, y});
        break;
    }
}

void SceneDefaultAnimation::Begin(State state, Engine::Vec2 start, Engine::Vec2 end)
{
    m_Start = start;
    m_End = end;
    if (m_AnimationType == AnimationType::None) {
        if (state == State::SHOW)
            OnShown();
        else
            OnHidden();
        return;
    }
    m_State = state;
    Play();
}

void SceneDefaultAnimation::ApplyProgress(float progress)
{
    const EasingFunction ease = m_State == State::SHOW ? m_ShowEase : m_HideEase;
    const Engine::Vec2 value{ease(m_Start.x, m_End.x, progress), ease(m_Start.y, m_End.y, progress)};
    switch (m_AnimationType) {
    case AnimationType::None:
        break;
    case AnimationType::Fade:
        if (Engine::CanvasGroup* group = OwnGroup())
            group->SetAlpha(value.x);
        break;
    case AnimationType::Scale:
        GetTransform().SetLocalScale({value.x, value.y, 1});
        break;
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
