/*
 * Prepares the runtime for the game screen and leaves the load itself to a one-shot component.
 * StartLevel registers the object template and the game scene, builds the audio manager, then
 * creates an opener object. When the opener's Start runs, it loads the screen with the level
 * number and destroys its own object, so the load happens once.
 */
#include "app/LevelLauncher.h"

#include <memory>

#include "audio/AudioManager.h"
#include "content/GameScene.h"
#include "content/ManagerObjectTemplate.h"
#include "framework/view/Manager.h"
#include "gameplay/GameController.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace App {

namespace {

/// Loads the game screen on its first frame, once the runtime runs.
class LevelOpener : public Engine::Component {
public:
    explicit LevelOpener(int level) : m_Level(level) {}
    void Start() override
    {
        Orvel::View::Manager::Load(GameController::GAME_SCENE_NAME, m_Level);
        GetObject().Destroy();
    }

private:
    int m_Level;
};

void AddAudioManager(Engine::Runtime& runtime)
{
    Engine::Object& root = runtime.CreateObject("AudioManager");
    auto source = [&root](const char* name) -> Engine::AudioSource& {
        return root.AddChild(std::make_unique<Engine::Object>(name)).AddComponent<Engine::AudioSource>();
    };
    Engine::AudioSource& music = source("Bgm");
    music.SetLoop(true);
    Engine::AudioSource& effects = source("Sfx");
    Engine::AudioSource& voice = source("Voice");
    auto& manager = root.AddComponent<AudioManager>();
    manager.m_BgmSource = &music;
    manager.m_SfxSource = &effects;
    manager.m_VoiceSource = &voice;
}

} // namespace

void StartLevel(Engine::Runtime& runtime, int level)
{
    Content::RegisterManagerObjectTemplate(runtime);
    Content::RegisterGameScene(runtime);
    AddAudioManager(runtime);
    Engine::Object& opener = runtime.CreateObject("LevelOpener");
    opener.AddComponent<LevelOpener>(level);
    // main asks for the first scene in Single mode just before calling StartLevel; the opener has
    // to survive that load for its Start to run.
    runtime.DontDestroyOnLoad(opener);
}

} // namespace App
