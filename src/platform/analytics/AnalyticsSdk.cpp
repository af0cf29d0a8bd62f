/*
 * Keeps the SDK in use in a slot that is itself a service of the runtime, so each runtime has its
 * own. InstallShared replaces what the slot holds, while Of fills an empty slot with the desktop
 * SDK, bound to the same runtime's journal.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include "platform/analytics/DesktopAnalyticsSdk.h"
#include "platform/engine/Runtime.h"

namespace Analytics {

namespace {
/// The SDK in use in one runtime.
struct InstalledAnalyticsSdk {
    std::shared_ptr<AnalyticsSdk> sdk;
};
} // namespace

std::string_view ProgressionStatusName(ProgressionStatus status)
{
    return status == ProgressionStatus::Start ? "start" : "complete";
}

AnalyticsSdk& AnalyticsSdk::Of(Engine::Runtime& runtime)
{
    InstalledAnalyticsSdk& slot = runtime.Service<InstalledAnalyticsSdk>();
    if (!slot.sdk)
        slot.sdk = std::make_shared<DesktopAnalyticsSdk>(EventJournal::Of(runtime));
    return *slot.sdk;
}

AnalyticsSdk& AnalyticsSdk::Current()
{
    return Of(Engine::Runtime::Current());
}

void AnalyticsSdk::InstallShared(Engine::Runtime& runtime, std::shared_ptr<AnalyticsSdk> sdk)
{
    // Drops the slot's share of the previous SDK, so references taken from Of earlier may end
    // here.
    runtime.Service<InstalledAnalyticsSdk>().sdk = std::move(sdk);
}

} // namespace Analytics
