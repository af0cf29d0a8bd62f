#pragma once
/// The timeline of one tween or sequence: a delay, one or more rounds of a
/// fixed length, and the end. The manager advances it by the frame's game
/// time; the state is worked out from the whole time elapsed, so a round that
/// ends mid-frame hands its leftover to the next one and repeats never drift.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Ease.h"

namespace Engine {

/// How a repeated tween begins each new round.
enum class LoopType {
    /// Jumps back to the start value and plays forward again.
    Restart,
    /// Plays backwards on every second round.
    Yoyo,
};

/// Timing of a tween or sequence; every field has a usable default.
struct TweenOptions {
    /// Game seconds between the first step and the start; the start values are read after it.
    float delaySeconds = 0;
    /// Curve of each round (sequences play their timeline linearly and ignore it).
    Ease ease = Ease::OutQuad;
    /// Rounds to play; -1 repeats without end, 0 counts as 1.
    int loops = 1;
    /// How rounds after the first begin (sequences always restart).
    LoopType loopType = LoopType::Restart;
};

/// What a step did to a node.
enum class StepResult {
    /// Still playing (or waiting out its delay).
    Running,
    /// Reached the end of its last round during this or an earlier step.
    Finished,
    /// The object it animates is gone; it ends without completing.
    TargetGone,
};

class TweenNode;
/// Nodes that finished during a pass and have a completion callback, in order.
using FinishedNodes = std::vector<std::shared_ptr<TweenNode>>;

/// Base of tweens and sequences. Roots are owned by the tween manager, nested
/// nodes by their sequence; handles hold weak references.
class TweenNode : public std::enable_shared_from_this<TweenNode> {
public:
    virtual ~TweenNode() = default;
    TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    /// Advances by seconds of game time. A node that finishes and has a
    /// completion callback is appended to finished (nested ones as they finish).
    StepResult Advance(double seconds, FinishedNodes& finished);
    /// Back to before its delay with its values at their start (an enclosing
    /// sequence beginning a new round). False when its target is gone.
    bool Rewind();

    /// Length of one round in seconds.
    virtual double RoundDuration() const = 0;
    /// Delay plus every round; infinity when it repeats without end.
    double TotalDuration() const;
    /// Whether what it animates still exists (always true for a sequence).
    virtual bool TargetAlive() const = 0;

    /// Seconds elapsed since its first step, delay included.
    double Elapsed() const { return m_Elapsed; }

    /// The outermost sequence holding this node (itself when not nested), or
    /// nullptr when that sequence no longer exists.
    TweenNode* Root();
    /// Still playing: its root exists, was not killed, has not ended and still has its target.
    bool IsActive();

    /// Delay, ease and rounds; set through TweenHandle before the first pass.
    TweenOptions m_Options;
    /// Called after the last round, after the pass that finished it (each
    /// round of an enclosing sequence calls it again).
    std::function<void()> m_OnComplete;
    /// The sequence holding this node; empty for a root.
    std::weak_ptr<TweenNode> m_Parent;
    /// Put into a sequence (a nested node is never a root again).
    bool m_Nested = false;
    /// Stopped by Kill or KillAll: it stays where it is and calls nothing.
    bool m_Killed = false;
    /// Finished or lost its target; the manager drops it.
    bool m_Ended = false;
    /// Went through a tween pass (it can no longer be put into a sequence).
    bool m_Stepped = false;
    /// Game time up to which the manager has advanced this root.
    double m_SteppedTo = 0;

protected:
    /// Once, when the first round begins: read the start values.
    virtual void Begin() = 0;
    /// Shows the state `seconds` into round `round` (0-based, up to RoundDuration()).
    virtual StepResult PlayRound(std::int64_t round, double seconds, FinishedNodes& finished) = 0;
    /// Between rounds: prepares the next round. False when a target is gone.
    virtual bool BeginNextRound() = 0;
    /// Puts the values back at their start. False when a target is gone.
    virtual bool RestoreStart() = 0;

private:
    double m_Elapsed = 0;
    std::int64_t m_Round = 0;
    bool m_Begun = false;
    bool m_Finished = false;
};

} // namespace Engine
