#pragma once
/// Runs every tween of a runtime. Made on first use as a service
/// (runtime.Service<TweenManager>()), it steps its tweens in the runtime's
/// FramePass::Tweens pass by the frame's game time, and removes that hook
/// when the runtime lets it go.
///
/// A pass: every tween made before it advances (a tween made during a frame
/// starts that frame and moves from the next); tweens that finished, were
/// killed or lost their target are dropped; then completion callbacks fire.
/// A callback may start or kill tweens and destroy objects: tweens it starts
/// wait for the next pass, and callbacks of tweens killed (or whose target
/// went) before their turn are skipped.

#include <memory>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenNode.h"

namespace Engine {

class Runtime;

class TweenManager {
public:
    /// Hooks into the current runtime's tween pass.
    TweenManager();
    /// Leaves the tween pass; tweens still running go with it, uncompleted.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Starts a tween or sequence: it reads its start after its delay.
    TweenHandle Add(std::shared_ptr<TweenNode> node);
    /// Hands a tween over to a sequence being built. Only a tween that has
    /// not been through a pass yet can be nested; otherwise a log line
    /// explains and nullptr comes back.
    std::shared_ptr<TweenNode> TakeForSequence(const TweenHandle& tween);

    /// Stops every tween where it is: no value jumps to its end and no
    /// completion callback is called, not even those due from the last pass.
    void KillAll();
    /// Tweens and sequences started and not yet dropped (nested ones not counted).
    int RunningCount() const;

    /// Random numbers for shakes, kept apart from the runtime's so that
    /// shaking does not change the game's own random sequence.
    Random& ShakeRandom() { return m_ShakeRandom; }

private:
    void Step();

    Runtime& m_Runtime;
    int m_HookId = 0;
    std::vector<std::shared_ptr<TweenNode>> m_Roots;
    /// Set while roots advance: KillAll then only marks them.
    bool m_Advancing = false;
    /// Counts KillAll calls, so callbacks still due when one happens are skipped.
    int m_KillCount = 0;
    Random m_ShakeRandom;
};

} // namespace Engine
