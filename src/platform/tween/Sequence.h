#pragma once
/// Builds a sequence: tweens played one after another (or alongside, with
/// Join) and repeated as a whole. Build it in the statement that makes it:
/// tweens put into it must not have been through a tween pass yet, and
/// belong to the sequence from then on (their handles control the sequence).
///
///   Sequence::Create().Append(Tween::Move(t, a, 2)).Append(Tween::Scale(t, 0, 1)).SetLoops(-1);
///
/// A sequence ends silently when a tween it is about to play (or put back at
/// its start for a new round) has lost its target.

#include <functional>
#include <memory>

#include "platform/tween/TweenHandle.h"

namespace Engine {

class SequenceNode;

class Sequence {
public:
    /// Starts an empty sequence in the current runtime's tween manager.
    static Sequence Create();

    /// Plays the tween after everything added so far.
    Sequence Append(const TweenHandle& tween) const;
    /// Plays the tween alongside the one added last, starting with it.
    Sequence Join(const TweenHandle& tween) const;
    /// Waits seconds after everything added so far.
    Sequence AppendInterval(float seconds) const;

    /// Waits this many seconds of game time before playing.
    Sequence SetDelay(float seconds) const;
    /// Number of rounds; -1 repeats without end. Each round puts every tween
    /// of the sequence back at its start.
    Sequence SetLoops(int loops) const;
    /// Called once after the last round.
    Sequence OnComplete(std::function<void()> callback) const;

    /// Stops the sequence where it is, without callbacks.
    void Kill() const { m_Handle.Kill(); }
    /// Still playing or waiting out its delay.
    bool IsActive() const { return m_Handle.IsActive(); }
    /// The sequence as a tween (to put it into another sequence).
    operator TweenHandle() const { return m_Handle; }

private:
    Sequence(TweenHandle handle, std::weak_ptr<SequenceNode> node) : m_Handle(std::move(handle)), m_Node(std::move(node)) {}
    /// The node, if it can still take tweens (it exists and has not started); logs otherwise.
    std::shared_ptr<SequenceNode> Building() const;
    /// The tween taken from the manager for node; nullptr (and a log line) if it cannot join.
    static std::shared_ptr<TweenNode> Take(const SequenceNode& node, const TweenHandle& tween);

    TweenHandle m_Handle;
    std::weak_ptr<SequenceNode> m_Node;
};

} // namespace Engine
