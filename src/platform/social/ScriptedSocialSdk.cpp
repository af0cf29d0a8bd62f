/*
 * Queues Init callbacks until CompleteInit releases them.
 */
#include "platform/social/ScriptedSocialSdk.h"

namespace Social {

void ScriptedSocialSdk::Init(std::function<void()> onInitComplete)
{
    ++m_InitCount;
    if (m_Initialized) {
        if (onInitComplete)
            onInitComplete();
        return;
    }
    m_Waiting.push_back(std::move(onInitComplete));
}

void ScriptedSocialSdk::CompleteInit()
{
    m_Initialized = true;
    // Moving the list out first means a callback that calls CompleteInit again finds none waiting,
    // so none runs twice.
    const std::vector<std::function<void()>> waiting = std::move(m_Waiting);
    m_Waiting.clear();
    for (const auto& callback : waiting)
        if (callback)
            callback();
}

} // namespace Social
