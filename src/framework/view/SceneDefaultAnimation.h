#pragma once
/// A screen transition that fades, scales or slides the transition's own
/// object (the screen's panel) over the Manager's animation duration of real
/// time, along its show and hide curves.

#include <utility>

#include "framework/view/SceneAnimation.h"
#include "platform/engine/Math.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace Orvel::View {

class SceneDefaultAnimation : public SceneAnimation {
public:
    /// Which transition is running.
    enum class State : int { IDLE = 0, SHOW = 1, HIDE = 2 };
    /// The kind of motion.
    enum class AnimationType : int {
        None = 0,
        Fade = 1,
        Scale = 2,
        SlideFromBottom = 3,
        SlideFromTop = 4,
        SlideFromLeft = 5,
        SlideFromRight = 6,
    };

    /// Duration used when the Manager's animation duration is not above 0.
    static constexpr float DEFAULT_DURATION_SECONDS = 0.283f;

    /// Fixes the duration from the Manager's animation duration and resolves the curves.
    void Awake() override;

    /// Which run is in progress; IDLE between runs.
    State GetState() const { return m_State; }
    /// Value at progress 0 of the last run begun.
    Engine::Vec2 GetStartValue() const { return m_Start; }
    /// Value at progress 1 of the last run begun.
    Engine::Vec2 GetEndValue() const { return m_End; }

    /// Kind of transition; the scene may choose another.
    AnimationType m_AnimationType = AnimationType::SlideFromRight;
    /// Curve of the show.
    EaseType m_ShowEaseType = EaseType::easeInOutExpo;
    /// Curve of the hide.
    EaseType m_HideEaseType = EaseType::easeInOutExpo;

protected:
    void HideBeforeShowing() override;
    void Show() override;
    void Hide() override;
    void ApplyProgress(float progress) override;
    void OnEndAnimation() override;

private:
    /// Values at the start and the end of the show; the hide runs from end to start.
    std::pair<Engine::Vec2, Engine::Vec2> ShowValues();
    /// Sets the values of a run and starts it; None reports its end at once.
    void Begin(State state, Engine::Vec2 start, Engine::Vec2 end);
    /// Puts the moved value (group alpha, scale or anchored position) on the panel.
    void Apply(Engine::Vec2 value);
    /// Width and height of the nearest canvas above, or of the display.
    Engine::Vec2 ScreenSize();
    Engine::RectTransform* OwnRect();
    Engine::CanvasGroup* OwnGroup();

    Engine::Vec2 m_Start;
    Engine::Vec2 m_End;
    Engine::Handle<Engine::RectTransform> m_RectTransform;
    Engine::Handle<Engine::RectTransform> m_CanvasRectTransform;
    Engine::Handle<Engine::CanvasGroup> m_CanvasGroup;
    State m_State = State::IDLE;
    EasingFunction m_ShowEase = &Tweener::linear;
    EasingFunction m_HideEase = &Tweener::linear;
};

} // namespace Orvel::View
