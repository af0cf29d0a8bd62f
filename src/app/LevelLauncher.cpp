#include "app/LevelLauncher.h"

#include "framework/view/Manager.h"
#include "gameplay/GameController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace App {

namespace {

/// Frames before the start-up screen asks for the library: its first frame,
/// and the one it waits.
constexpr int START_UP_FRAMES = 2;

/// Asks for the game screen once the start-up screen has asked for the library.
class LevelOpener : public Engine::Component {
public:
    explicit LevelOpener(int level) : m_Level(level) {}
    void Start() override { StartRoutine(coOpen()); }

private:
    Engine::Routine coOpen()
    {
        co_await Engine::WaitFrames{START_UP_FRAMES};
        // The screen manager switches to the scene asked for last, with its own data.
        Orvel::View::Manager::Load(GameController::GAME_SCENE_NAME, m_Level);
        GetObject().Destroy();
    }

    int m_Level;
};

} // namespace

void StartLevel(Engine::Runtime& runtime, int level)
{
    Engine::Object& opener = runtime.CreateObject("LevelOpener");
    opener.AddComponent<LevelOpener>(level);
    runtime.DontDestroyOnLoad(opener);
}

} // namespace App
