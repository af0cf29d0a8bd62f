/*
 * Forwards calls to the analytics SDK of the current runtime and keeps no state of its own.
 * StartAnalytics belongs before the level events, which go straight to the SDK without being
 * queued here.
 */
#include "services/AnalyticsEvents.h"

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

void AnalyticsEvents::StartAnalytics()
{
    Engine::Runtime& runtime = Engine::Runtime::Current();
    Analytics::AnalyticsSdk& sdk = Analytics::AnalyticsSdk::Of(runtime);
    if (runtime.Device().platform != IPHONE_PLATFORM) {
        sdk.Initialize();
        return;
    }
    // Whatever the answer, the SDK starts; the answer itself is not used.
    auto initialize = [] { Analytics::AnalyticsSdk::Current().Initialize(); };
    // One handler serves all four answers; it captures nothing and looks the SDK up when it runs,
    // which may be after this call has returned.
    sdk.RequestTrackingAuthorization({initialize, initialize, initialize, initialize});
}

void AnalyticsEvents::LevelStarted(const std::string& progression)
{
    Analytics::AnalyticsSdk::Current().NewProgressionEvent(Analytics::ProgressionStatus::Start, progression);
}

void AnalyticsEvents::LevelCompleted(const std::string& progression)
{
    Engine::Log::InfoFormat("progression {} {}", Analytics::ProgressionStatusName(Analytics::ProgressionStatus::Complete), progression);
    Analytics::AnalyticsSdk::Current().NewProgressionEvent(Analytics::ProgressionStatus::Complete, progression);
}
