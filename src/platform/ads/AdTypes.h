#pragma once
/// The records that the advert SDKs hand to their event handlers, and the
/// small values their operations take.

#include <cstdint>
#include <string>

namespace Ads {

/// What the mediation SDK reports once it has started.
struct SdkConfiguration {
    /// Two-letter country code of the device, as the SDK sees it ("" when unknown).
    std::string countryCode;
};

/// One advert of the mediation SDK, as its events describe it.
struct AdInfo {
    /// The ad unit the advert belongs to.
    std::string adUnitId;
    /// "INTER", "REWARDED" or "BANNER".
    std::string format;
    /// The network that served the advert.
    std::string networkName;
    /// The placement name the advert was shown with ("" for none).
    std::string placement;
    /// Revenue of this impression in US dollars (0 when unknown).
    double revenue = 0;
};

/// Why a load or a display of the mediation SDK failed.
struct ErrorInfo {
    /// The SDK's error code (204: no fill).
    int code = 0;
    /// What went wrong, in words.
    std::string message;
};

/// The reward that a rewarded advert grants when it was watched to the end.
struct Reward {
    /// What is rewarded ("coins"), as the ad unit is set up.
    std::string label;
    /// How much of it.
    int amount = 0;
};

/// Where the banner sits on the screen.
enum class BannerPosition { TopCenter, BottomCenter };

/// Orientation an app-open advert is made for.
enum class ScreenOrientation { Portrait, Landscape };

/// A request for an app-open advert; the default one has no keywords and no extras.
struct AdRequest {};

/// Why an app-open advert could not be loaded.
struct LoadAdError {
    /// What went wrong, in words.
    std::string message;
};

/// Why an app-open advert could not be shown.
struct AdError {
    /// What went wrong, in words.
    std::string message;
};

/// What one impression of an app-open advert earned.
struct AdValue {
    /// ISO 4217 code, "USD" for example.
    std::string currencyCode;
    /// In millionths of the currency's unit.
    std::int64_t value = 0;
};

} // namespace Ads
