#pragma once
/// The game's gateway to the ad mediation SDK: it starts the SDK, keeps one
/// interstitial and one rewarded advert loaded (retrying failed loads after
/// 2, 4, 8, 16, 32, then every 64 s, the app-open advert's too), shows an
/// interstitial only 45 s or more
/// after the last one closed, hands a reward over once the SDK has reported
/// both the reward and the close, says through the popup when no rewarded
/// advert is ready, shows the banner, asks the app-open advert to show on
/// every resume unless an advert of its own was just shown, and, in debug
/// builds or when the program is told so, opens the mediation debugger on a
/// hidden gesture (three quick presses, the third held for 3 s).
///
/// Game code calls the two static requests; both work with or without a live
/// manager (without one, nothing is ever ready):
///
///     MaxManager::ShowInterstitialAds();              // after a piece is placed
///     MaxManager::ShowRewardAds([self = Engine::Handle<HintButton>(this)](bool) {
///         if (HintButton* button = self.Get())        // the screen may be gone by then
///             button->AddHint();
///     });
///
/// The class-level state lives in a service of the current runtime, so each
/// runtime starts afresh.

#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/engine/Component.h"

class MaxManager : public Engine::Component {
public:
    /// The rewarded-advert callback; `reward` is always true when it is called.
    using BoolDelegate = std::function<void(bool reward)>;
    /// The interstitial-closed callback.
    using VoidDelegate = std::function<void()>;

    /// Debug builds take the debug gesture by default; players' builds only
    /// when the program turns it on (--debug-keys), so that no player opens
    /// the debugger by accident.
#ifdef NDEBUG
    static constexpr bool DEBUG_GESTURE_BY_DEFAULT = false;
#else
    static constexpr bool DEBUG_GESTURE_BY_DEFAULT = true;
#endif
    /// Presses of the debug gesture, and how long the last one is held.
    static constexpr int DEBUG_MODE_TAP_COUNT = 3;
    static constexpr float DEBUG_MODE_HOLD_TIME = 3.0f;
    /// Most game-clock seconds between two presses of the gesture.
    static constexpr float DEBUG_MODE_TAP_GAP = 0.5f;
    /// interstitialTime at creation: the first interstitial may come 15 s into the run.
    static constexpr float INITIAL_INTERSTITIAL_TIME = -30;
    /// An app-open advert is offered on resume only more than this many
    /// seconds after the last interstitial closed.
    static constexpr float APP_OPEN_AD_GAP = 22;
    /// Name of the scheduled loads (delayed calls by name), the app-open advert's included.
    static constexpr const char* LOAD_INTERSTITIAL = "LoadInterstitial";
    static constexpr const char* LOAD_REWARDED_AD = "LoadRewardedAd";
    static constexpr const char* LOAD_APP_OPEN_AD = "LoadAppOpenAd";
    /// The not-ready popup's message.
    static constexpr const char* REWARD_NOT_READY_TEXT = "The video ads is not ready yet. Please try again later.";

    /// The pending rewarded-advert callback (empty when no request waits).
    static BoolDelegate& OnRewardedVideoCompleted();
    /// The pending interstitial-closed callback.
    static VoidDelegate& OnInterstitialClosed();
    /// The live ad manager, or nullptr.
    static MaxManager* instance();
    /// The unscaled clock when the last interstitial closed (−30 at creation).
    static float interstitialTime();
    static void SetInterstitialTime(float seconds);
    /// Real time since start-up when the last interstitial closed.
    static float& timeLastInterAd();
    /// An interstitial or rewarded advert was started and no interstitial has closed since.
    static bool showingAds();
    static void SetShowingAds(bool showing);

    /// Starts an interstitial if the rules allow and one is ready; returns
    /// whether it did. onClosed is called once: at once when nothing was
    /// started, else when the advert closes or fails to display.
    static bool ShowInterstitialAds(int level = 1, VoidDelegate onClosed = {}, bool ignoreTime = false, bool ignoreLevel = false);
    /// Starts a rewarded advert if one is ready and returns true; else opens
    /// the not-ready popup and returns false. While a rewarded advert is on
    /// screen (shown, not yet closed or failed), a request is refused at once,
    /// without the popup and leaving the pending reward as it is. The callback
    /// is called at most once, with true, after the player earned the reward;
    /// a callback given to a refused request is dropped. placement names the
    /// placement to the SDK.
    static bool ShowRewardAds(BoolDelegate onRewardedVideoCompleted, const std::string& placement = "");
    /// The debug gesture opens the mediation debugger (DEBUG_GESTURE_BY_DEFAULT until set).
    static bool DebugGestureEnabled();
    static void SetDebugGestureEnabled(bool enabled);
    /// Restarts the interstitial gap: the unscaled clock now; showingAds cleared.
    static void ResetInterstitialsTimer();
    /// Shows or hides the banner.
    static void ShowBannerAds();
    static void HideBannerAds();

    /// Creation: the first manager registers and survives scene loads; a
    /// later one destroys its own object.
    void Awake() override;
    /// First frame: starts the SDK and loads the app-open advert.
    void Start() override;
    /// Every frame: the debug gesture, when it is enabled.
    void Update() override;
    /// On resume, offers the app-open advert (see APP_OPEN_AD_GAP).
    void OnApplicationPause(bool paused) override;

    /// Set up one format each (called once the SDK has started).
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();

private:
    void Init();
    void LoadInterstitial();
    void LoadRewardedAd();
    void Reward();
    void ResetDebug();
    void CheckDebugGesture();

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const Ads::AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const Ads::ErrorInfo& errorInfo);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const Ads::ErrorInfo& errorInfo, const Ads::AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const Ads::AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Ads::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const Ads::ErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const Ads::ErrorInfo& errorInfo, const Ads::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const Ads::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Ads::Reward& reward, const Ads::AdInfo& adInfo);

    /// Interstitial loads failed in a row.
    int retryAttempt = 0;
    /// Rewarded loads failed in a row.
    int rewardRetryAttempt = 0;
    /// The SDK has reported the reward of the current rewarded advert.
    bool rewarded = false;
    /// The SDK has reported the rewarded advert closed.
    bool rewardClosed = false;
    /// The three formats have been set up.
    bool m_Inited = false;
    /// Debug gesture: how long the third press has been held; game time of
    /// the last press; presses counted.
    float m_HoldTime = 0;
    float m_TapTime = 0;
    int m_DebugCount = 0;
};
