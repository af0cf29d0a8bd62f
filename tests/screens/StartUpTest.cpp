/*
 * Starts the game from its first scene and checks what start-up leaves behind: the scenes loaded,
 * the application settings, the music and the services that outlive the scene switch. A test
 * either loads the first scene itself and steps frame by frame, or calls StartGame and looks at
 * the result. Stored values and device options go in before that, because start-up reads them as
 * it runs.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "audio/AudioManager.h"
#include "framework/view/ManagerObject.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Log.h"
#include "screens/MainController.h"

using namespace Testing;
using Orvel::View::Manager;

namespace {

TEST(StartUp, OpensTheLibraryOnceOneFrameAfterItsWork)
{
    GameWorld game;
    std::vector<std::string> loads;
    // Subscribed before the first load, so that "Main" is recorded as well.
    game.runtime.Scenes().SubscribeLoaded([&loads](Engine::Scene& scene, Engine::LoadSceneMode) { loads.push_back(scene.Name()); });
    game.runtime.Scenes().LoadScene(Content::FIRST_SCENE_NAME, Engine::LoadSceneMode::Single);
    game.Step();
    ASSERT_EQ(loads, (std::vector<std::string>{"Main"}));
    ASSERT_NE(Manager::Object(), nullptr) << "the start-up work made the screen manager's object";
    EXPECT_EQ(Manager::Object()->GetState(), Orvel::View::ManagerObject::State::SHIELD_OFF) << "no fade yet: the routine waits one frame";
    game.Step();
    EXPECT_EQ(Manager::Object()->GetState(), Orvel::View::ManagerObject::State::SHIELD_FADE_OUT);
    ASSERT_TRUE(game.StepUntil([&game] { return game.Library() && !Manager::IsActiveShield(); }));
    // Five more seconds give a second load of the library time to show up in the list.
    game.StepSeconds(5);
    EXPECT_EQ(loads, (std::vector<std::string>{"Main", "LibraryNew"})) << "one Load of the library";
    EXPECT_EQ(Manager::stackCount(), 1);
}

TEST(StartUp, SetsTheFrameworksLookAndTheFrameRate)
{
    GameWorld game;
    ASSERT_TRUE(game.StartGame());
    EXPECT_FLOAT_EQ(Manager::GetSceneAnimationDuration(), 0.3f);
    EXPECT_EQ(Manager::GetShieldColor(), (Engine::Color{0, 0, 0, 0.85f}));
    EXPECT_EQ(game.runtime.Application().targetFrameRate, 60) << "the screen manager's set-up came after the start-up's 30";
    EXPECT_EQ(game.runtime.Application().requestedWidth, 720);
    EXPECT_EQ(game.runtime.Application().requestedHeight, 1280);
    EXPECT_EQ(game.analytics.InitializeCount(), 1);
    EXPECT_EQ(game.analytics.TrackingRequestCount(), 0) << "not an iPhone";
}

TEST(StartUp, StartsTheMusicOnThePersistentAudioManager)
{
    GameWorld game;
    ASSERT_TRUE(game.StartGame());
    AudioManager* audio = AudioManager::instance();
    ASSERT_NE(audio, nullptr) << "the first scene's audio manager survives the switch";
    ASSERT_NE(audio->m_BgmSource->GetClip(), nullptr);
    EXPECT_EQ(audio->m_BgmSource->GetClip()->Name(), "bgm");
    EXPECT_TRUE(audio->m_BgmSource->IsPlaying());
}

// An empty stored value leaves the key unwritten, which differs from a stored 0: the first gives
// full volume, the second silence.
struct VolumeCase {
    const char* name;
    std::optional<int> stored;
    float volume;
    int errors;
};

TEST(StartUp, RestoresTheMasterVolume)
{
    // Values outside 0 to 1 are clamped and reported: 5 becomes 1 and -3 becomes 0, with one error
    // each.
    const VolumeCase cases[] = {
        {"nothing stored", std::nullopt, 1, 0},
        {"silenced", 0, 0, 0},
        {"full", 1, 1, 0},
        {"above full", 5, 1, 1},
        {"below silence", -3, 0, 1},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps the error of one case out of the count of the next.
        Engine::Log::Capture log;
        GameWorld game;
        if (c.stored)
            game.runtime.Store().SetInt(MainController::GAME_VOLUME_KEY, *c.stored);
        ASSERT_TRUE(game.StartGame());
        EXPECT_FLOAT_EQ(game.runtime.Application().masterVolume, c.volume);
        EXPECT_EQ(log.Count(Engine::Log::Level::Error, "the stored master volume"), c.errors);
    }
}

// The limit itself counts as enough memory: 2047 gives level 1, 2048 gives level 0.
struct QualityCase {
    int memoryMegabytes;
    int qualityLevel;
};

TEST(StartUp, LowersTheQualityOnDevicesBelow2048Megabytes)
{
    for (const QualityCase& c : {QualityCase{2047, 1}, QualityCase{2048, 0}, QualityCase{512, 1}, QualityCase{8192, 0}}) {
        SCOPED_TRACE(c.memoryMegabytes);
        TestWorldOptions options;
        options.device.systemMemoryMegabytes = c.memoryMegabytes;
        GameWorld game(options);
        game.runtime.Scenes().LoadScene(Content::FIRST_SCENE_NAME, Engine::LoadSceneMode::Single);
        // One frame of the first scene is enough, so the level is set before the library opens.
        game.Step();
        EXPECT_EQ(game.runtime.Application().qualityLevel, c.qualityLevel);
    }
}

TEST(StartUp, TheFirstSceneCarriesThePersistentServices)
{
    GameWorld game;
    ASSERT_TRUE(game.StartGame());
    for (const char* name : {"MaxManager", "FacebookManager", "AudioManager"}) {
        SCOPED_TRACE(name);
        Engine::Object* service = game.Find(name);
        ASSERT_NE(service, nullptr);
        // The library has replaced the first scene by now; a service is still found because it
        // lives in the persistent scene.
        EXPECT_EQ(service->GetScene(), &game.runtime.Scenes().PersistentScene());
    }
    EXPECT_EQ(game.ads.CountCalls("InitializeSdk"), 1);
    EXPECT_EQ(game.social.InitCount(), 1) << "the event logger starts the social SDK to count the activation";
}

} // namespace
