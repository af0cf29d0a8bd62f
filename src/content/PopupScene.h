#pragma once
/// The "Popup" scene: the message popup's layout on the 640 x 1136 reference
/// canvas. A card panel (radius 32) scales in over the dimming shield with a
/// warning icon, the title in heading type, the message in body type, and
/// either OK as a sun pill or Yes (card button) and No (sun pill).

namespace Engine {
class Runtime;
} // namespace Engine

namespace Content {

/// Names of the popup's button objects, as tests and screens find them.
inline constexpr const char* POPUP_OK_BUTTON_NAME = "OkButton";
inline constexpr const char* POPUP_YES_BUTTON_NAME = "YesButton";
inline constexpr const char* POPUP_NO_BUTTON_NAME = "NoButton";

/// Registers the "Popup" scene with the runtime's scenes.
void RegisterPopupScene(Engine::Runtime& runtime);

} // namespace Content
