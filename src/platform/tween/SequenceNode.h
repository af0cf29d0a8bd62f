#pragma once
/// The timeline of a sequence: nested tweens placed at offsets, played as one
/// round and repeated as a whole. Each new round puts every nested tween back
/// at its start before playing again.

#include <memory>
#include <vector>

#include "platform/tween/TweenNode.h"

namespace Engine {

/// Owns its nested tweens; they read their start when their turn first comes.
class SequenceNode final : public TweenNode {
public:
    /// Places a tween after everything placed so far. Owns it from now on.
    void Append(std::shared_ptr<TweenNode> node);
    /// Places a tween at the start of the one placed last, to run alongside it.
    void Join(std::shared_ptr<TweenNode> node);
    /// Leaves a gap of seconds after everything placed so far (none for a
    /// negative or not-a-number length).
    void AppendInterval(float seconds);

    /// From the start of the first placed tween to the end of the last.
    double RoundDuration() const override { return m_Length; }
    /// A sequence has no target of its own; it ends when a nested tween loses one.
    bool TargetAlive() const override { return true; }

protected:
    void Begin() override {}
    StepResult PlayRound(std::int64_t round, double seconds, FinishedNodes& finished) override;
    bool BeginNextRound() override { return RestoreStart(); }
    bool RestoreStart() override;

private:
    struct Entry {
        std::shared_ptr<TweenNode> node;
        double offsetSeconds = 0;
    };
    void Place(std::shared_ptr<TweenNode> node, double offsetSeconds);

    std::vector<Entry> m_Entries;
    double m_Length = 0;
    double m_LastOffset = 0;
};

} // namespace Engine
