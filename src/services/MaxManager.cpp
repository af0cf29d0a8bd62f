/*
 * Connects the game's advert requests to the mediation SDK and brings the SDK's events back to the
 * live manager. Awake registers the delayed loads and the callbacks, Start then starts the SDK,
 * and its initialized event leads to Init, which subscribes to the interstitial and rewarded
 * events before their first loads. Static requests and event handlers meet in the per-runtime
 * state, which holds the pending callbacks, while retry counts and reward flags belong to the
 * component. A failed load schedules another through Invoke; an advert that closes or fails to
 * display is followed by a new load.
 */
#include "services/MaxManager.h"

#include "data/Const.h"
#include "framework/view/Manager.h"
#include "platform/ads/MediationSdk.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "services/AppOpenAdManager.h"
#include "services/LoadRetry.h"
#include "services/PopupData.h"

namespace {

/// Class-level state of MaxManager, one per runtime.
struct MaxManagerState {
    MaxManager::BoolDelegate onRewardedVideoCompleted;
    MaxManager::VoidDelegate onInterstitialClosed;
    Engine::Handle<MaxManager> instance;
    float interstitialTime = 0;
    float timeLastInterAd = 0;
    bool showingAds = false;
    /// A rewarded advert was shown and has neither closed nor failed to display.
    bool rewardedOnScreen = false;
    bool debugGesture = MaxManager::DEBUG_GESTURE_BY_DEFAULT;
    /// The ad unit ids; "" until a manager is created.
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
};

MaxManagerState& State()
{
    return Engine::Runtime::Current().Service<MaxManagerState>();
}

Ads::MediationSdk& Sdk()
{
    return Ads::MediationSdk::Current();
}

/// A handler that calls a member of the manager while it lives.
template <class... Args>
auto Bind(MaxManager& manager, void (MaxManager::*member)(Args...))
{
    // The parameter types are taken from the member's own signature, so one template fits every
    // event. The handle is checked at each call, which turns an event arriving after the manager's
    // destruction into a no-op.
    return [self = Engine::Handle<MaxManager>(&manager), member](Args... args) {
        if (MaxManager* live = self.Get())
            (live->*member)(args...);
    };
}

} // namespace

MaxManager::BoolDelegate& MaxManager::OnRewardedVideoCompleted()
{
    return State().onRewardedVideoCompleted;
}

MaxManager::VoidDelegate& MaxManager::OnInterstitialClosed()
{
    return State().onInterstitialClosed;
}

MaxManager* MaxManager::instance()
{
    return State().instance.Get();
}

float MaxManager::interstitialTime()
{
    return State().interstitialTime;
}

void MaxManager::SetInterstitialTime(float seconds)
{
    State().interstitialTime = seconds;
}

float& MaxManager::timeLastInterAd()
{
    return State().timeLastInterAd;
}

bool MaxManager::showingAds()
{
    return State().showingAds;
}

void MaxManager::SetShowingAds(bool showing)
{
    State().showingAds = showing;
}

bool MaxManager::DebugGestureEnabled()
{
    return State().debugGesture;
}

void MaxManager::SetDebugGestureEnabled(bool enabled)
{
    State().debugGesture = enabled;
}

