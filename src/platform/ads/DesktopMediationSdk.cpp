/*
 * Simulates an advert SDK on the desktop by keeping a small state record for each pair of ad unit
 * id and format and moving it through loading, showing and failure on timers. Loads run from
 * StartLoad to FinishLoad, and full-screen adverts from Show through OpenCard to CloseCard.
 * Outcomes are queued on m_Host and reach subscribers through Fire, so callers get no event inside
 * their own call. A key must be set and InitializeSdk must have completed before loads can
 * succeed. The debugger panel reads the same records, including those created by a mere readiness
 * query.
 */
#include "platform/ads/DesktopMediationSdk.h"

#include <algorithm>

#include "platform/ads/TestAdvertCard.h"
#include "platform/ads/TestBannerStrip.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace Ads {

namespace {
constexpr const char* NETWORK_NAME = "Test network";
// Each rewarded test advert grants this same reward, whatever its ad unit or placement.
const Reward TEST_REWARD{"Test reward", 1};
} // namespace

DesktopMediationSdk::DesktopMediationSdk(Engine::Runtime& runtime, TestAdMode mode, TestAdTimings timings)
    : m_Mode(mode), m_Timings(timings), m_Host(runtime, "Test adverts")
{
}

// Defined here, where the card and strip types are complete; the header only forward-declares
// them.
DesktopMediationSdk::~DesktopMediationSdk() = default;

void DesktopMediationSdk::SetSdkKey(const std::string& sdkKey)
{
    // Only the presence of a key is remembered, not its text. Passing an empty key later clears
    // the flag again.
    m_KeySet = !sdkKey.empty();
}

void DesktopMediationSdk::InitializeSdk()
{
    // With adverts off m_Initialized stays false, so later loads take the not-started failure path
    // in StartLoad.
    if (m_Mode == TestAdMode::Off) {
        Engine::Log::Info("test adverts are off: the advert SDK does not start, and no advert loads");
        return;
    }
    // This return comes before m_InitializeAsked is set, so a call without a key does not use up
    // the start: setting the key and calling again still works.
    if (!m_KeySet) {
        Engine::Log::Error("the advert SDK was started without an SDK key; it does not start");
        return;
    }
    if (m_InitializeAsked)
        return;
    // Set before the delay rather than after it, so a second call during the wait cannot queue a
    // second start and a second started event.
    m_InitializeAsked = true;
    m_Host.After(m_Timings.initializeSeconds, [this] {
        // Must be true before the handlers run: one that loads an advert straight away would
        // otherwise get NOT_INITIALIZED_CODE.
        m_Initialized = true;
        Engine::Log::InfoFormat("test adverts started ({} mode)", TestAdModeName(m_Mode));
        NotifyInitialized({});
    });
}

DesktopMediationSdk::Unit& DesktopMediationSdk::UnitFor(const std::string& adUnitId, Format format)
{
    // Id and format together form the key, so one id used for both an interstitial and a rewarded
    // advert has two independent records.
    auto found = std::find_if(m_Units.begin(), m_Units.end(), [&](const Unit& unit) { return unit.id == adUnitId && unit.format == format; });
    if (found != m_Units.end())
        return *found;
    // Adding a record can move the vector's storage, so a returned reference holds only until the
    // next new unit is added. Code that runs later must look the unit up again.
    return m_Units.emplace_back(Unit{adUnitId, format});
}

void DesktopMediationSdk::StartLoad(Unit& unit)
{
    // Only idle and failed units start a load. A repeated request while one is loading adds no
    // second timer or event, and a request for a loaded or showing unit is dropped without an
    // event.
    if (unit.status == Status::Loading || unit.status == Status::Loaded || unit.status == Status::Showing)
        return;
    // Copied for the callbacks, which run after this call, when the unit reference may no longer
    // be valid.
    const Format format = unit.format;
    const std::string id = unit.id;
    if (!m_Initialized) {
        unit.status = Status::Failed;
        // The failure counts at once, while its event waits for the host. Three loads before the
        // start therefore read as "failed 3 times" in the debugger.
        ++unit.failures;
        m_Host.After(0, [this, format, id] { FireLoadFailed(format, id, {NOT_INITIALIZED_CODE, "the advert SDK has not started"}); });
        return;
    }
    unit.status = Status::Loading;
    m_Host.After(m_Timings.loadSeconds, [this, format, id] { FinishLoad(format, id); });
}

