/*
 * Takes one app-open advert at a time through load, show and reload. A load's result arrives in
 * OnAdLoaded, which either stores the advert with its load time or hands a delay to the retry
 * scheduler. ShowAdIfAvailable shows a stored advert that is still fresh, and the dismissal and
 * failure handlers drop it and start the next load. The SDK's callbacks hold weak references to
 * the manager, so they do nothing once it is gone.
 */
#include "services/AppOpenAdManager.h"

#include "platform/ads/AppOpenAdSdk.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "services/LoadRetry.h"

const char* const AppOpenAdManager::AD_UNIT_ID = PIECEWISE_APP_OPEN_MANAGER_AD_UNIT_ID;

AppOpenAdManager& AppOpenAdManager::Instance()
{
    return Engine::Runtime::Current().Service<AppOpenAdManager>();
}

void AppOpenAdManager::LoadAd()
{
    // weak_from_this gives an empty pointer unless a shared_ptr owns the manager, and the load's
    // result would then be dropped silently.
    const std::weak_ptr<AppOpenAdManager> self = weak_from_this();
    Ads::AppOpenAdSdk::Current().Load(AD_UNIT_ID, Ads::ScreenOrientation::Portrait, Ads::AdRequest{},
                                      [self](std::shared_ptr<Ads::AppOpenAd> loaded, std::optional<Ads::LoadAdError> error) {
                                          if (auto manager = self.lock())
                                              manager->OnAdLoaded(std::move(loaded), error);
                                      });
}

void AppOpenAdManager::OnAdLoaded(std::shared_ptr<Ads::AppOpenAd> loaded, const std::optional<Ads::LoadAdError>& error)
{
    if (error) {
        Engine::Log::InfoFormat("Failed to load the ad. (reason: {0})", error->message);
        // Retried, or one failure (a start offline) would end app-open adverts for the run.
        ++retryAttempt;
        if (scheduleRetry)
            scheduleRetry(LoadRetry::Delay(retryAttempt));
        return;
    }
    // One success ends the row of failures: even after waits of 64 s, the next failure waits 2 s
    // again.
    retryAttempt = 0;
    ad = std::move(loaded);
    loadTime = Engine::Runtime::Current().GetTime().UtcNow();
}

double AppOpenAdManager::HoursSinceLoad() const
{
    const auto age = Engine::Runtime::Current().GetTime().UtcNow() - loadTime;
    // Hours are kept as a fraction: an advert loaded 3 h 59 min ago counts as about 3.98 and is
    // still usable, while one at exactly 4 h is not.
    return std::chrono::duration<double, std::ratio<3600>>(age).count();
}

bool AppOpenAdManager::IsAdAvailable() const
{
    return ad && HoursSinceLoad() < AD_LIFETIME_HOURS;
}

void AppOpenAdManager::ShowAdIfAvailable()
{
    if (isShowingAd)
        return;
    // Only a held advert can have expired. With none held, the call goes on to the next test and
    // returns without starting a load.
    if (ad && !IsAdAvailable()) {
        // Kept, an expired advert would block every later one for the rest of the run.
        Engine::Log::Info("The app open ad expired; loading a new one");
        ad.reset();
        LoadAd();
        return;
    }
    if (!IsAdAvailable())
        return;
    const std::weak_ptr<AppOpenAdManager> self = weak_from_this();
    // Adapts a member function with any parameter list to an SDK event, passing the event's
    // arguments on only while the manager lives.
    auto forward = [self](auto handler) {
        return [self, handler](const auto&... args) {
            if (auto manager = self.lock())
                ((*manager).*handler)(args...);
        };
    };
    Ads::AppOpenAd::Events events;
    events.dismissed = forward(&AppOpenAdManager::HandleAdDidDismissFullScreenContent);
    events.failedToPresent = forward(&AppOpenAdManager::HandleAdFailedToPresentFullScreenContent);
    events.presented = forward(&AppOpenAdManager::HandleAdDidPresentFullScreenContent);
    events.impressionRecorded = forward(&AppOpenAdManager::HandleAdDidRecordImpression);
    events.paid = forward(&AppOpenAdManager::HandlePaidEvent);
    // Held here: a handler may drop the manager's own reference while the advert shows.
    const std::shared_ptr<Ads::AppOpenAd> shown = ad;
    shown->Subscribe(std::move(events));
    shown->Show();
}

void AppOpenAdManager::HandleAdDidPresentFullScreenContent()
{
    Engine::Log::Info("Displayed app open ad");
    isShowingAd = true;
}

void AppOpenAdManager::HandleAdDidDismissFullScreenContent()
{
    Engine::Log::Info("Closed app open ad");
    // The advert is dropped before LoadAd, so that a result delivered during that call would not
    // be wiped out afterwards.
    ad.reset();
    isShowingAd = false;
    LoadAd();
}

void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const Ads::AdError& error)
{
    Engine::Log::InfoFormat("Failed to present the ad (reason: {0})", error.message);
    ad.reset();
    // An advert that failed after it was presented is no longer on screen;
    // left set, the flag would keep every later advert away.
    isShowingAd = false;
    LoadAd();
}

void AppOpenAdManager::HandleAdDidRecordImpression()
{
    Engine::Log::Info("Recorded ad impression");
}

void AppOpenAdManager::HandlePaidEvent(const Ads::AdValue& value)
{
    Engine::Log::InfoFormat("Received paid event. (currency: {0}, value: {1}", value.currencyCode, value.value);
}
