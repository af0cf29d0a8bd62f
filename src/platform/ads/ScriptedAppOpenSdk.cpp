/*
 * Queues the callback of each load in arrival order and lets a test answer them from the front,
 * one at a time, with an advert or with an error.
 */
#include "platform/ads/ScriptedAppOpenSdk.h"

namespace Ads {

void ScriptedAppOpenSdk::Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest&, LoadCallback callback)
{
    ++m_LoadCount;
    m_LastAdUnitId = adUnitId;
    m_LastOrientation = orientation;
    m_Pending.push_back(std::move(callback));
}

std::shared_ptr<ScriptedAppOpenAd> ScriptedAppOpenSdk::CompleteLoad()
{
    if (m_Pending.empty())
        return nullptr;
    // Taken off the queue before it runs, so a callback that asks for another load finds the queue
    // already in step.
    LoadCallback callback = std::move(m_Pending.front());
    m_Pending.pop_front();
    auto ad = std::make_shared<ScriptedAppOpenAd>();
    if (callback)
        callback(ad, std::nullopt);
    return ad;
}

bool ScriptedAppOpenSdk::FailLoad(const std::string& message)
{
    if (m_Pending.empty())
        return false;
    LoadCallback callback = std::move(m_Pending.front());
    m_Pending.pop_front();
    if (callback)
        callback(nullptr, LoadAdError{message});
    return true;
}

} // namespace Ads
