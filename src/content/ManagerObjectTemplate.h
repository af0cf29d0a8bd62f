#pragma once
/// The object template "ManagerObject": the screen framework's persistent
/// object with its background and interface cameras, its own canvas and the
/// shield image covering the display.

namespace Engine {
class Runtime;
} // namespace Engine

namespace Content {

/// Resource path of the template, as the screen manager looks it up.
inline constexpr const char* MANAGER_OBJECT_TEMPLATE_PATH = "ManagerObject";
/// Sorting order of the manager object's canvas: above every screen and the loading screen.
inline constexpr int MANAGER_OBJECT_SORTING_ORDER = 100;

/// Registers the template in the runtime's resources.
void RegisterManagerObjectTemplate(Engine::Runtime& runtime);

} // namespace Content
