#pragma once
/// The social SDK as the game uses it: start it, count an app activation, and
/// log app events with an optional amount to add up and a parameter map.
///
/// Each runtime has one SDK in use (Of): the one installed, or else the
/// desktop SDK, which writes the calls into the runtime's event journal.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace Engine {
class Runtime;
} // namespace Engine

namespace Social {

/// A value of an app event's parameter.
using ParameterValue = std::variant<bool, int, std::int64_t, double, std::string>;
/// Parameters by name.
using Parameters = std::map<std::string, ParameterValue>;

class SocialSdk {
public:
    virtual ~SocialSdk() = default;

    /// The SDK in use in a runtime (made on first use when none was installed).
    static SocialSdk& Of(Engine::Runtime& runtime);
    /// The SDK in use in the current runtime.
    static SocialSdk& Current();
    /// Puts an SDK in use in a runtime and returns it; the runtime keeps it.
    template <class T>
    static T& Install(Engine::Runtime& runtime, std::shared_ptr<T> sdk)
    {
        T& installed = *sdk;
        InstallShared(runtime, std::move(sdk));
        return installed;
    }

    /// The SDK has started.
    virtual bool IsInitialized() const = 0;
    /// Starts the SDK (the app's id is its own setting; no hide-game callback,
    /// no stored authorisation); onInitComplete runs once it has started,
    /// and never when it cannot start.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    /// Counts one activation of the app.
    virtual void ActivateApp() = 0;
    /// Queues an app event for sending.
    virtual void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum, const Parameters& parameters) = 0;

private:
    static void InstallShared(Engine::Runtime& runtime, std::shared_ptr<SocialSdk> sdk);
};

} // namespace Social
