#pragma once
/// A small layout that shows the screen framework at work: a main screen
/// "PreviewMain" (coloured background and a title) and, 1.5 s of real time
/// after start, a stacked screen "PreviewPopup" that scales in over the
/// dimming shield.

namespace Engine {
class Runtime;
} // namespace Engine

namespace Content {

/// Scene of the preview's main screen.
inline constexpr const char* PREVIEW_MAIN_SCENE_NAME = "PreviewMain";
/// Scene of the screen stacked on it.
inline constexpr const char* PREVIEW_POPUP_SCENE_NAME = "PreviewPopup";
/// Real time from the start of the preview to the request for the popup.
inline constexpr float PREVIEW_POPUP_DELAY_SECONDS = 1.5f;
/// At 60 frames per second, a frame in the middle of the popup's show
/// transition (the popup half grown, the shield dimming the main screen).
inline constexpr int PREVIEW_POPUP_TRANSITION_FRAME = 104;

/// Registers the "ManagerObject" template and both scenes, and adds a
/// persistent object that opens the main screen on its first frame and then
/// adds the popup.
void RegisterFrameworkPreview(Engine::Runtime& runtime);

} // namespace Content