void MaxManager::Awake()
{
    MaxManagerState& state = State();
    // A later manager returns before it can reset the timer, replace the retry scheduler or
    // subscribe a second time.
    if (state.instance && state.instance.Get() != this) {
        GetObject().Destroy();
        return;
    }
    state.interstitialTime = INITIAL_INTERSTITIAL_TIME;
    state.interstitialAdUnitId = Const::MAX_INTERSTITIAL_ID;
    state.rewardedAdUnitId = Const::MAX_REWARD_ID;
    state.bannerAdUnitId = Const::MAX_BANNER_ID;
    state.instance = this;
    GetRuntime().DontDestroyOnLoad(GetObject());

    // The load-failure handlers pass these names to Invoke, so the methods are registered before
    // any load is started.
    RegisterMethod(LOAD_INTERSTITIAL, [this](const std::any&) { LoadInterstitial(); });
    RegisterMethod(LOAD_REWARDED_AD, [this](const std::any&) { LoadRewardedAd(); });
    // The app-open advert has no clock of its own: its failed loads are retried from here.
    RegisterMethod(LOAD_APP_OPEN_AD, [](const std::any&) { AppOpenAdManager::Instance().LoadAd(); });
    // The app-open manager keeps this function beyond the call, so it holds a handle and not a
    // bare pointer to the component.
    AppOpenAdManager::Instance().SetRetryScheduler([self = Engine::Handle<MaxManager>(this)](float delaySeconds) {
        if (MaxManager* manager = self.Get())
            manager->Invoke(LOAD_APP_OPEN_AD, delaySeconds);
    });
    // Subscribed here, before Start calls InitializeSdk, so that the event can't come before there
    // is a listener.
    Ads::MediationSdk::Of(GetRuntime()).SubscribeInitialized([self = Engine::Handle<MaxManager>(this)](const Ads::SdkConfiguration&) {
        if (MaxManager* manager = self.Get())
            manager->Init();
    });
}

void MaxManager::Start()
{
    Ads::MediationSdk& sdk = Ads::MediationSdk::Of(GetRuntime());
    sdk.SetSdkKey(Const::MAX_SDK_KEY);
    sdk.InitializeSdk();
    // The app-open advert comes from a separate SDK and does not wait for the mediation SDK's
    // initialized event. Its retry scheduler was set in Awake, so even a failure of this first
    // load is retried.
    AppOpenAdManager::Instance().LoadAd();
}

void MaxManager::Init()
{
    // A repeated initialized event must not get past this point: handlers subscribed twice would
    // count each failure twice and schedule two loads for it.
    if (m_Inited)
        return;
    m_Inited = true;
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    ShowBannerAds();
}

void MaxManager::InitializeInterstitialAds()
{
    Ads::MediationSdk::InterstitialEvents events;
    events.loaded = Bind(*this, &MaxManager::OnInterstitialLoadedEvent);
    events.loadFailed = Bind(*this, &MaxManager::OnInterstitialLoadFailedEvent);
    events.hidden = Bind(*this, &MaxManager::OnInterstitialHiddenEvent);
    events.displayFailed = Bind(*this, &MaxManager::OnInterstitialAdFailedToDisplayEvent);
    // Displayed and clicked need nothing.
    Sdk().SubscribeInterstitialEvents(std::move(events));
    LoadInterstitial();
}

void MaxManager::InitializeRewardedAds()
{
    Ads::MediationSdk::RewardedEvents events;
    events.loaded = Bind(*this, &MaxManager::OnRewardedAdLoadedEvent);
    events.loadFailed = Bind(*this, &MaxManager::OnRewardedAdLoadFailedEvent);
    events.hidden = Bind(*this, &MaxManager::OnRewardedAdHiddenEvent);
    events.displayFailed = Bind(*this, &MaxManager::OnRewardedAdFailedToDisplayEvent);
    events.receivedReward = Bind(*this, &MaxManager::OnRewardedAdReceivedRewardEvent);
    // Displayed, clicked and revenue paid need nothing.
    Sdk().SubscribeRewardedEvents(std::move(events));
    LoadRewardedAd();
}

