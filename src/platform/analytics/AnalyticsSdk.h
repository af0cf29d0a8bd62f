#pragma once
/// The analytics SDK as the game uses it: start it (on the iPhone after the
/// tracking-authorisation question), and send level progression events.
///
/// Each runtime has one SDK in use (Of): the one installed, or else the
/// desktop SDK, which writes the calls into the runtime's event journal.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Runtime;
} // namespace Engine

namespace Analytics {

/// The stage of a level that a progression event reports.
enum class ProgressionStatus { Start, Complete };
/// "start" or "complete".
std::string_view ProgressionStatusName(ProgressionStatus status);

/// The four answers to the tracking-authorisation question; the SDK calls one
/// of them once, on the main thread. An empty one is skipped.
struct TrackingAuthorizationListener {
    std::function<void()> notDetermined;
    std::function<void()> restricted;
    std::function<void()> denied;
    std::function<void()> authorized;
};

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    /// The SDK in use in a runtime (made on first use when none was installed).
    static AnalyticsSdk& Of(Engine::Runtime& runtime);
    /// The SDK in use in the current runtime.
    static AnalyticsSdk& Current();
    /// Puts an SDK in use in a runtime and returns it; the runtime keeps it.
    template <class T>
    static T& Install(Engine::Runtime& runtime, std::shared_ptr<T> sdk)
    {
        T& installed = *sdk;
        InstallShared(runtime, std::move(sdk));
        return installed;
    }

    /// Starts the SDK; its keys are its own settings.
    virtual void Initialize() = 0;
    /// Asks the player whether the app may track them (iPhone); one of the
    /// listener's outcomes follows.
    virtual void RequestTrackingAuthorization(TrackingAuthorizationListener listener) = 0;
    /// Sends a progression event with one progression name.
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;

private:
    static void InstallShared(Engine::Runtime& runtime, std::shared_ptr<AnalyticsSdk> sdk);
};

} // namespace Analytics