void DesktopMediationSdk::FinishLoad(Format format, const std::string& adUnitId)
{
    Unit& unit = UnitFor(adUnitId, format);
    if (unit.status != Status::Loading)
        return;
    // DisplayFail is not tested here: in that mode the load succeeds and the failure comes later,
    // in Show.
    if (m_Mode == TestAdMode::NoFill || m_Mode == TestAdMode::LoadFail) {
        unit.status = Status::Failed;
        ++unit.failures;
        const ErrorInfo error = m_Mode == TestAdMode::NoFill ? ErrorInfo{NO_FILL_CODE, "No fill"}
                                                             : ErrorInfo{NETWORK_ERROR_CODE, "The test network cannot be reached"};
        if (format == Format::Banner && m_Banner)
            m_Banner->SetContent(TestBannerStrip::Content::Failed);
        // Status and count are settled before the handlers run, so a handler may retry at once:
        // StartLoad accepts a failed unit. The unit reference is not used afterwards, because a
        // handler may add units and move the vector.
        FireLoadFailed(format, adUnitId, error);
        return;
    }
    unit.status = Status::Loaded;
    // The count covers consecutive failures: two failed loads followed by a good one leave 0, and
    // the next failure reads "failed once".
    unit.failures = 0;
    if (format == Format::Banner && m_Banner)
        m_Banner->SetContent(TestBannerStrip::Content::Loaded);
    FireLoaded(format, adUnitId);
}

void DesktopMediationSdk::LoadInterstitial(const std::string& adUnitId)
{
    StartLoad(UnitFor(adUnitId, Format::Interstitial));
}

bool DesktopMediationSdk::IsInterstitialReady(const std::string& adUnitId)
{
    // Asking about an unknown unit creates an idle record, so the answer is false and the unit
    // gains a debugger row.
    return UnitFor(adUnitId, Format::Interstitial).status == Status::Loaded;
}

void DesktopMediationSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string&)
{
    Show(Format::Interstitial, adUnitId, placement);
}

void DesktopMediationSdk::LoadRewardedAd(const std::string& adUnitId)
{
    StartLoad(UnitFor(adUnitId, Format::Rewarded));
}

bool DesktopMediationSdk::IsRewardedAdReady(const std::string& adUnitId)
{
    return UnitFor(adUnitId, Format::Rewarded).status == Status::Loaded;
}

void DesktopMediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string&)
{
    Show(Format::Rewarded, adUnitId, placement);
}

void DesktopMediationSdk::Show(Format format, const std::string& adUnitId, const std::string& placement)
{
    Unit& unit = UnitFor(adUnitId, format);
    ErrorInfo error;
    // Readiness is checked first, so a unit that is not loaded gets NOT_READY_CODE even while
    // another card is open. Showing the same unit twice also ends here, since its status is then
    // Showing.
    if (unit.status != Status::Loaded)
        error = {NOT_READY_CODE, "The advert is not ready"};
    else if (m_Card)
        error = {DISPLAY_FAILED_CODE, "Another advert is on the screen"};
    else if (m_Mode == TestAdMode::DisplayFail)
        error = {DISPLAY_FAILED_CODE, "The test advert failed to display"};
    // Code 0 means that no check failed. A unit that was still loading keeps its status below, so
    // its load goes on and can still finish.
    if (error.code != 0) {
        // The loaded advert is used up by a failed display, as a real one is.
        if (unit.status == Status::Loaded)
            unit.status = Status::Idle;
        m_Host.After(0, [this, format, adUnitId, error] { FireDisplayFailed(format, adUnitId, error); });
        return;
    }
    // From here until CloseCard the unit is neither ready nor loadable, so one load cannot be
    // shown twice.
    unit.status = Status::Showing;
    OpenCard(format, adUnitId, placement);
}

