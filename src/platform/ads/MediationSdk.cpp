/*
 * Keeps one shared SDK pointer per runtime as a runtime service, filled by installation or, on
 * first use, by a desktop SDK with adverts off.
 */
#include "platform/ads/MediationSdk.h"

#include "platform/ads/DesktopMediationSdk.h"
#include "platform/engine/Runtime.h"

namespace Ads {

namespace {
/// The SDK in use in one runtime.
struct InstalledMediationSdk {
    std::shared_ptr<MediationSdk> sdk;
};
} // namespace

MediationSdk& MediationSdk::Of(Engine::Runtime& runtime)
{
    InstalledMediationSdk& slot = runtime.Service<InstalledMediationSdk>();
    if (!slot.sdk)
        slot.sdk = std::make_shared<DesktopMediationSdk>(runtime, TestAdMode::Off);
    return *slot.sdk;
}

MediationSdk& MediationSdk::Current()
{
    return Of(Engine::Runtime::Current());
}

void MediationSdk::InstallShared(Engine::Runtime& runtime, std::shared_ptr<MediationSdk> sdk)
{
    // Replaces whatever was in use. Handlers subscribed to the former SDK stay with it and are not
    // carried over.
    runtime.Service<InstalledMediationSdk>().sdk = std::move(sdk);
}

} // namespace Ads
