/*
 * Keeps one SDK slot per runtime: Of fills an empty slot with the desktop SDK, and InstallShared
 * replaces whatever the slot holds.
 */
#include "platform/social/SocialSdk.h"

#include "platform/analytics/EventJournal.h"
#include "platform/engine/Runtime.h"
#include "platform/social/DesktopSocialSdk.h"

namespace Social {

namespace {
/// The SDK in use in one runtime.
struct InstalledSocialSdk {
    std::shared_ptr<SocialSdk> sdk;
};
} // namespace

SocialSdk& SocialSdk::Of(Engine::Runtime& runtime)
{
    InstalledSocialSdk& slot = runtime.Service<InstalledSocialSdk>();
    // Creation waits for the first use; installing a null pointer empties the slot, so the next
    // use makes a desktop SDK.
    if (!slot.sdk)
        slot.sdk = std::make_shared<DesktopSocialSdk>(Analytics::EventJournal::Of(runtime));
    return *slot.sdk;
}

SocialSdk& SocialSdk::Current()
{
    return Of(Engine::Runtime::Current());
}

void SocialSdk::InstallShared(Engine::Runtime& runtime, std::shared_ptr<SocialSdk> sdk)
{
    runtime.Service<InstalledSocialSdk>().sdk = std::move(sdk);
}

} // namespace Social
