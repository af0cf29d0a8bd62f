#pragma once
/// The start-up screen's scene "Main", the first scene of the game: the paper,
/// and from the second frame on the first level's picture, its last pieces
/// tumbling into place, with the word "Piecewise" over it; beside the screen, the persistent services the whole
/// run uses: the ad manager (MaxManager), the event logger (FacebookManager)
/// and the audio manager with its music, effects and voice sources. Each
/// service keeps itself alive across scene switches.

namespace Engine {
class Runtime;
} // namespace Engine

namespace Content {

/// Names of the service objects of the scene.
inline constexpr const char* MAX_MANAGER_NAME = "MaxManager";
inline constexpr const char* FACEBOOK_MANAGER_NAME = "FacebookManager";
inline constexpr const char* AUDIO_MANAGER_NAME = "AudioManager";
/// The level whose pieces tumble in behind the title.
inline constexpr int START_UP_LEVEL = 1;

/// Registers the scene "Main".
void RegisterMainScene(Engine::Runtime& runtime);

} // namespace Content
