#pragma once
/// Easing curves for tweens: each maps a normalized time 0..1 to a progress
/// that starts at exactly 0 and ends at exactly 1 (Back and Elastic overshoot
/// in between).

namespace Engine {

/// The curve a tween follows; tweens default to OutQuad.
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// Every curve, in declaration order (for tests and tools that list them).
inline constexpr Ease ALL_EASES[] = {
    Ease::Linear,
    Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
    Ease::InQuart, Ease::OutQuart, Ease::InOutQuart,
    Ease::InQuint, Ease::OutQuint, Ease::InOutQuint,
    Ease::InSine, Ease::OutSine, Ease::InOutSine,
    Ease::InExpo, Ease::OutExpo, Ease::InOutExpo,
    Ease::InCirc, Ease::OutCirc, Ease::InOutCirc,
    Ease::InBack, Ease::OutBack, Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
    Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

/// The progress of the curve at normalized time t; t is clamped to 0..1.
float ApplyEase(Ease ease, float t);

/// The curve's name as written in code ("OutQuad").
const char* EaseName(Ease ease);

} // namespace Engine
