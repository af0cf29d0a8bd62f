/*
 * Plays nested tweens on one timeline: Place fixes each offset and extends the length, PlayRound
 * advances the tweens whose offset has been reached, and RestoreStart rewinds them for another
 * round.
 */
#include "platform/tween/SequenceNode.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace Engine {

void SequenceNode::Append(std::shared_ptr<TweenNode> node)
{
    Place(std::move(node), m_Length);
}

void SequenceNode::Join(std::shared_ptr<TweenNode> node)
{
    Place(std::move(node), m_LastOffset);
}

void SequenceNode::AppendInterval(float seconds)
{
    // A Join after a gap therefore starts with the gap, not with the tween before it.
    m_LastOffset = m_Length;
    m_Length += seconds > 0 ? seconds : 0.0f;
}

void SequenceNode::Place(std::shared_ptr<TweenNode> node, double offsetSeconds)
{
    if (node->m_Options.loops < 0) {
        Log::Error("Tween: a tween that repeats without end cannot be part of a sequence; it plays once");
        node->m_Options.loops = 1;
    }
    node->m_Nested = true;
    node->m_Parent = weak_from_this();
    m_LastOffset = offsetSeconds;
    // A short joined tween must not shrink the timeline: 1 s joined at offset 0 to a 2 s tween
    // leaves 2 s.
    m_Length = std::max(m_Length, offsetSeconds + node->TotalDuration());
    m_Entries.push_back({std::move(node), offsetSeconds});
}

StepResult SequenceNode::PlayRound(std::int64_t /*round*/, double seconds, FinishedNodes& finished)
{
    for (const Entry& entry : m_Entries) {
        const double local = seconds - entry.offsetSeconds;
        if (local < 0)
            continue;
        // Advance takes a step, not a position: at 3 s, an entry at offset 2 with 0.4 s elapsed is
        // advanced by 0.6 s.
        if (entry.node->Advance(local - entry.node->Elapsed(), finished) == StepResult::TargetGone)
            return StepResult::TargetGone;
    }
    return StepResult::Running;
}

bool SequenceNode::RestoreStart()
{
    // Last first, so that of two tweens of one value the earlier one's start wins.
    for (auto entry = m_Entries.rbegin(); entry != m_Entries.rend(); ++entry)
        if (!entry->node->Rewind())
            return false;
    return true;
}

} // namespace Engine
