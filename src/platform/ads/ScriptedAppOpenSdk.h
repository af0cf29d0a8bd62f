#pragma once
/// An app-open SDK for tests: loads wait until the test completes or fails
/// them, and each advert records its showings and fires its events only when
/// the test says so.

#include <deque>
#include <memory>
#include <string>

#include "platform/ads/AppOpenAdSdk.h"

namespace Ads {

/// An app-open advert of the scripted SDK.
class ScriptedAppOpenAd final : public AppOpenAd {
public:
    /// Counts the showing; nothing else happens until the test fires an event.
    void Show() override { ++m_ShowCount; }
    /// Times Show was called.
    int ShowCount() const { return m_ShowCount; }

    /// Fire the advert's events.
    void FirePresented() { Fire(&Events::presented); }
    void FireDismissed() { Fire(&Events::dismissed); }
    void FireFailedToPresent(const std::string& message) { Fire(&Events::failedToPresent, AdError{message}); }
    void FireImpressionRecorded() { Fire(&Events::impressionRecorded); }
    void FirePaid(const AdValue& value) { Fire(&Events::paid, value); }

private:
    int m_ShowCount = 0;
};

class ScriptedAppOpenSdk final : public AppOpenAdSdk {
public:
    /// Keeps the load until CompleteLoad or FailLoad.
    void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request, LoadCallback callback) override;

    /// Loads asked for so far, and those not yet completed or failed.
    int LoadCount() const { return m_LoadCount; }
    int PendingLoadCount() const { return static_cast<int>(m_Pending.size()); }
    /// The ad unit id and the orientation of the last load.
    const std::string& LastAdUnitId() const { return m_LastAdUnitId; }
    ScreenOrientation LastOrientation() const { return m_LastOrientation; }

    /// Gives the oldest waiting load a new advert; nullptr when none waits.
    std::shared_ptr<ScriptedAppOpenAd> CompleteLoad();
    /// Fails the oldest waiting load with the message; false when none waits.
    bool FailLoad(const std::string& message);

private:
    std::deque<LoadCallback> m_Pending;
    int m_LoadCount = 0;
    std::string m_LastAdUnitId;
    ScreenOrientation m_LastOrientation = ScreenOrientation::Landscape;
};

} // namespace Ads
