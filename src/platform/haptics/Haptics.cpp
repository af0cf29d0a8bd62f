#include "platform/haptics/Haptics.h"

#include "platform/engine/Runtime.h"
#include "platform/haptics/DesktopHaptics.h"

namespace Haptics {

namespace {

/// The device in use in one runtime.
struct InstalledHaptics {
    std::shared_ptr<HapticsDevice> device;
};

void PlayOnCurrent(Feedback feedback)
{
    // Haptics are a nicety: without a runtime there is nothing to play them on.
    if (Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull())
        Of(*runtime).Play(feedback);
}

} // namespace

std::string_view FeedbackName(Feedback feedback)
{
    switch (feedback) {
    case Feedback::Selection: return "selection";
    case Feedback::LightImpact: return "light impact";
    case Feedback::Success: return "success";
    }
    return "selection";
}

HapticsDevice& Of(Engine::Runtime& runtime)
{
    InstalledHaptics& slot = runtime.Service<InstalledHaptics>();
    if (!slot.device)
        slot.device = std::make_shared<DesktopHaptics>();
    return *slot.device;
}

void InstallShared(Engine::Runtime& runtime, std::shared_ptr<HapticsDevice> device)
{
    runtime.Service<InstalledHaptics>().device = std::move(device);
}

void Selection()
{
    PlayOnCurrent(Feedback::Selection);
}

void LightImpact()
{
    PlayOnCurrent(Feedback::LightImpact);
}

void Success()
{
    PlayOnCurrent(Feedback::Success);
}

} // namespace Haptics
