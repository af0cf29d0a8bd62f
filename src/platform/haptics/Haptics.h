#pragma once
/// The device's haptic feedback: a selection tick, a light impact and a
/// success pattern. Game code calls the three functions below; they play on
/// the device in use in the current runtime: the one installed, or else the
/// desktop one, which writes a debug line.
///
///     Haptics::Selection();                       // a piece is picked up
///     Haptics::Install(runtime, std::make_shared<Haptics::RecordingHaptics>());

#include <memory>
#include <string_view>

namespace Engine {
class Runtime;
} // namespace Engine

namespace Haptics {

/// The kinds of feedback the game gives.
enum class Feedback { Selection, LightImpact, Success };
/// "selection", "light impact" or "success".
std::string_view FeedbackName(Feedback feedback);

/// What plays haptic feedback.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    /// Plays one feedback at once.
    virtual void Play(Feedback feedback) = 0;
};

/// The device in use in a runtime (made on first use when none was installed).
HapticsDevice& Of(Engine::Runtime& runtime);
/// Puts a device in use in a runtime and returns it; the runtime keeps it.
void InstallShared(Engine::Runtime& runtime, std::shared_ptr<HapticsDevice> device);
template <class T>
T& Install(Engine::Runtime& runtime, std::shared_ptr<T> device)
{
    T& installed = *device;
    InstallShared(runtime, std::move(device));
    return installed;
}

/// Selection feedback on the current runtime's device.
void Selection();
/// Light-impact feedback on the current runtime's device.
void LightImpact();
/// Success feedback on the current runtime's device.
void Success();

} // namespace Haptics
