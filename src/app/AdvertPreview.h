#pragma once
/// A screen to see and use the test adverts on: buttons that ask the ad
/// manager for an interstitial and a rewarded advert and open the mediation
/// debugger, with a line that tells what came of the last request. Each
/// advert moment can also be staged on its own, for screenshots:
///
///     piecewise --preview interstitial --screenshot shot.png --frames 220
///     piecewise --preview rewarded     --screenshot shot.png --frames 300
///     piecewise --preview popup        --screenshot shot.png --frames 150
///     piecewise --preview debugger     --screenshot shot.png --frames 180

#include <string_view>

namespace Engine {
class Runtime;
} // namespace Engine

namespace App {

/// Scene of the preview's screen.
inline constexpr const char* ADVERT_PREVIEW_SCENE_NAME = "AdvertPreview";

/// Which moment the preview stages by itself.
enum class AdvertMoment {
    /// None: the player taps.
    None,
    /// An interstitial, 2.5 s after start (its adverts load by 2 s).
    Interstitial,
    /// A rewarded advert, 2.5 s after start.
    Rewarded,
    /// A rewarded request 1.5 s after start, before one has loaded: the not-ready popup.
    Popup,
    /// The mediation debugger, 2.5 s after start.
    Debugger,
};

/// The moment named by a --preview value ("adverts": none).
AdvertMoment AdvertMomentNamed(std::string_view preview);

/// Registers the preview's screen and opens it (the services must be started).
void StartAdvertPreview(Engine::Runtime& runtime, AdvertMoment moment);

} // namespace App
