#pragma once
/// The scenes of the four screens the game never opens on its own, each on
/// the paper with its name as a heading, above the banner strip:
///   "Home"      the home screen
///   "Gallery"   the gallery, with a Next pill bound to its (empty) handler
///   "Gameplay"  a coin that follows the pointer through the scene's main
///               camera, and the frame rate at the top left
///   "Template"  the screen new screens are copied from, with its data-model marker

namespace Engine {
class Runtime;
} // namespace Engine

namespace Content {

/// Name of the object that follows the pointer on the "Gameplay" screen.
inline constexpr const char* GAMEPLAY_FOLLOWER_NAME = "Follower";

/// Registers the four scenes.
void RegisterMinorScenes(Engine::Runtime& runtime);

} // namespace Content
