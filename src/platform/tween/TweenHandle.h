#pragma once
/// A weak, copyable reference to a running tween or sequence, with fluent
/// setters for its options. Safe to keep and use after the tween ended: then
/// the setters and Kill do nothing and IsActive reads false.
///
/// Options are meant to be set in the statement that makes the tween (or at
/// least before the frame's tween pass), and before it is put into a sequence.

#include <functional>
#include <memory>

#include "platform/tween/TweenNode.h"

namespace Engine {

class TweenHandle {
public:
    /// Refers to nothing: IsActive reads false.
    TweenHandle() = default;
    /// Refers to a tween the manager owns.
    explicit TweenHandle(std::weak_ptr<TweenNode> node) : m_Node(std::move(node)) {}

    /// Waits this many seconds of game time before reading the start values and playing.
    TweenHandle SetDelay(float seconds) const;
    /// The curve of each round (default OutQuad).
    TweenHandle SetEase(Ease ease) const;
    /// Number of rounds; -1 repeats without end.
    TweenHandle SetLoops(int loops, LoopType loopType = LoopType::Restart) const;
    /// Every option at once.
    TweenHandle SetOptions(const TweenOptions& options) const;
    /// Called once after the last round, unless the tween is killed or its
    /// target is gone first. Replaces an earlier callback.
    TweenHandle OnComplete(std::function<void()> callback) const;

    /// Stops the tween where it is, without its callback. For a tween inside a
    /// sequence this stops the whole sequence.
    void Kill() const;
    /// The tween (or the sequence holding it) is still playing or waiting out its delay.
    bool IsActive() const;

    /// The tween itself, or nullptr once it is gone.
    std::shared_ptr<TweenNode> Node() const { return m_Node.lock(); }

private:
    std::weak_ptr<TweenNode> m_Node;
};

} // namespace Engine