void DesktopMediationSdk::OpenCard(Format format, const std::string& adUnitId, const std::string& placement)
{
    const bool rewarded = format == Format::Rewarded;
    TestAdvertCard::Options options;
    options.kind = rewarded ? "Rewarded video" : "Interstitial";
    options.adUnitId = adUnitId;
    options.countdownSeconds = rewarded ? m_Timings.rewardedSeconds : m_Timings.interstitialSeconds;
    // A rewarded card can be closed early, before the countdown ends and the reward is earned; an
    // interstitial holds the player for its whole countdown, 3 seconds by default.
    options.closableDuringCountdown = rewarded;
    options.rewardAtEnd = rewarded;
    TestAdvertCard::Reports reports;
    // The reports capture their values by copy because the card calls them long after OpenCard has
    // returned. Each event is queued again on the host, so handlers do not run inside the card's
    // own code.
    reports.clicked = [this, format, adUnitId, placement] {
        m_Host.After(0, [this, format, adUnitId, placement] {
            if (format == Format::Rewarded)
                Fire(RewardedSubscribers(), &RewardedEvents::clicked, adUnitId, InfoFor(format, adUnitId, placement));
            else
                Fire(InterstitialSubscribers(), &InterstitialEvents::clicked, adUnitId, InfoFor(format, adUnitId, placement));
        });
    };
    // Left empty for an interstitial, which has no reward to report.
    if (rewarded)
        reports.rewardEarned = [this, adUnitId, placement] {
            m_Host.After(0, [this, adUnitId, placement] {
                Fire(RewardedSubscribers(), &RewardedEvents::receivedReward, adUnitId, TEST_REWARD, InfoFor(Format::Rewarded, adUnitId, placement));
            });
        };
    reports.closed = [this, format, adUnitId, placement] { CloseCard(format, adUnitId, placement); };
    m_Card = &TestAdvertCard::Open(m_Host.Root(), TEST_ADVERT_SORTING_ORDER, options, reports);

    // The pause comes before the displayed event, so handlers of that event find the application
    // already paused. CloseCard sends the matching resume.
    m_Host.After(0, [this, format, adUnitId, placement] {
        m_Host.Runtime().NotifyApplicationPause(true);
        const AdInfo info = InfoFor(format, adUnitId, placement);
        if (format == Format::Rewarded) {
            Fire(RewardedSubscribers(), &RewardedEvents::displayed, adUnitId, info);
            Fire(RewardedSubscribers(), &RewardedEvents::revenuePaid, adUnitId, info);
        } else {
            Fire(InterstitialSubscribers(), &InterstitialEvents::displayed, adUnitId, info);
        }
    });
}

void DesktopMediationSdk::CloseCard(Format format, const std::string& adUnitId, const std::string& placement)
{
    // The unit is released at once, ahead of the queued event, so a hidden handler can load the
    // next advert without StartLoad dropping the request.
    UnitFor(adUnitId, format).status = Status::Idle;
    // As on a phone, the game is back in front before the advert's close is reported.
    m_Host.After(0, [this, format, adUnitId, placement] {
        m_Host.Runtime().NotifyApplicationPause(false);
        const AdInfo info = InfoFor(format, adUnitId, placement);
        if (format == Format::Rewarded)
            Fire(RewardedSubscribers(), &RewardedEvents::hidden, adUnitId, info);
        else
            Fire(InterstitialSubscribers(), &InterstitialEvents::hidden, adUnitId, info);
    });
}

void DesktopMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition)
{
    // The test banner is always the strip along the bottom of the window.
    if (m_Banner)
        return;
    m_Banner = &TestBannerStrip::Create(m_Host.Root(), TEST_BANNER_SORTING_ORDER, adUnitId, [this, adUnitId] {
        m_Host.After(0, [this, adUnitId] { Fire(BannerSubscribers(), &BannerEvents::clicked, adUnitId, InfoFor(Format::Banner, adUnitId)); });
    });
    // Creation also starts the load, and FinishLoad later switches the strip's content to loaded
    // or failed.
    StartLoad(UnitFor(adUnitId, Format::Banner));
}

void DesktopMediationSdk::SetBannerBackgroundColor(const std::string&, Engine::Color color)
{
    // The ad unit id plays no part, since there is a single strip; without one the colour is
    // dropped.
    if (TestBannerStrip* strip = m_Banner.Get())
        strip->SetBackgroundColor(color);
}

void DesktopMediationSdk::ShowBanner(const std::string& adUnitId)
{
    // Kept on the unit as well as the strip, because DebuggerReport reads it to tell a showing
    // banner from a loaded one.
    UnitFor(adUnitId, Format::Banner).visible = true;
    if (TestBannerStrip* strip = m_Banner.Get())
        strip->SetVisible(true);
}

void DesktopMediationSdk::HideBanner(const std::string& adUnitId)
{
    UnitFor(adUnitId, Format::Banner).visible = false;
    if (TestBannerStrip* strip = m_Banner.Get())
        strip->SetVisible(false);
}

