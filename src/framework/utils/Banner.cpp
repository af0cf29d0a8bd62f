/*
 * Measures the banner advert through the ad SDK's Java classes and turns the result into numbers
 * for layouts. GetBannerHeight does the work and, as a side effect, sets the per-runtime flag that
 * isSmartBanner reads, so that flag is current only after a height or ratio call.
 */
#include "framework/utils/Banner.h"

#include <memory>

#include "framework/utils/Screen.h"
#include "platform/android/JavaBridge.h"
#include "platform/engine/Runtime.h"

namespace Orvel::Utils {

namespace {

/// The banner size last chosen, one per runtime.
struct BannerState {
    bool isSmartBanner = false;
};

BannerState& State()
{
    return Engine::Runtime::Current().Service<BannerState>();
}

float ScreenHeightPixels()
{
    return static_cast<float>(Engine::Runtime::Current().Device().screenHeight);
}

} // namespace

bool Banner::isSmartBanner()
{
    return State().isSmartBanner;
}

void Banner::SetIsSmartBanner(bool smart)
{
    State().isSmartBanner = smart;
}

float Banner::GetSafeInsetBottom()
{
    return Engine::Runtime::Current().Device().safeArea.y;
}

float Banner::GetBannerHeight()
{
    Android::JavaBridge& bridge = Android::JavaBridge::Current();
    std::unique_ptr<Android::JavaObject> activity = bridge.CurrentActivity();
    std::unique_ptr<Android::JavaClass> adSize = bridge.FindClass("com.google.android.gms.ads.AdSize");
    std::unique_ptr<Android::JavaObject> smart = adSize->GetStaticObject("SMART_BANNER");
    const int smartPixels = smart->CallInt("getHeightInPixels", {activity.get()});

    const float logicHeight = Screen::GetLogicScreenHeight();
    // Converts pixels to canvas units: on a 1080 x 1920 screen the canvas is 1136 high, so 150
    // pixels give 88.75, which fits beside 1036, while 180 give 106.5 and do not.
    const float smartLogicHeight = logicHeight / ScreenHeightPixels() * static_cast<float>(smartPixels);
    if (smartLogicHeight + CONTENT_HEIGHT > logicHeight) {
        SetIsSmartBanner(false);
        std::unique_ptr<Android::JavaObject> standard = adSize->GetStaticObject("BANNER");
        return static_cast<float>(standard->CallInt("getHeightInPixels", {activity.get()}));
    }
    // Below level 28 the flag becomes false although the smart banner's height is still returned.
    SetIsSmartBanner(GetSdkInt() >= SMART_BANNER_SDK_LEVEL);
    return static_cast<float>(smartPixels);
}

float Banner::GetBannerHeightRatio()
{
    return GetBannerHeight() / ScreenHeightPixels();
}

int Banner::GetSdkInt()
{
    return Screen::GetSdkInt();
}

} // namespace Orvel::Utils
