/*
 * Simulates app-open adverts on the desktop. Load answers through the host after a delay, with an
 * error or a TestAppOpenAd, depending on the mode. The advert's Show passes itself to Present,
 * which either reports a failure or opens a card and queues the events. Callbacks capture the
 * advert's shared pointer, so it lives until its queued events have fired.
 */
#include "platform/ads/DesktopAppOpenSdk.h"

#include "platform/ads/DesktopMediationSdk.h"
#include "platform/ads/TestAdvertCard.h"
#include "platform/engine/Runtime.h"

namespace Ads {

/// An app-open advert of the desktop SDK; it can be shown once.
class DesktopAppOpenSdk::TestAppOpenAd final : public AppOpenAd, public std::enable_shared_from_this<TestAppOpenAd> {
public:
    TestAppOpenAd(std::weak_ptr<bool> sdkAlive, DesktopAppOpenSdk& sdk, std::string adUnitId)
        : m_SdkAlive(std::move(sdkAlive)), m_Sdk(sdk), m_AdUnitId(std::move(adUnitId))
    {
    }
    // shared_from_this needs the advert to be owned by a shared_ptr, as Load creates it.
    void Show() override
    {
        // An advert that outlived its SDK has nothing to show itself with.
        if (m_SdkAlive.lock())
            m_Sdk.Present(shared_from_this());
    }
    const std::string& AdUnitId() const { return m_AdUnitId; }
    bool m_Shown = false;
    using AppOpenAd::Fire;

private:
    // Expires with the SDK, which holds the owning pointer; m_Sdk may be used only while this can
    // be locked.
    std::weak_ptr<bool> m_SdkAlive;
    DesktopAppOpenSdk& m_Sdk;
    std::string m_AdUnitId;
};

DesktopAppOpenSdk::DesktopAppOpenSdk(Engine::Runtime& runtime, TestAdMode mode, AppOpenTestTimings timings)
    : m_Mode(mode), m_Timings(timings), m_Host(runtime, "Test app-open adverts"), m_Alive(std::make_shared<bool>(true))
{
}

DesktopAppOpenSdk::~DesktopAppOpenSdk() = default;

void DesktopAppOpenSdk::Load(const std::string& adUnitId, ScreenOrientation, const AdRequest&, LoadCallback callback)
{
    // Even with a delay of 0 the answer goes through the host, so the callback never runs inside
    // Load.
    const double delay = m_Mode == TestAdMode::Off ? 0 : m_Timings.loadSeconds;
    m_Host.After(delay, [this, adUnitId, callback = std::move(callback)] {
        if (!callback)
            return;
        switch (m_Mode) {
        case TestAdMode::Off: callback(nullptr, LoadAdError{"Test adverts are off"}); return;
        case TestAdMode::NoFill: callback(nullptr, LoadAdError{"No fill"}); return;
        case TestAdMode::LoadFail: callback(nullptr, LoadAdError{"The test network cannot be reached"}); return;
        case TestAdMode::Test:
        // DisplayFail loads normally, because its failure belongs to Present.
        case TestAdMode::DisplayFail: callback(std::make_shared<TestAppOpenAd>(m_Alive, *this, adUnitId), std::nullopt); return;
        }
    });
}

void DesktopAppOpenSdk::Present(const std::shared_ptr<TestAppOpenAd>& ad)
{
    if (ad->m_Shown || m_Card || m_Mode == TestAdMode::DisplayFail) {
        // The order of the tests picks the message: an advert already shown reports that even
        // while another card is open.
        const AdError error{ad->m_Shown ? "The advert was shown already" : m_Card ? "Another advert is on the screen" : "The test advert failed to display"};
        m_Host.After(0, [ad, error] { ad->Fire(&AppOpenAd::Events::failedToPresent, error); });
        return;
    }
    // Set only after the refusals, so an advert turned away because of another card can be shown
    // later.
    ad->m_Shown = true;
    TestAdvertCard::Options options;
    options.kind = "App open";
    options.adUnitId = ad->AdUnitId();
    options.countdownSeconds = m_Timings.countdownSeconds;
    TestAdvertCard::Reports reports;
    reports.closed = [this, ad] {
        // The application resumes before the handlers hear of the dismissal, mirroring the
        // opening, where the pause precedes presented.
        m_Host.After(0, [this, ad] {
            m_Host.Runtime().NotifyApplicationPause(false);
            ad->Fire(&AppOpenAd::Events::dismissed);
        });
    };
    m_Card = &TestAdvertCard::Open(m_Host.Root(), TEST_ADVERT_SORTING_ORDER, options, reports);
    m_Host.After(0, [this, ad] {
        m_Host.Runtime().NotifyApplicationPause(true);
        ad->Fire(&AppOpenAd::Events::presented);
        ad->Fire(&AppOpenAd::Events::impressionRecorded);
        // A test impression earns nothing, but paid still fires so that its handlers run.
        ad->Fire(&AppOpenAd::Events::paid, AdValue{"USD", 0});
    });
}

} // namespace Ads
