#pragma once
/// The level-completed screen's scene "Completed", stacked on the game screen
/// on the 640 x 1136 reference canvas: a dim backdrop that takes every touch,
/// the coin counter at the top right, and a card panel with "Picture
/// complete!", the finished picture, the reward counting up beside a coin,
/// the sun pill that claims twice the reward through a video advert, and the
/// plain claim under it. The whole screen fades in and out.

namespace Engine {
class Runtime;
} // namespace Engine

namespace Content {

/// Names of the objects that tests and tools look for.
inline constexpr const char* COMPLETED_AD_CLAIM_NAME = "AdClaim";
inline constexpr const char* COMPLETED_CLAIM_NAME = "Claim";
inline constexpr const char* COMPLETED_PICTURE_NAME = "Picture";

/// Registers the scene "Completed".
void RegisterCompletedScene(Engine::Runtime& runtime);

} // namespace Content