void DesktopMediationSdk::ShowMediationDebugger()
{
    if (m_Debugger)
        return;
    // The panel gets a callback instead of a fixed report, so it can follow state changes while
    // open.
    m_Debugger = &MediationDebuggerPanel::Open(m_Host.Root(), MEDIATION_DEBUGGER_SORTING_ORDER, [this] { return DebuggerReport(); });
}

MediationDebuggerPanel::Report DesktopMediationSdk::DebuggerReport() const
{
    using Tone = MediationDebuggerPanel::Tone;
    MediationDebuggerPanel::Report report;
    const char* started = m_Initialized ? "started" : m_InitializeAsked ? "starting" : "not started";
    // Says only whether a key was set, never the key itself.
    report.summary = fmt::format("Test adverts, {} mode. The SDK is {}{}.", TestAdModeName(m_Mode), started, m_KeySet ? ", with its key" : "");
    for (const Unit& unit : m_Units) {
        MediationDebuggerPanel::Row row;
        row.format = unit.format == Format::Interstitial ? "Interstitial" : unit.format == Format::Rewarded ? "Rewarded" : "Banner";
        row.adUnitId = unit.id;
        switch (unit.status) {
        case Status::Idle:
            row.state = "not loaded";
            row.tone = Tone::Quiet;
            break;
        case Status::Loading:
            row.state = "loading";
            row.tone = Tone::Busy;
            break;
        case Status::Loaded:
            // Banners do not go through Show and so never reach Status::Showing; a loaded banner
            // that is visible is reported as showing here instead.
            row.state = unit.format == Format::Banner && unit.visible ? "showing" : "loaded";
            // Compares the text chosen just above, so changing the word "showing" in one place
            // alone would lose the live tone.
            row.tone = row.state == "showing" ? Tone::Live : Tone::Good;
            break;
        case Status::Failed:
            row.state = unit.failures == 1 ? "failed once" : fmt::format("failed {} times", unit.failures);
            row.tone = Tone::Bad;
            break;
        case Status::Showing:
            row.state = "showing";
            row.tone = Tone::Live;
            break;
        }
        report.rows.push_back(std::move(row));
    }
    return report;
}

AdInfo DesktopMediationSdk::InfoFor(Format format, const std::string& adUnitId, const std::string& placement) const
{
    const char* name = format == Format::Interstitial ? "INTER" : format == Format::Rewarded ? "REWARDED" : "BANNER";
    return {adUnitId, name, NETWORK_NAME, placement, 0};
}

void DesktopMediationSdk::FireLoaded(Format format, const std::string& adUnitId)
{
    // No placement is passed, as a load is not tied to one; the record carries an empty string.
    const AdInfo info = InfoFor(format, adUnitId);
    switch (format) {
    case Format::Interstitial: Fire(InterstitialSubscribers(), &InterstitialEvents::loaded, adUnitId, info); break;
    case Format::Rewarded: Fire(RewardedSubscribers(), &RewardedEvents::loaded, adUnitId, info); break;
    case Format::Banner: Fire(BannerSubscribers(), &BannerEvents::loaded, adUnitId, info); break;
    }
}

void DesktopMediationSdk::FireLoadFailed(Format format, const std::string& adUnitId, const ErrorInfo& error)
{
    switch (format) {
    case Format::Interstitial: Fire(InterstitialSubscribers(), &InterstitialEvents::loadFailed, adUnitId, error); break;
    case Format::Rewarded: Fire(RewardedSubscribers(), &RewardedEvents::loadFailed, adUnitId, error); break;
    case Format::Banner: Fire(BannerSubscribers(), &BannerEvents::loadFailed, adUnitId, error); break;
    }
}

void DesktopMediationSdk::FireDisplayFailed(Format format, const std::string& adUnitId, const ErrorInfo& error)
{
    const AdInfo info = InfoFor(format, adUnitId);
    // Only Show queues this event, and it handles just the two full-screen formats, so anything
    // not rewarded is an interstitial.
    if (format == Format::Rewarded)
        Fire(RewardedSubscribers(), &RewardedEvents::displayFailed, adUnitId, error, info);
    else
        Fire(InterstitialSubscribers(), &InterstitialEvents::displayFailed, adUnitId, error, info);
}

} // namespace Ads
