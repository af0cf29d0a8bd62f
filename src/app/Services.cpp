/*
 * Connects the program's outside services to the runtime before its first frame. The journal's
 * destination is chosen first, then the two advert SDKs are installed in the same mode, then the
 * template and the popup scene are registered. The managers come last, in the persistent scene, so
 * what they may look up is already in place.
 */
#include "app/Services.h"

#include "content/ManagerObjectTemplate.h"
#include "content/PopupScene.h"
#include "platform/ads/DesktopAppOpenSdk.h"
#include "platform/ads/DesktopMediationSdk.h"
#include "platform/analytics/EventJournal.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "services/FacebookManager.h"
#include "services/MaxManager.h"

namespace App {

namespace {
constexpr const char* STANDARD_OUTPUT = "-";
} // namespace

void StartServices(Engine::Runtime& runtime, const Options& options)
{
    Analytics::EventJournal& journal = Analytics::EventJournal::Of(runtime);
    // An empty optional never equals a string, so without --events both branches are skipped and
    // the journal keeps its default destination.
    if (options.events == STANDARD_OUTPUT)
        journal.SetDestination(Analytics::EventJournal::Destination::ToStandardOutput());
    else if (options.events)
        journal.SetDestination(Analytics::EventJournal::Destination::ToFile(*options.events));

    Ads::MediationSdk::Install(runtime, std::make_shared<Ads::DesktopMediationSdk>(runtime, options.ads));
    Ads::AppOpenAdSdk::Install(runtime, std::make_shared<Ads::DesktopAppOpenSdk>(runtime, options.ads));
    Engine::Log::InfoFormat("test adverts: {} mode", Ads::TestAdModeName(options.ads));

    Content::RegisterManagerObjectTemplate(runtime);
    Content::RegisterPopupScene(runtime);

    Engine::Scene& persistent = runtime.Scenes().PersistentScene();
    persistent.CreateRoot("MaxManager").AddComponent<MaxManager>();
    persistent.CreateRoot("FacebookManager").AddComponent<FacebookManager>();
}

} // namespace App
