#pragma once
/// The ad mediation SDK as the game uses it: its start, interstitial and
/// rewarded adverts (load, ready check, show, and their events), one banner,
/// and the mediation debugger. Every event reaches its handlers on the main
/// thread, never from inside the call that caused it.
///
/// Each runtime has one SDK in use (Of): the one installed, or else the
/// desktop test-advert SDK with adverts off. Install it before the services
/// that subscribe to it are made:
///
///     Ads::MediationSdk::Install(runtime, std::make_shared<Ads::ScriptedMediationSdk>());

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/engine/Math.h"

namespace Engine {
class Runtime;
} // namespace Engine

namespace Ads {

class MediationSdk {
public:
    /// The SDK has started; the configuration it passes may be ignored.
    using InitializedHandler = std::function<void(const SdkConfiguration&)>;
    /// Handlers of one advert event: the ad unit id and the SDK's record.
    using AdHandler = std::function<void(const std::string& adUnitId, const AdInfo&)>;
    using ErrorHandler = std::function<void(const std::string& adUnitId, const ErrorInfo&)>;
    using DisplayErrorHandler = std::function<void(const std::string& adUnitId, const ErrorInfo&, const AdInfo&)>;
    using RewardHandler = std::function<void(const std::string& adUnitId, const Reward&, const AdInfo&)>;

    /// The interstitial events; an empty handler is not called.
    struct InterstitialEvents {
        AdHandler loaded;
        ErrorHandler loadFailed;
        AdHandler displayed;
        AdHandler clicked;
        /// The player closed the advert.
        AdHandler hidden;
        DisplayErrorHandler displayFailed;
    };
    /// The rewarded-advert events; an empty handler is not called.
    struct RewardedEvents {
        AdHandler loaded;
        ErrorHandler loadFailed;
        AdHandler displayed;
        AdHandler clicked;
        AdHandler revenuePaid;
        /// The player closed the advert (with or without its reward).
        AdHandler hidden;
        DisplayErrorHandler displayFailed;
        /// The player earned the reward.
        RewardHandler receivedReward;
    };
    /// The banner events; an empty handler is not called.
    struct BannerEvents {
        AdHandler loaded;
        ErrorHandler loadFailed;
        AdHandler clicked;
        AdHandler revenuePaid;
        AdHandler expanded;
        AdHandler collapsed;
    };

    virtual ~MediationSdk() = default;

    /// The SDK in use in a runtime (made on first use when none was installed).
    static MediationSdk& Of(Engine::Runtime& runtime);
    /// The SDK in use in the current runtime.
    static MediationSdk& Current();
    /// Puts an SDK in use in a runtime and returns it; the runtime keeps it.
    template <class T>
    static T& Install(Engine::Runtime& runtime, std::shared_ptr<T> sdk)
    {
        T& installed = *sdk;
        InstallShared(runtime, std::move(sdk));
        return installed;
    }

    /// Adds a handler of the started event.
    void SubscribeInitialized(InitializedHandler handler) { m_Initialized.push_back(std::move(handler)); }
    /// Adds handlers of the interstitial, rewarded or banner events.
    void SubscribeInterstitialEvents(InterstitialEvents events) { m_Interstitial.push_back(std::move(events)); }
    void SubscribeRewardedEvents(RewardedEvents events) { m_Rewarded.push_back(std::move(events)); }
    void SubscribeBannerEvents(BannerEvents events) { m_Banner.push_back(std::move(events)); }

    /// The account key; must come before InitializeSdk. Never logged or shown.
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    /// Starts the SDK (no list of ad unit ids); the started event follows.
    virtual void InitializeSdk() = 0;

    /// Loads an interstitial; a loaded or a load-failed event follows.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    /// An interstitial is loaded and not yet shown.
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    /// Shows the loaded interstitial: displayed, then hidden or display failed.
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "", const std::string& customData = "") = 0;

    /// Loads a rewarded advert; a loaded or a load-failed event follows.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    /// A rewarded advert is loaded and not yet shown.
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    /// Shows the loaded rewarded advert: displayed, the reward when earned,
    /// hidden; or display failed.
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "", const std::string& customData = "") = 0;

    /// Makes and loads the banner view at a position.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    /// Colour of the area behind the banner's content.
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color) = 0;
    /// Shows or hides the banner view.
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    /// Opens the SDK's own debugging screen.
    virtual void ShowMediationDebugger() = 0;

protected:
    /// Calls one handler of every subscriber, in subscription order. The list
    /// is copied first: a handler may subscribe more.
    template <class Events, class Handler, class... Args>
    static void Fire(const std::vector<Events>& subscribers, Handler Events::*member, const Args&... args)
    {
        const std::vector<Events> copy = subscribers;
        for (const Events& events : copy)
            if (const auto& handler = events.*member)
                handler(args...);
    }

    /// Tells every subscriber that the SDK has started.
    void NotifyInitialized(const SdkConfiguration& configuration)
    {
        const std::vector<InitializedHandler> copy = m_Initialized;
        for (const auto& handler : copy)
            if (handler)
                handler(configuration);
    }

    /// The subscribers of each format's events.
    const std::vector<InterstitialEvents>& InterstitialSubscribers() const { return m_Interstitial; }
    const std::vector<RewardedEvents>& RewardedSubscribers() const { return m_Rewarded; }
    const std::vector<BannerEvents>& BannerSubscribers() const { return m_Banner; }

private:
    static void InstallShared(Engine::Runtime& runtime, std::shared_ptr<MediationSdk> sdk);

    std::vector<InitializedHandler> m_Initialized;
    std::vector<InterstitialEvents> m_Interstitial;
    std::vector<RewardedEvents> m_Rewarded;
    std::vector<BannerEvents> m_Banner;
};

} // namespace Ads
