#pragma once
/// The desktop mediation SDK: test adverts that a player can see and use.
/// It starts shortly after InitializeSdk; adverts fill after a short load
/// delay (or fail, by mode); a shown interstitial or rewarded advert is a
/// full-screen test card (TestAdvertCard) that sends the application pause
/// when it opens and the resume when it closes, as a real full-screen advert
/// does; the banner is a strip along the bottom of the window; the mediation
/// debugger is a panel listing the ad units and their states. Every event is
/// delivered at the frame hooks of its host object, one frame or more after
/// its cause.

#include <string>
#include <vector>

#include "platform/ads/MediationDebuggerPanel.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/TestAdMode.h"
#include "platform/ads/TestAdvertHost.h"
#include "platform/engine/Handle.h"

namespace Ads {

class TestAdvertCard;
class TestBannerStrip;

/// Real-time lengths of the desktop test adverts, in seconds.
struct TestAdTimings {
    /// From InitializeSdk to the started event.
    double initializeSeconds = 0.5;
    /// From a load to its loaded or load-failed event.
    double loadSeconds = 1.5;
    /// Countdown of an interstitial card before it can be closed.
    double interstitialSeconds = 3;
    /// Countdown of a rewarded card until its reward.
    double rewardedSeconds = 5;
};

/// Sorting orders of the overlays: above every screen (0 and up), the loading
/// screen (98) and the screen framework's own shield (100).
inline constexpr int TEST_BANNER_SORTING_ORDER = 1000;
inline constexpr int TEST_ADVERT_SORTING_ORDER = 1100;
inline constexpr int MEDIATION_DEBUGGER_SORTING_ORDER = 1200;

class DesktopMediationSdk final : public MediationSdk {
public:
    /// Error codes of the test adverts' failures: no fill, no network, shown
    /// while not ready, failed display, loaded before the SDK started.
    static constexpr int NO_FILL_CODE = 204;
    static constexpr int NETWORK_ERROR_CODE = -1009;
    static constexpr int NOT_READY_CODE = -24;
    static constexpr int DISPLAY_FAILED_CODE = -23;
    static constexpr int NOT_INITIALIZED_CODE = -1;

    /// Acts in the runtime that owns it (it is one of its services).
    DesktopMediationSdk(Engine::Runtime& runtime, TestAdMode mode, TestAdTimings timings = {});
    ~DesktopMediationSdk() override;

    /// MediationSdk, with test adverts (see above).
    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string& customData) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string& customData) override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;

    /// The mode the adverts run in.
    TestAdMode Mode() const { return m_Mode; }
    /// The SDK has reported that it started.
    bool IsInitialized() const { return m_Initialized; }
    /// What the mediation debugger shows: one row per ad unit, in order of first use.
    MediationDebuggerPanel::Report DebuggerReport() const;
    /// The card on screen, or nullptr.
    TestAdvertCard* ShownCard() const { return m_Card.Get(); }
    /// The banner strip, or nullptr before CreateBanner.
    TestBannerStrip* BannerStrip() const { return m_Banner.Get(); }
    /// The open debugger panel, or nullptr.
    MediationDebuggerPanel* DebuggerPanel() const { return m_Debugger.Get(); }

private:
    enum class Format { Interstitial, Rewarded, Banner };
    enum class Status { Idle, Loading, Loaded, Failed, Showing };
    struct Unit {
        std::string id;
        Format format;
        Status status = Status::Idle;
        /// Loads failed since the last success.
        int failures = 0;
        /// The banner strip is shown.
        bool visible = false;
    };

    Unit& UnitFor(const std::string& adUnitId, Format format);
    /// Starts a load; its outcome comes after the load delay.
    void StartLoad(Unit& unit);
    void FinishLoad(Format format, const std::string& adUnitId);
    void Show(Format format, const std::string& adUnitId, const std::string& placement);
    void OpenCard(Format format, const std::string& adUnitId, const std::string& placement);
    void CloseCard(Format format, const std::string& adUnitId, const std::string& placement);
    AdInfo InfoFor(Format format, const std::string& adUnitId, const std::string& placement = "") const;
    void FireLoaded(Format format, const std::string& adUnitId);
    void FireLoadFailed(Format format, const std::string& adUnitId, const ErrorInfo& error);
    void FireDisplayFailed(Format format, const std::string& adUnitId, const ErrorInfo& error);

    TestAdMode m_Mode;
    TestAdTimings m_Timings;
    TestAdvertHost m_Host;
    bool m_KeySet = false;
    bool m_InitializeAsked = false;
    bool m_Initialized = false;
    std::vector<Unit> m_Units;
    Engine::Handle<TestAdvertCard> m_Card;
    Engine::Handle<TestBannerStrip> m_Banner;
    Engine::Handle<MediationDebuggerPanel> m_Debugger;
};

} // namespace Ads
