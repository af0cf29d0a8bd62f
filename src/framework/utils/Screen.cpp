#include "framework/utils/Screen.h"

#include <memory>

#include "platform/android/JavaBridge.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Orvel::Utils {

namespace {

/// Width over height below which a screen is tall (9:16; not 640 / 1136, so
/// a 640 x 1136 screen counts as wide).
constexpr float STANDARD_SCREEN_RATIO = 0.5625f;

/// The runnable that sets the cutout mode, made on first use and kept for the
/// bridge it was made for.
struct CutoutRunnable {
    std::weak_ptr<Android::JavaBridge> bridge;
    std::shared_ptr<const Android::JavaRunnable> runnable;
};

/// Runs on the Android UI thread: lets the window use the cutout's short edges.
void ApplyShortEdgesCutout(const std::weak_ptr<Android::JavaBridge>& weakBridge)
{
    std::shared_ptr<Android::JavaBridge> bridge = weakBridge.lock();
    if (!bridge)
        return;
    std::unique_ptr<Android::JavaObject> activity = bridge->CurrentActivity();
    std::unique_ptr<Android::JavaObject> window = activity->CallObject("getWindow");
    std::unique_ptr<Android::JavaObject> attributes = window->CallObject("getAttributes");
    Engine::Log::InfoFormat("layoutInDisplayCutoutMode: {}", attributes->GetInt("layoutInDisplayCutoutMode"));
    attributes->SetInt("layoutInDisplayCutoutMode", Screen::CUTOUT_MODE_SHORT_EDGES);
    window->Call("setAttributes", {attributes.get()});
}

} // namespace

float Screen::Ratio()
{
    const Engine::DeviceInfo& device = Engine::Runtime::Current().Device();
    return device.screenHeight > 0 ? static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight) : 1.0f;
}

float Screen::GetLogicScreenHeight()
{
    const float ratio = Ratio();
    return ratio < STANDARD_SCREEN_RATIO ? REFERENCE_WIDTH / ratio : REFERENCE_HEIGHT;
}

float Screen::GetCanvasScalerMatch()
{
    return Ratio() >= STANDARD_SCREEN_RATIO ? 1.0f : 0.0f;
}

int Screen::GetSdkInt()
{
    std::unique_ptr<Android::JavaClass> version = Android::JavaBridge::Current().FindClass("android.os.Build$VERSION");
    return version->GetStaticInt("SDK_INT");
}

void Screen::SetFullScreen()
{
    if (GetSdkInt() < CUTOUT_SDK_LEVEL)
        return;
    std::shared_ptr<Android::JavaBridge> bridge = Android::JavaBridge::CurrentShared();
    CutoutRunnable& cached = Engine::Runtime::Current().Service<CutoutRunnable>();
    if (!cached.runnable || cached.bridge.lock() != bridge) {
        cached.bridge = bridge;
        cached.runnable = std::make_shared<const Android::JavaRunnable>([weak = cached.bridge] { ApplyShortEdgesCutout(weak); });
    }
    std::unique_ptr<Android::JavaObject> activity = bridge->CurrentActivity();
    activity->Call("runOnUiThread", {cached.runnable});
}

} // namespace Orvel::Utils
