#pragma once
/// A mediation SDK for tests: it records every call the game makes and
/// fires each event only when the test says so. An advert is ready from its
/// loaded event until it is shown.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/MediationSdk.h"

namespace Ads {

class ScriptedMediationSdk final : public MediationSdk {
public:
    /// Every call in order, as "<operation> <ad unit id>" ("LoadInterstitial
    /// 0000000000000001"); "SetSdkKey", "InitializeSdk" and
    /// "ShowMediationDebugger" stand alone; shows add the placement.
    const std::vector<std::string>& Calls() const { return m_Calls; }
    /// Calls whose text starts with the prefix.
    int CountCalls(std::string_view prefix) const;
    /// Forgets the calls recorded so far.
    void ClearCalls() { m_Calls.clear(); }
    /// The key given with SetSdkKey.
    const std::string& SdkKey() const { return m_SdkKey; }
    /// The banner is shown; its background colour.
    bool BannerVisible() const { return m_BannerVisible; }
    Engine::Color BannerColor() const { return m_BannerColor; }

    /// Makes an advert ready (or not) without an event.
    void SetInterstitialReady(bool ready) { m_InterstitialReady = ready; }
    void SetRewardedReady(bool ready) { m_RewardedReady = ready; }

    /// Fires the started event.
    void FireInitialized();
    /// Interstitial events, for the ad unit last named in a call ("" before any).
    void FireInterstitialLoaded();
    void FireInterstitialLoadFailed(const ErrorInfo& error = {204, "No fill"});
    void FireInterstitialDisplayed();
    void FireInterstitialHidden();
    void FireInterstitialDisplayFailed(const ErrorInfo& error = {-23, "Display failed"});
    /// Rewarded-advert events, for the ad unit last named in a call.
    void FireRewardedLoaded();
    void FireRewardedLoadFailed(const ErrorInfo& error = {204, "No fill"});
    void FireRewardedDisplayed();
    void FireRewardedHidden();
    void FireRewardedDisplayFailed(const ErrorInfo& error = {-23, "Display failed"});
    void FireRewardedReceivedReward(const Reward& reward = {"coins", 1});

    /// MediationSdk: each call is recorded; nothing happens on its own.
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

private:
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }
    AdInfo Info(const std::string& adUnitId) const { return {adUnitId, "", "Scripted", "", 0}; }

    std::vector<std::string> m_Calls;
    std::string m_SdkKey;
    std::string m_InterstitialId;
    std::string m_RewardedId;
    bool m_InterstitialReady = false;
    bool m_RewardedReady = false;
    bool m_BannerVisible = false;
    Engine::Color m_BannerColor{0, 0, 0, 0};
};

} // namespace Ads
