#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Engine {

TweenManager::TweenManager()
    : m_Runtime(Runtime::Current())
{
    m_HookId = m_Runtime.AddFrameHook(FramePass::Tweens, [this] { Step(); });
}

TweenManager::~TweenManager()
{
    m_Runtime.RemoveFrameHook(m_HookId);
}

TweenHandle TweenManager::Add(std::shared_ptr<TweenNode> node)
{
    node->m_SteppedTo = m_Runtime.GetTime().GameTimePrecise();
    TweenHandle handle(node);
    m_Roots.push_back(std::move(node));
    return handle;
}

std::shared_ptr<TweenNode> TweenManager::TakeForSequence(const TweenHandle& tween)
{
    std::shared_ptr<TweenNode> node = tween.Node();
    const char* problem = nullptr;
    if (!node)
        problem = "it no longer exists";
    else if (node->m_Nested)
        problem = "it is part of a sequence already";
    else if (node->m_Killed || node->m_Ended)
        problem = "it was stopped";
    else if (node->m_Stepped)
        problem = "it has started already";
    if (problem) {
        Log::ErrorFormat("Tween: cannot put a tween into a sequence: {}", problem);
        return nullptr;
    }
    // While roots advance their list must not shift: the pass skips and drops the taken one.
    if (!m_Advancing)
        std::erase(m_Roots, node);
    return node;
}

void TweenManager::KillAll()
{
    ++m_KillCount;
    for (const auto& node : m_Roots)
        node->m_Killed = true;
    if (!m_Advancing)
        m_Roots.clear();
}

int TweenManager::RunningCount() const
{
    return static_cast<int>(
        std::count_if(m_Roots.begin(), m_Roots.end(), [](const auto& node) { return !node->m_Killed && !node->m_Ended && !node->m_Nested; }));
}

void TweenManager::Step()
{
    const double now = m_Runtime.GetTime().GameTimePrecise();
    FinishedNodes finished;
    m_Advancing = true;
    // Roots added while advancing (by a target's setter) wait for the next pass.
    const size_t count = m_Roots.size();
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<TweenNode> node = m_Roots[i];
        if (node->m_Killed || node->m_Nested)
            continue;
        const double seconds = now - node->m_SteppedTo;
        node->m_SteppedTo = now;
        node->m_Stepped = true;
        if (node->Advance(seconds, finished) != StepResult::Running)
            node->m_Ended = true;
    }
    m_Advancing = false;

    // Dropped roots stay alive until the callbacks are done: a nested tween's
    // callback checks its sequence.
    std::vector<std::shared_ptr<TweenNode>> dropped;
    std::erase_if(m_Roots, [&dropped](const std::shared_ptr<TweenNode>& node) {
        if (node->m_Nested)
            return true;
        if (!node->m_Killed && !node->m_Ended)
            return false;
        dropped.push_back(node);
        return true;
    });

    const int killCount = m_KillCount;
    for (const std::shared_ptr<TweenNode>& node : finished) {
        if (m_KillCount != killCount)
            break;
        const TweenNode* root = node->Root();
        if (!root || root->m_Killed || !node->TargetAlive())
            continue;
        // A copy: the callback may give its own tween a new callback.
        const std::function<void()> callback = node->m_OnComplete;
        callback();
    }
}

} // namespace Engine
