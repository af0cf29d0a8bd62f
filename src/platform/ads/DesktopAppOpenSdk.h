#pragma once
/// The desktop app-open SDK: app-open test adverts that load after a short
/// delay (or fail, by mode) and show as a full-screen test card that sends
/// the application pause when it opens and the resume when it closes. The
/// load callback and the advert's events come at the frame hooks of its host
/// object, never inside the call that caused them.

#include <memory>
#include <string>

#include "platform/ads/AppOpenAdSdk.h"
#include "platform/ads/TestAdMode.h"
#include "platform/ads/TestAdvertHost.h"
#include "platform/engine/Handle.h"

namespace Ads {

class TestAdvertCard;

/// Real-time lengths of the app-open test adverts, in seconds.
struct AppOpenTestTimings {
    /// From a load to its callback.
    double loadSeconds = 1.5;
    /// Countdown of the card before it can be closed.
    double countdownSeconds = 3;
};

class DesktopAppOpenSdk final : public AppOpenAdSdk {
public:
    /// Acts in the runtime that owns it (it is one of its services).
    DesktopAppOpenSdk(Engine::Runtime& runtime, TestAdMode mode, AppOpenTestTimings timings = {});
    ~DesktopAppOpenSdk() override;

    void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request, LoadCallback callback) override;

    /// The card on screen, or nullptr.
    TestAdvertCard* ShownCard() const { return m_Card.Get(); }

private:
    class TestAppOpenAd;

    /// Shows an advert of this SDK.
    void Present(const std::shared_ptr<TestAppOpenAd>& ad);

    TestAdMode m_Mode;
    AppOpenTestTimings m_Timings;
    TestAdvertHost m_Host;
    /// Shared with the adverts handed out, which may outlive the SDK.
    std::shared_ptr<bool> m_Alive;
    Engine::Handle<TestAdvertCard> m_Card;
};

} // namespace Ads
