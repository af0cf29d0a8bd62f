/*
 * Maps a round's elapsed seconds to eased progress for Apply, once the target is known to exist.
 */
#include "platform/tween/ActionTween.h"

namespace Engine {

StepResult ActionTween::PlayRound(std::int64_t round, double seconds, FinishedNodes& /*finished*/)
{
    if (!TargetAlive())
        return StepResult::TargetGone;
    // A zero duration cannot be divided by, so it counts as finished.
    float time = m_DurationSeconds > 0 ? static_cast<float>(seconds / m_DurationSeconds) : 1.0f;
    // Flipping time before easing makes odd rounds retrace the same curve: 0.25 becomes 0.75.
    if (m_Options.loopType == LoopType::Yoyo && round % 2 == 1)
        time = 1 - time;
    Apply(ApplyEase(m_Options.ease, time));
    return StepResult::Running;
}

bool ActionTween::RestoreStart()
{
    if (!TargetAlive())
        return false;
    Apply(0);
    return true;
}

} // namespace Engine
