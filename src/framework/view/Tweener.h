#pragma once
/// The framework's timed progress: once started, hands a progress from 0 to 1
/// over a fixed duration of real time to ApplyProgress every frame, then calls
/// OnEndAnimation. Also the catalogue of the 32 easing curves.

#include "platform/engine/Component.h"

namespace Orvel::View {

class Tweener : public Engine::Component {
public:
    /// A curve: (start, end, value) to the eased value; value is the progress, normally 0 to 1.
    using EasingFunction = float (*)(float start, float end, float value);

    /// The curves by number; any other number selects linear.
    enum class EaseType : int {
        easeInQuad = 0,
        easeOutQuad = 1,
        easeInOutQuad = 2,
        easeInCubic = 3,
        easeOutCubic = 4,
        easeInOutCubic = 5,
        easeInQuart = 6,
        easeOutQuart = 7,
        easeInOutQuart = 8,
        easeInQuint = 9,
        easeOutQuint = 10,
        easeInOutQuint = 11,
        easeInSine = 12,
        easeOutSine = 13,
        easeInOutSine = 14,
        easeInExpo = 15,
        easeOutExpo = 16,
        easeInOutExpo = 17,
        easeInCirc = 18,
        easeOutCirc = 19,
        easeInOutCirc = 20,
        linear = 21,
        spring = 22,
        easeInBounce = 23,
        easeOutBounce = 24,
        easeInOutBounce = 25,
        easeInBack = 26,
        easeOutBack = 27,
        easeInOutBack = 28,
        easeInElastic = 29,
        easeOutElastic = 30,
        easeInOutElastic = 31,
    };

    /// Starts a run from progress 0 at the present real time; restarts a running one.
    virtual void Play();
    /// The frame hook: advances the running progress.
    void Update() override;

    /// Whether a run is in progress.
    bool IsPlaying() const { return m_IsPlaying; }
    /// Length of a run in seconds.
    float GetAnimationDuration() const { return m_AnimationDuration; }
    void SetAnimationDuration(float seconds) { m_AnimationDuration = seconds; }

    /// The curve of that name; a value outside the enumeration gives linear.
    static EasingFunction GetEasingFunction(EaseType easeType);

    /// The curves; s = start, c = end - start, t = value, single precision throughout.
    static float linear(float start, float end, float value);
    static float spring(float start, float end, float value);
    static float easeInQuad(float start, float end, float value);
    static float easeOutQuad(float start, float end, float value);
    static float easeInOutQuad(float start, float end, float value);
    static float easeInCubic(float start, float end, float value);
    static float easeOutCubic(float start, float end, float value);
    static float easeInOutCubic(float start, float end, float value);
    static float easeInQuart(float start, float end, float value);
    static float easeOutQuart(float start, float end, float value);
    static float easeInOutQuart(float start, float end, float value);
    static float easeInQuint(float start, float end, float value);
    static float easeOutQuint(float start, float end, float value);
    static float easeInOutQuint(float start, float end, float value);
    static float easeInSine(float start, float end, float value);
    static float easeOutSine(float start, float end, float value);
    static float easeInOutSine(float start, float end, float value);
    static float easeInExpo(float start, float end, float value);
    static float easeOutExpo(float start, float end, float value);
    static float easeInOutExpo(float start, float end, float value);
    static float easeInCirc(float start, float end, float value);
    static float easeOutCirc(float start, float end, float value);
    static float easeInOutCirc(float start, float end, float value);
    static float easeInBounce(float start, float end, float value);
    static float easeOutBounce(float start, float end, float value);
    static float easeInOutBounce(float start, float end, float value);
    static float easeInBack(float start, float end, float value);
    static float easeOutBack(float start, float end, float value);
    static float easeInOutBack(float start, float end, float value);
    static float easeInElastic(float start, float end, float value);
    static float easeOutElastic(float start, float end, float value);
    static float easeInOutElastic(float start, float end, float value);

protected:
    /// Receives the progress of the running run, from above 0 up to exactly 1.
    virtual void ApplyProgress(float /*progress*/) {}
    /// Called once when a run reaches its end, right after progress 1.
    virtual void OnEndAnimation() {}
    /// Ends the run; with callback, OnEndAnimation is called.
    virtual void Stop(bool callback);
    /// Computes the progress from real time and applies it; ends the run at its duration.
    virtual void UpdateProgress();

    bool m_IsPlaying = false;
    float m_AnimationDuration = 0;
    float m_StartTime = 0;
};

} // namespace Orvel::View