void MaxManager::InitializeBannerAds()
{
    const std::string& id = State().bannerAdUnitId;
    Ads::MediationSdk& sdk = Sdk();
    sdk.CreateBanner(id, Ads::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(id, {1, 1, 1, 1});
    // The banner's own events are ignored.
}

void MaxManager::LoadInterstitial()
{
    Sdk().LoadInterstitial(State().interstitialAdUnitId);
}

void MaxManager::LoadRewardedAd()
{
    Sdk().LoadRewardedAd(State().rewardedAdUnitId);
}

bool MaxManager::ShowInterstitialAds(int level, VoidDelegate onClosed, bool ignoreTime, bool ignoreLevel)
{
    MaxManagerState& state = State();
    const float now = Engine::Runtime::Current().GetTime().UnscaledTime();
    // With the starting value of -30 and the gap of 45 s, an unscaled time of 15 gives 15 - (-30)
    // = 45, which is just enough. After a close at 100, the next advert is allowed from 145.
    const bool timeAllows = ignoreTime || now - state.interstitialTime >= static_cast<float>(Const::ADS_FREQUENCE);
    // The level has to be above ADS_START; a level equal to it is still refused unless ignoreLevel
    // is set.
    const bool levelAllows = level > Const::ADS_START || ignoreLevel;
    // The SDK is asked only when both rules allow an advert.
    if (timeAllows && levelAllows && Sdk().IsInterstitialReady(state.interstitialAdUnitId)) {
        // Stored before the show, so that the hidden and display-failed handlers find the callback
        // however soon they run.
        state.onInterstitialClosed = std::move(onClosed);
        Sdk().ShowInterstitial(state.interstitialAdUnitId);
        state.showingAds = true;
        return true;
    }
    state.onInterstitialClosed = nullptr;
    // A request that starts no advert still runs its callback, so a caller can put its next step
    // there and need not look at the result.
    if (onClosed)
        onClosed();
    return false;
}

bool MaxManager::ShowRewardAds(BoolDelegate onRewardedVideoCompleted, const std::string& placement)
{
    MaxManagerState& state = State();
    if (state.rewardedOnScreen) {
        // A second tap while the advert opens: its show would fail and drop the reward the player is watching for.
        Engine::Log::Info("a rewarded advert is already showing; the new request is refused");
        return false;
    }
    if (Sdk().IsRewardedAdReady(state.rewardedAdUnitId)) {
        state.onRewardedVideoCompleted = std::move(onRewardedVideoCompleted);
        Sdk().ShowRewardedAd(state.rewardedAdUnitId, placement);
        state.showingAds = true;
        state.rewardedOnScreen = true;
        return true;
    }
    Orvel::View::Manager::Add(PopupData::SCENE_NAME, PopupData(REWARD_NOT_READY_TEXT, PopupType::OK, {}, {}));
    return false;
}

void MaxManager::ResetInterstitialsTimer()
{
    MaxManagerState& state = State();
    const Engine::Time& time = Engine::Runtime::Current().GetTime();
    // This unscaled time is the one that the gap checks in ShowInterstitialAds and
    // OnApplicationPause compare with, so both must go on reading the same clock.
    state.interstitialTime = time.UnscaledTime();
    state.timeLastInterAd = time.RealtimeSinceStartup();
    state.showingAds = false;
}

void MaxManager::ShowBannerAds()
{
    Sdk().ShowBanner(State().bannerAdUnitId);
}

void MaxManager::HideBannerAds()
{
    Sdk().HideBanner(State().bannerAdUnitId);
}

void MaxManager::OnInterstitialLoadedEvent(const std::string&, const Ads::AdInfo&)
{
    retryAttempt = 0;
}

void MaxManager::OnInterstitialLoadFailedEvent(const std::string&, const Ads::ErrorInfo&)
{
    // Counted before the delay is worked out, so the first failure waits 2 s and not 1 s.
    ++retryAttempt;
    Invoke(LOAD_INTERSTITIAL, LoadRetry::Delay(retryAttempt));
}

void MaxManager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const Ads::ErrorInfo&, const Ads::AdInfo&)
{
    LoadInterstitial();
    // Taken out before the call: the callback may ask for the next advert.
    VoidDelegate closed = std::exchange(State().onInterstitialClosed, nullptr);
    if (closed)
        closed();
}

void MaxManager::OnInterstitialHiddenEvent(const std::string&, const Ads::AdInfo&)
{
    // Runs before the callback: a callback that asks for another interstitial finds the gap just
    // restarted and is refused unless it ignores time. If it does start one, the showingAds flag
    // set by that show is not cleared afterwards.
    ResetInterstitialsTimer();
    LoadInterstitial();
    VoidDelegate closed = std::exchange(State().onInterstitialClosed, nullptr);
    if (closed)
        closed();
}

void MaxManager::OnRewardedAdLoadedEvent(const std::string&, const Ads::AdInfo&)
{
    rewardRetryAttempt = 0;
}

