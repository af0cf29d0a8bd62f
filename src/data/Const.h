#pragma once
/// Build constants: the advert account values (build settings) and the advert
/// showing rules.

/// Constants fixed when the game is built. The account values come from the
/// CMake cache variables PIECEWISE_MAX_SDK_KEY, PIECEWISE_MAX_INTERSTITIAL_ID,
/// PIECEWISE_MAX_REWARD_ID, PIECEWISE_MAX_BANNER_ID and
/// PIECEWISE_APP_OPEN_AD_UNIT_ID, whose form is checked at configure time; the
/// defaults are placeholders of the right form.
class Const {
public:
    /// Ad mediation SDK key: 86 letters, digits and hyphens.
    static const char* const MAX_SDK_KEY;
    /// Interstitial ad unit id: 16 lowercase hexadecimal digits.
    static const char* const MAX_INTERSTITIAL_ID;
    /// Rewarded ad unit id: 16 lowercase hexadecimal digits.
    static const char* const MAX_REWARD_ID;
    /// Banner ad unit id: 16 lowercase hexadecimal digits.
    static const char* const MAX_BANNER_ID;
    /// Whether the banner is shown (1) or not (0).
    static constexpr int SHOW_BANNER = 1;
    /// Interstitials are shown only for level numbers above this.
    static constexpr int ADS_START = 0;
    /// Fewest seconds between two interstitials.
    static constexpr int ADS_FREQUENCE = 45;
    /// App-open ad unit id, "ca-app-pub-<16 digits>/<10 digits>"; the app-open
    /// advert carries its own and does not read this one.
    static const char* const APP_OPEN_AD_UNIT_ID;
    /// Not read by the game.
    static constexpr int MAX_NORMAL_LEVEL = 1;
    /// Not read by the game.
    static constexpr int MAX_SPECIAL_LEVEL = 1;
};
