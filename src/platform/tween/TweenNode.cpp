#include "platform/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
/// Frames of 1/60 s add up to a hair less than their sum in decimal; within
/// this much of a boundary (a delay's end, a round's end) counts as reached.
constexpr double TIME_EPSILON = 1e-6;
/// Most rounds replayed in one step; a very short endless round would
/// otherwise make one frame replay thousands of them.
constexpr std::int64_t MAX_ROUNDS_PER_STEP = 64;
} // namespace

StepResult TweenNode::Advance(double seconds, FinishedNodes& finished)
{
    if (m_Finished)
        return StepResult::Finished;
    if (!TargetAlive())
        return StepResult::TargetGone;
    m_Elapsed += std::max(seconds, 0.0);
    const double delay = std::max(0.0f, m_Options.delaySeconds);
    if (m_Elapsed + TIME_EPSILON < delay)
        return StepResult::Running;
    if (!m_Begun) {
        m_Begun = true;
        Begin();
    }

    const double time = std::max(m_Elapsed - delay, 0.0);
    const double round = RoundDuration();
    const bool endless = m_Options.loops < 0;
    const std::int64_t rounds = std::max(m_Options.loops, 1);
    std::int64_t targetRound = 0;
    double roundTime = round;
    bool done = false;
    if (!endless && time + TIME_EPSILON >= round * static_cast<double>(rounds)) {
        targetRound = rounds - 1;
        done = true;
    } else if (round > 0) {
        // A boundary reached exactly shows the end of the round just played;
        // the next round begins once time passes it.
        targetRound = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil((time - TIME_EPSILON) / round)) - 1);
        roundTime = std::clamp(time - static_cast<double>(targetRound) * round, 0.0, round);
    }

    // Rounds passed over within this step are played to their end first, so a
    // sequence's nested tweens finish (and report) once per round.
    m_Round = std::max(m_Round, targetRound - MAX_ROUNDS_PER_STEP);
    while (m_Round < targetRound) {
        if (PlayRound(m_Round, round, finished) == StepResult::TargetGone)
            return StepResult::TargetGone;
        ++m_Round;
        if (!BeginNextRound())
            return StepResult::TargetGone;
    }
    if (PlayRound(m_Round, roundTime, finished) == StepResult::TargetGone)
        return StepResult::TargetGone;
    if (!done)
        return StepResult::Running;
    m_Finished = true;
    if (m_OnComplete)
        finished.push_back(shared_from_this());
    return StepResult::Finished;
}

bool TweenNode::Rewind()
{
    m_Elapsed = 0;
    m_Round = 0;
    m_Finished = false;
    if (!m_Begun)
        return TargetAlive();
    return RestoreStart();
}

double TweenNode::TotalDuration() const
{
    if (m_Options.loops < 0)
        return std::numeric_limits<double>::infinity();
    return std::max(0.0f, m_Options.delaySeconds) + RoundDuration() * std::max(m_Options.loops, 1);
}

TweenNode* TweenNode::Root()
{
    TweenNode* node = this;
    while (node->m_Nested) {
        std::shared_ptr<TweenNode> parent = node->m_Parent.lock();
        if (!parent)
            return nullptr;
        // Nothing is released during this walk, so the raw pointer stays valid.
        node = parent.get();
    }
    return node;
}

bool TweenNode::IsActive()
{
    const TweenNode* root = Root();
    return root && !root->m_Killed && !root->m_Ended && root->TargetAlive();
}

} // namespace Engine
