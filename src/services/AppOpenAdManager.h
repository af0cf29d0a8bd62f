#pragma once
/// The app-open advert: holds at most one advert of the app-open SDK, treats
/// it as usable for 4 hours after it was loaded, shows it on request and
/// loads the next one after each showing. A failed load is tried again after
/// the growing delay of the other adverts (LoadRetry), on the clock of the ad
/// manager, which also decides when to show (on every resume, unless an
/// advert of its own has just been shown). Every step writes a line to the
/// debug log.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/ads/AdTypes.h"

namespace Ads {
class AppOpenAd;
} // namespace Ads

class AppOpenAdManager : public std::enable_shared_from_this<AppOpenAdManager> {
public:
    /// Hours an advert stays usable after it was loaded.
    static constexpr double AD_LIFETIME_HOURS = 4;

    /// Made by Instance, one per runtime.
    AppOpenAdManager() = default;
    AppOpenAdManager(const AppOpenAdManager&) = delete;
    AppOpenAdManager& operator=(const AppOpenAdManager&) = delete;

    /// The one manager of the current runtime, made on first use.
    static AppOpenAdManager& Instance();

    /// Asks the app-open SDK for a new portrait advert for the app-open ad unit.
    void LoadAd();
    /// Who waits before a failed load is tried again: called with the delay
    /// in seconds, it is to call LoadAd then. The ad manager sets it when it
    /// is created; until then a failed load waits for the next LoadAd.
    void SetRetryScheduler(std::function<void(float delaySeconds)> schedule) { scheduleRetry = std::move(schedule); }
    /// Shows the held advert if none is on screen and it is less than 4 hours
    /// old. An advert that has grown older is dropped and a new one is loaded;
    /// nothing is shown then.
    void ShowAdIfAvailable();

private:
    /// An advert is held and is less than 4 hours old.
    bool IsAdAvailable() const;
    /// Hours from loadTime to the present UTC time.
    double HoursSinceLoad() const;

    void OnAdLoaded(std::shared_ptr<Ads::AppOpenAd> loaded, const std::optional<Ads::LoadAdError>& error);
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const Ads::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const Ads::AdValue& value);

    /// The app-open ad unit id, a build setting.
    static const char* const AD_UNIT_ID;

    /// The advert loaded and not yet shown.
    std::shared_ptr<Ads::AppOpenAd> ad;
    /// An advert of this manager is on screen.
    bool isShowingAd = false;
    /// When ad was loaded.
    std::chrono::system_clock::time_point loadTime{};
    /// Loads failed in a row.
    int retryAttempt = 0;
    std::function<void(float delaySeconds)> scheduleRetry;
};
