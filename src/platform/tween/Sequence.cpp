/*
 * Builds sequences by moving tweens from the runtime's tween manager into a SequenceNode. Append
 * and Join first ask Building whether the node may still grow, then Take fetches the tween and the
 * node places it. A refused call leaves the sequence as it was, and chaining goes on either way.
 */
#include "platform/tween/Sequence.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/tween/SequenceNode.h"
#include "platform/tween/TweenManager.h"

namespace Engine {

Sequence Sequence::Create()
{
    auto node = std::make_shared<SequenceNode>();
    TweenHandle handle = Runtime::Current().Service<TweenManager>().Add(node);
    return Sequence(std::move(handle), node);
}

std::shared_ptr<SequenceNode> Sequence::Building() const
{
    std::shared_ptr<SequenceNode> node = m_Node.lock();
    // A parent counts a nested node's length once, when placing it, so later growth would not
    // reach the parent's timeline.
    if (!node || node->m_Stepped || node->m_Nested || node->m_Killed) {
        Log::Error("Tween: a sequence takes tweens only before it starts and while it stands alone");
        return nullptr;
    }
    return node;
}

std::shared_ptr<TweenNode> Sequence::Take(const SequenceNode& node, const TweenHandle& tween)
{
    // A node holding itself as an entry would own itself and never be freed.
    if (tween.Node().get() == &node) {
        Log::Error("Tween: a sequence cannot contain itself");
        return nullptr;
    }
    return Runtime::Current().Service<TweenManager>().TakeForSequence(tween);
}

Sequence Sequence::Append(const TweenHandle& tween) const
{
    // The node is checked before the tween is taken, so a sequence that cannot grow leaves the
    // tween with the manager.
    if (auto node = Building())
        if (auto taken = Take(*node, tween))
            node->Append(std::move(taken));
    return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) const
{
    if (auto node = Building())
        if (auto taken = Take(*node, tween))
            node->Join(std::move(taken));
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const
{
    if (auto node = Building())
        node->AppendInterval(seconds);
    return *this;
}

Sequence Sequence::SetDelay(float seconds) const
{
    m_Handle.SetDelay(seconds);
    return *this;
}

Sequence Sequence::SetLoops(int loops) const
{
    m_Handle.SetLoops(loops);
    return *this;
}

Sequence Sequence::OnComplete(std::function<void()> callback) const
{
    m_Handle.OnComplete(std::move(callback));
    return *this;
}

} // namespace Engine
