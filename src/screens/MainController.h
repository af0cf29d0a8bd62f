#pragma once
/// The start-up screen, the first scene of the game: it lowers the graphics
/// quality on small devices, asks for the portrait resolution and frame rate,
/// restores the master volume, starts the music, sets the screen framework's
/// look, starts the analytics SDK and, one frame later, opens the library.

#include <string>

#include "framework/view/Controller.h"

class MainController : public Orvel::View::Controller {
public:
    /// The start-up screen's scene.
    static constexpr const char* MAIN_SCENE_NAME = "Main";
    /// The scene opened once the start-up work is done.
    static constexpr const char* LIBRARY_SCENE_NAME = "LibraryNew";
    /// Devices with less system memory than this, in megabytes, get LOW_QUALITY_LEVEL.
    static constexpr int LOW_MEMORY_MEGABYTES = 2048;
    /// The project's second quality level (index 1), for small devices.
    static constexpr int LOW_QUALITY_LEVEL = 1;
    /// The resolution and frame rate asked for at start-up.
    static constexpr int SCREEN_WIDTH = 720;
    static constexpr int SCREEN_HEIGHT = 1280;
    static constexpr int TARGET_FRAME_RATE = 30;
    /// Key of the master volume in the key-value store (read only), and its default.
    static constexpr const char* GAME_VOLUME_KEY = "GAME_VOLUME";
    static constexpr int DEFAULT_GAME_VOLUME = 1;
    /// The music started at start-up.
    static constexpr const char* MUSIC_NAME = "bgm";
    /// The screen framework's transition length, seconds, and its dimming shield.
    static constexpr float SCENE_ANIMATION_SECONDS = 0.3f;
    static constexpr float SHIELD_ALPHA = 0.85f;

    /// "Main".
    std::string SceneName() const override { return MAIN_SCENE_NAME; }
    /// Lowers the quality level on devices below LOW_MEMORY_MEGABYTES.
    void Awake() override;
    /// Runs the start-up routine.
    void Start() override;

private:
    Engine::Routine coStartUp();
};
