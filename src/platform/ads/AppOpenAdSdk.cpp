/*
 * Keeps one app-open SDK per runtime in a service slot, which Of fills on first use and
 * InstallShared overwrites.
 */
#include "platform/ads/AppOpenAdSdk.h"

#include "platform/ads/DesktopAppOpenSdk.h"
#include "platform/engine/Runtime.h"

namespace Ads {

namespace {
/// The SDK in use in one runtime.
struct InstalledAppOpenAdSdk {
    std::shared_ptr<AppOpenAdSdk> sdk;
};
} // namespace

AppOpenAdSdk& AppOpenAdSdk::Of(Engine::Runtime& runtime)
{
    InstalledAppOpenAdSdk& slot = runtime.Service<InstalledAppOpenAdSdk>();
    if (!slot.sdk)
        slot.sdk = std::make_shared<DesktopAppOpenSdk>(runtime, TestAdMode::Off);
    return *slot.sdk;
}

AppOpenAdSdk& AppOpenAdSdk::Current()
{
    return Of(Engine::Runtime::Current());
}

void AppOpenAdSdk::InstallShared(Engine::Runtime& runtime, std::shared_ptr<AppOpenAdSdk> sdk)
{
    // Replacing the SDK drops the slot's share of the old one, so references obtained earlier from
    // Of may dangle.
    runtime.Service<InstalledAppOpenAdSdk>().sdk = std::move(sdk);
}

} // namespace Ads
