#pragma once
/// Everything the game's scenes and templates need, registered at once: the
/// screen framework's "ManagerObject", and the scenes "Main" (the first),
/// "LibraryNew", "Game", "Completed", "Popup", "Home", "Gallery", "Gameplay"
/// and "Template".

namespace Engine {
class Runtime;
} // namespace Engine

namespace Content {

/// The scene the game starts with.
inline constexpr const char* FIRST_SCENE_NAME = "Main";

/// Registers every scene and template of the game with the runtime.
void RegisterGameContent(Engine::Runtime& runtime);

} // namespace Content
