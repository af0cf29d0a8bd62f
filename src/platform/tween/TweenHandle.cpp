/*
 * Each method locks the weak reference for the length of one call and touches the node only if
 * that succeeds. Setters write straight into the node's fields and return a copy of the handle, so
 * a chain keeps working on an ended tween.
 */
#include "platform/tween/TweenHandle.h"

namespace Engine {

TweenHandle TweenHandle::SetDelay(float seconds) const
{
    if (auto node = Node())
        node->m_Options.delaySeconds = seconds;
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const
{
    if (auto node = Node())
        node->m_Options.ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType loopType) const
{
    if (auto node = Node()) {
        node->m_Options.loops = loops;
        node->m_Options.loopType = loopType;
    }
    return *this;
}

TweenHandle TweenHandle::SetOptions(const TweenOptions& options) const
{
    if (auto node = Node())
        node->m_Options = options;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const
{
    if (auto node = Node())
        node->m_OnComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill() const
{
    // Only marks the root; the manager skips it and drops it in a pass. Root is null once the
    // enclosing sequence is gone.
    if (auto node = Node())
        if (TweenNode* root = node->Root())
            root->m_Killed = true;
}

bool TweenHandle::IsActive() const
{
    auto node = Node();
    return node && node->IsActive();
}

} // namespace Engine
