/*
 * Holds one shared bridge per runtime in a runtime service and reaches the current activity
 * through it. The lookups all go through Slot, which fills an empty slot with the desktop bridge;
 * InstallShared writes to the slot directly, so installing first creates no desktop bridge.
 */
#include "platform/android/JavaBridge.h"

#include "platform/android/DesktopJavaBridge.h"
#include "platform/engine/Runtime.h"

namespace Android {

namespace {
/// The bridge in use in one runtime.
struct InstalledJavaBridge {
    std::shared_ptr<JavaBridge> bridge;
};
} // namespace

std::shared_ptr<JavaBridge>& JavaBridge::Slot(Engine::Runtime& runtime)
{
    std::shared_ptr<JavaBridge>& bridge = runtime.Service<InstalledJavaBridge>().bridge;
    if (!bridge)
        bridge = std::make_shared<DesktopJavaBridge>();
    return bridge;
}

JavaBridge& JavaBridge::Of(Engine::Runtime& runtime)
{
    return *Slot(runtime);
}

std::shared_ptr<JavaBridge> JavaBridge::CurrentShared()
{
    return Slot(Engine::Runtime::Current());
}

JavaBridge& JavaBridge::Current()
{
    return Of(Engine::Runtime::Current());
}

void JavaBridge::InstallShared(Engine::Runtime& runtime, std::shared_ptr<JavaBridge> bridge)
{
    runtime.Service<InstalledJavaBridge>().bridge = std::move(bridge);
}

std::unique_ptr<JavaObject> JavaBridge::CurrentActivity()
{
    // The class proxy is released on return; the activity proxy has its own owner, the caller.
    std::unique_ptr<JavaClass> player = FindClass(PLAYER_CLASS);
    return player->GetStaticObject(CURRENT_ACTIVITY_FIELD);
}

} // namespace Android
