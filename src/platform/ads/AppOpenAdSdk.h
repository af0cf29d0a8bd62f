#pragma once
/// The app-open ad SDK as the game uses it: load an app-open advert for an ad
/// unit; the completion callback receives the advert or an error, on the main
/// thread and never from inside Load.
///
/// Each runtime has one SDK in use (Of): the one installed, or else the
/// desktop test-advert SDK with adverts off.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/AppOpenAd.h"

namespace Engine {
class Runtime;
} // namespace Engine

namespace Ads {

class AppOpenAdSdk {
public:
    /// Receives the loaded advert and no error, or no advert and the error.
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error)>;

    virtual ~AppOpenAdSdk() = default;

    /// The SDK in use in a runtime (made on first use when none was installed).
    static AppOpenAdSdk& Of(Engine::Runtime& runtime);
    /// The SDK in use in the current runtime.
    static AppOpenAdSdk& Current();
    /// Puts an SDK in use in a runtime and returns it; the runtime keeps it.
    template <class T>
    static T& Install(Engine::Runtime& runtime, std::shared_ptr<T> sdk)
    {
        T& installed = *sdk;
        InstallShared(runtime, std::move(sdk));
        return installed;
    }

    /// Asks for an advert; the callback comes later, once.
    virtual void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request, LoadCallback callback) = 0;

private:
    static void InstallShared(Engine::Runtime& runtime, std::shared_ptr<AppOpenAdSdk> sdk);
};

} // namespace Ads
