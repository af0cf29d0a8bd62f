/*
 * Writes the calls made through the MediationSdk interface to a text log and sends events to
 * subscribers when a Fire method runs. Interstitials and rewarded adverts each keep one ad unit id
 * and one ready flag: load and show calls set the id that later events carry, while loaded,
 * load-failed and show move the flag. No call raises an event by itself, so a full cycle in a test
 * is load, fire loaded, show, fire displayed, fire hidden.
 */
#include "platform/ads/ScriptedMediationSdk.h"

#include <algorithm>

#include <fmt/format.h>

namespace Ads {

int ScriptedMediationSdk::CountCalls(std::string_view prefix) const
{
    // The match is on plain text, so "Show" counts interstitial, rewarded, banner and debugger
    // shows together, and an id that begins another id matches both.
    return static_cast<int>(std::count_if(m_Calls.begin(), m_Calls.end(), [prefix](const std::string& call) { return call.starts_with(prefix); }));
}

void ScriptedMediationSdk::FireInitialized()
{
    NotifyInitialized({});
}

void ScriptedMediationSdk::FireInterstitialLoaded()
{
    // Set before the event goes out, so a subscriber that asks IsInterstitialReady inside its
    // loaded handler gets true.
    m_InterstitialReady = true;
    Fire(InterstitialSubscribers(), &InterstitialEvents::loaded, m_InterstitialId, Info(m_InterstitialId));
}

void ScriptedMediationSdk::FireInterstitialLoadFailed(const ErrorInfo& error)
{
    m_InterstitialReady = false;
    Fire(InterstitialSubscribers(), &InterstitialEvents::loadFailed, m_InterstitialId, error);
}

void ScriptedMediationSdk::FireInterstitialDisplayed()
{
    Fire(InterstitialSubscribers(), &InterstitialEvents::displayed, m_InterstitialId, Info(m_InterstitialId));
}

void ScriptedMediationSdk::FireInterstitialHidden()
{
    Fire(InterstitialSubscribers(), &InterstitialEvents::hidden, m_InterstitialId, Info(m_InterstitialId));
}

void ScriptedMediationSdk::FireInterstitialDisplayFailed(const ErrorInfo& error)
{
    // The ready flag is left alone: the show that led here has already cleared it.
    Fire(InterstitialSubscribers(), &InterstitialEvents::displayFailed, m_InterstitialId, error, Info(m_InterstitialId));
}

void ScriptedMediationSdk::FireRewardedLoaded()
{
    m_RewardedReady = true;
    Fire(RewardedSubscribers(), &RewardedEvents::loaded, m_RewardedId, Info(m_RewardedId));
}

void ScriptedMediationSdk::FireRewardedLoadFailed(const ErrorInfo& error)
{
    m_RewardedReady = false;
    Fire(RewardedSubscribers(), &RewardedEvents::loadFailed, m_RewardedId, error);
}

void ScriptedMediationSdk::FireRewardedDisplayed()
{
    Fire(RewardedSubscribers(), &RewardedEvents::displayed, m_RewardedId, Info(m_RewardedId));
}

void ScriptedMediationSdk::FireRewardedHidden()
{
    Fire(RewardedSubscribers(), &RewardedEvents::hidden, m_RewardedId, Info(m_RewardedId));
}

void ScriptedMediationSdk::FireRewardedDisplayFailed(const ErrorInfo& error)
{
    Fire(RewardedSubscribers(), &RewardedEvents::displayFailed, m_RewardedId, error, Info(m_RewardedId));
}

void ScriptedMediationSdk::FireRewardedReceivedReward(const Reward& reward)
{
    // Changes no state, so the test decides whether the reward comes before or after the hidden
    // event.
    Fire(RewardedSubscribers(), &RewardedEvents::receivedReward, m_RewardedId, reward, Info(m_RewardedId));
}

void ScriptedMediationSdk::SetSdkKey(const std::string& sdkKey)
{
    m_SdkKey = sdkKey;
    Record("SetSdkKey");
}

void ScriptedMediationSdk::InitializeSdk()
{
    Record("InitializeSdk");
}

void ScriptedMediationSdk::LoadInterstitial(const std::string& adUnitId)
{
    // Loading leaves the ready flag as it was; only the id for later events changes.
    m_InterstitialId = adUnitId;
    Record("LoadInterstitial " + adUnitId);
}

bool ScriptedMediationSdk::IsInterstitialReady(const std::string& adUnitId)
{
    // Readiness checks are logged too, so they count among the calls. The answer does not depend
    // on the id: one flag serves every interstitial unit.
    Record("IsInterstitialReady " + adUnitId);
    return m_InterstitialReady;
}

void ScriptedMediationSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string&)
{
    m_InterstitialId = adUnitId;
    // One load serves one show: the flag drops when the show is asked for, before any displayed
    // event.
    m_InterstitialReady = false;
    Record(fmt::format("ShowInterstitial {} {}", adUnitId, placement));
}

void ScriptedMediationSdk::LoadRewardedAd(const std::string& adUnitId)
{
    m_RewardedId = adUnitId;
    Record("LoadRewardedAd " + adUnitId);
}

bool ScriptedMediationSdk::IsRewardedAdReady(const std::string& adUnitId)
{
    Record("IsRewardedAdReady " + adUnitId);
    return m_RewardedReady;
}

void ScriptedMediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string&)
{
    m_RewardedId = adUnitId;
    m_RewardedReady = false;
    Record(fmt::format("ShowRewardedAd {} {}", adUnitId, placement));
}

void ScriptedMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position)
{
    // Any position other than BottomCenter is logged as "top". Creating a banner does not make it
    // visible; ShowBanner does.
    Record(fmt::format("CreateBanner {} {}", adUnitId, position == BannerPosition::BottomCenter ? "bottom" : "top"));
}

void ScriptedMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color)
{
    // The log line carries only the ad unit id, so a test reads the colour from BannerColor.
    m_BannerColor = color;
    Record("SetBannerBackgroundColor " + adUnitId);
}

void ScriptedMediationSdk::ShowBanner(const std::string& adUnitId)
{
    m_BannerVisible = true;
    Record("ShowBanner " + adUnitId);
}

void ScriptedMediationSdk::HideBanner(const std::string& adUnitId)
{
    m_BannerVisible = false;
    Record("HideBanner " + adUnitId);
}

void ScriptedMediationSdk::ShowMediationDebugger()
{
    Record("ShowMediationDebugger");
}

} // namespace Ads
