#pragma once
/// Banner helpers for interface layouts on Android: the banner advert's
/// height on this device (the ad SDK's smart banner where it fits in the
/// reference canvas's bottom 100 units, else its standard banner), that
/// height as a share of the screen, and the bottom inset of the safe area.

namespace Orvel::Utils {

class Banner {
public:
    /// Static only.
    Banner() = delete;

    /// Logical height of the reference canvas left above the banner strip
    /// (1136 − 100): a banner whose logical height plus this exceeds the
    /// canvas height does not fit.
    static constexpr float CONTENT_HEIGHT = 1036;
    /// SDK level from which a fitting smart banner counts as the smart banner.
    static constexpr int SMART_BANNER_SDK_LEVEL = 28;

    /// The last GetBannerHeight chose the smart banner on SDK level 28 or
    /// later. False until then.
    static bool isSmartBanner();

    /// The y of the screen's safe area, in pixels from the bottom edge.
    static float GetSafeInsetBottom();
    /// The banner's height in pixels. Raises Android::JavaError when the
    /// bridge does (no Android system), after releasing its proxies.
    static float GetBannerHeight();
    /// GetBannerHeight() ÷ the screen height in pixels. Raises as GetBannerHeight.
    static float GetBannerHeightRatio();
    /// The platform's SDK level, as Screen::GetSdkInt.
    static int GetSdkInt();

protected:
    /// Records which banner size GetBannerHeight chose.
    static void SetIsSmartBanner(bool smart);
};

} // namespace Orvel::Utils