void MaxManager::OnRewardedAdLoadFailedEvent(const std::string&, const Ads::ErrorInfo&)
{
    // Rewarded loads have their own count, so failures of one format do not lengthen the waits of
    // the other.
    ++rewardRetryAttempt;
    Invoke(LOAD_REWARDED_AD, LoadRetry::Delay(rewardRetryAttempt));
}

void MaxManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const Ads::ErrorInfo&, const Ads::AdInfo&)
{
    State().rewardedOnScreen = false;
    LoadRewardedAd();
    // No reward is handed over for an advert that could not be displayed, so its callback is
    // dropped without being called.
    State().onRewardedVideoCompleted = nullptr;
}

void MaxManager::OnRewardedAdReceivedRewardEvent(const std::string&, const Ads::Reward&, const Ads::AdInfo&)
{
    // The reward and the close may be reported in either order. The first to arrive only sets its
    // flag, and the second finds both set and calls Reward.
    rewarded = true;
    if (rewardClosed)
        Reward();
}

void MaxManager::OnRewardedAdHiddenEvent(const std::string&, const Ads::AdInfo&)
{
    // Cleared before Reward can run the callback, which would otherwise have its own request for
    // another rewarded advert refused.
    State().rewardedOnScreen = false;
    LoadRewardedAd();
    rewardClosed = true;
    if (rewarded)
        Reward();
}

void MaxManager::Reward()
{
    // Read before the flags are cleared, or the callback would be given false. The flags are
    // cleared before the callback runs, so an advert requested from it starts with neither set.
    const bool earned = rewarded && rewardClosed;
    rewarded = false;
    rewardClosed = false;
    // Taken out before the call: the callback may ask for the next advert.
    BoolDelegate completed = std::exchange(State().onRewardedVideoCompleted, nullptr);
    if (completed)
        completed(earned);
}

void MaxManager::OnApplicationPause(bool paused)
{
    if (paused)
        return;
    const MaxManagerState& state = State();
    // The gap must be exceeded, not just reached: after a close at 100, a resume at 122 offers
    // nothing and one at 123 does. The starting value of -30 already satisfies this at time 0.
    if (GetRuntime().GetTime().UnscaledTime() - state.interstitialTime > APP_OPEN_AD_GAP && !state.showingAds)
        AppOpenAdManager::Instance().ShowAdIfAvailable();
}

void MaxManager::Update()
{
    if (State().debugGesture)
        CheckDebugGesture();
}

void MaxManager::ResetDebug()
{
    m_HoldTime = 0;
    m_DebugCount = 0;
}

void MaxManager::CheckDebugGesture()
{
    const Engine::Input& input = GetRuntime().GetInput();
    const Engine::Time& time = GetRuntime().GetTime();
    if (input.PointerPressed()) {
        // A press that comes too late counts as the first of a new series. Presses at 10.0, 10.4
        // and 10.8 are 0.4 s apart and count 1, 2, 3; had the third come at 11.0, it would count
        // as 1.
        if (time.GameTime() - m_TapTime > DEBUG_MODE_TAP_GAP) {
            m_HoldTime = 0;
            m_DebugCount = 1;
        } else if (++m_DebugCount > DEBUG_MODE_TAP_COUNT) {
            ResetDebug();
        }
        m_TapTime = time.GameTime();
    }
    // Hold time grows only while the count stands at three, starting in the very frame of the
    // third press, since this test follows the counting.
    if (input.PointerHeld() && m_DebugCount == DEBUG_MODE_TAP_COUNT) {
        m_HoldTime += time.DeltaTime();
        if (m_HoldTime >= DEBUG_MODE_HOLD_TIME) {
            // Reset before the debugger opens; otherwise a pointer still held would open it again
            // on the next frame.
            ResetDebug();
            Sdk().ShowMediationDebugger();
        }
    }
    // Releasing the third press early sets the count to 0, so all three presses are needed again.
    // Releases after the first and second press change nothing, as the count is then 1 or 2.
    if (input.PointerReleased() && m_DebugCount == DEBUG_MODE_TAP_COUNT)
        ResetDebug();
}
