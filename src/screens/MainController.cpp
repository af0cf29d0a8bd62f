/*
 * Applies the device and application settings, then hands over to the library. Awake settles the
 * quality level; Start launches coStartUp, which sets resolution, frame rate and volume before it
 * touches the music and the screen manager, and loads the next scene last.
 */
#include "screens/MainController.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "framework/view/Manager.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "services/AnalyticsEvents.h"

void MainController::Awake()
{
    Engine::Runtime& runtime = GetRuntime();
    if (runtime.Device().systemMemoryMegabytes < LOW_MEMORY_MEGABYTES)
        runtime.Application().qualityLevel = LOW_QUALITY_LEVEL;
}

void MainController::Start()
{
    Engine::Log::Detail("the start-up screen begins its work");
    StartRoutine(coStartUp());
}

Engine::Routine MainController::coStartUp()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::ApplicationSettings& application = runtime.Application();
    application.requestedWidth = SCREEN_WIDTH;
    application.requestedHeight = SCREEN_HEIGHT;
    application.targetFrameRate = TARGET_FRAME_RATE;

    // The store holds a whole number, so only 0 and 1 pass the check unchanged: a stored 5 plays
    // at 1, a stored -2 at 0.
    const int storedVolume = runtime.Store().GetInt(GAME_VOLUME_KEY, DEFAULT_GAME_VOLUME);
    float volume = static_cast<float>(storedVolume);
    if (volume < 0 || volume > 1) {
        // Nothing in the game writes the key; a value outside 0..1 is not a volume.
        volume = std::clamp(volume, 0.0f, 1.0f);
        Engine::Log::ErrorFormat("the stored master volume {} is outside 0 to 1; the game plays at {}", storedVolume, volume);
    }
    application.masterVolume = volume;

    // Without an audio manager the start-up goes on, just without music.
    if (AudioManager* audio = AudioManager::instance())
        audio->PlayBgm(MUSIC_NAME, 1);

    // The screen manager's first use: its set-up raises the frame rate to 60
    // and makes the persistent manager object.
    Orvel::View::Manager::SetSceneAnimationDuration(SCENE_ANIMATION_SECONDS);
    Orvel::View::Manager::SetShieldColor({0, 0, 0, SHIELD_ALPHA});
    AnalyticsEvents::StartAnalytics();

    // Everything above runs before this first wait; only the scene load is put off to the next
    // frame.
    co_await Engine::WaitFrames{1};
    Orvel::View::Manager::Load(LIBRARY_SCENE_NAME);
}
