#pragma once
/// A test world with the whole game's content: every scene and template
/// registered as the program does, a recording render device (images are
/// read for their size, nothing is drawn), the scripted advert, analytics and
/// social SDKs, and helpers to start at "Main", find objects and tap them
/// through the scripted pointer. Frames are 1/60 s, as the game runs.
///
///     GameWorld game;
///     game.StoreRecord(R"({"current_normal_level":3})");
///     game.StartGame();                       // the library is in front
///     game.TapOn(*game.Entry(3));

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "data/User.h"
#include "framework/view/Controller.h"
#include "framework/view/Manager.h"
#include "platform/ads/ScriptedAppOpenSdk.h"
#include "platform/ads/ScriptedMediationSdk.h"
#include "platform/analytics/ScriptedAnalyticsSdk.h"
#include "platform/backend/RecordingRenderDevice.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Clock.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/social/ScriptedSocialSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "screens/LibraryController.h"
#include "screens/LibraryItem.h"
#include "support/SceneQueries.h"
#include "support/TestWorld.h"

namespace Testing {

class GameWorld {
public:
    /// One frame of the game.
    static constexpr double FRAME = 1.0 / 60.0;

    explicit GameWorld(TestWorldOptions options = {})
        : world(std::move(options))
        , runtime(world.Runtime())
        , ads(Ads::MediationSdk::Install(runtime, std::make_shared<Ads::ScriptedMediationSdk>()))
        , appOpen(Ads::AppOpenAdSdk::Install(runtime, std::make_shared<Ads::ScriptedAppOpenSdk>()))
        , analytics(Analytics::AnalyticsSdk::Install(runtime, std::make_shared<Analytics::ScriptedAnalyticsSdk>()))
        , social(Social::SocialSdk::Install(runtime, std::make_shared<Social::ScriptedSocialSdk>()))
        , haptics(Haptics::Install(runtime, std::make_shared<Haptics::RecordingHaptics>()))
    {
        runtime.GetTime().SetWallClock(&wallClock);
        auto device = std::make_unique<Engine::RecordingRenderDevice>(runtime.Device().screenWidth, runtime.Device().screenHeight);
        recorder = device.get();
        runtime.SetRenderDevice(std::move(device));
        Content::RegisterGameContent(runtime);
    }

    /// The data folder the store lives in (when the world keeps it on disk).
    const std::filesystem::path& DataFolder() const { return world.DataFolder(); }

    /// Writes the stored player record before anything reads it.
    void StoreRecord(const std::string& json) { runtime.Store().SetString(User::USER_DATA_KEY, json); }
    /// The stored player record's text.
    std::string StoredRecord() { return runtime.Store().GetString(User::USER_DATA_KEY); }

    void Step(int frames = 1) { world.StepFrames(frames, FRAME); }
    /// Runs frames until `seconds` of game time have passed.
    void StepSeconds(double seconds) { world.StepFor(seconds, FRAME); }
    /// Steps until the condition holds; false if it still does not after maxFrames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }

    /// Loads "Main" as the program does and steps until the library is the
    /// main screen with every fade over; false if it never is.
    bool StartGame()
    {
        runtime.Scenes().LoadScene(Content::FIRST_SCENE_NAME, Engine::LoadSceneMode::Single);
        // The start-up screen uses the screen manager first, as in the program.
        Step();
        return StepUntil([this] { return Library() && !Orvel::View::Manager::IsActiveShield(); });
    }
    /// Steps until the screen in front is of type T and no shield is up.
    template <class T>
    T* WaitForScreen(int maxFrames = 600)
    {
        StepUntil([] { return dynamic_cast<T*>(Orvel::View::Manager::TopController()) && !Orvel::View::Manager::IsActiveShield(); },
                  maxFrames);
        return dynamic_cast<T*>(Orvel::View::Manager::TopController());
    }

    /// The library while it is the main screen, else nullptr.
    LibraryController* Library() const { return dynamic_cast<LibraryController*>(Orvel::View::Manager::MainController()); }
    /// The library's entries in list order.
    std::vector<LibraryItem*> Entries() const { return runtime.FindObjectsOfType<LibraryItem>(); }
    /// The entry of a level, or nullptr.
    LibraryItem* Entry(int level) const
    {
        for (LibraryItem* item : Entries())
            if (item->m_ID == level)
                return item;
        return nullptr;
    }

    /// The first active object of that name in any scene, depth first, or nullptr.
    Engine::Object* Find(const std::string& name) const { return FindActiveObject(runtime, name); }
    /// The first T in any scene, inactive objects included.
    template <class T>
    T* FindComponent() const
    {
        return runtime.FindFirstObjectOfType<T>(true);
    }

    /// Where the centre of an interface object's rectangle is on the screen.
    static Engine::Vec2 ScreenCentre(const Engine::Object& object) { return Testing::ScreenCentre(object); }
    /// Presses and releases the pointer on the centre of an interface object (two frames).
    void TapOn(const Engine::Object& target)
    {
        Engine::UiSystem::Of(runtime).UpdateLayout();
        world.Tap(ScreenCentre(target));
    }
    void TapOn(const Engine::Component& target) { TapOn(target.GetObject()); }
    /// Taps the named object; false when there is none.
    bool TapOn(const std::string& name)
    {
        Engine::Object* target = Find(name);
        if (target)
            TapOn(*target);
        return target != nullptr;
    }
    /// The device's back key, pressed and released over two frames.
    void PressBack() { world.PressKey(Engine::Key::Escape); }

    /// Starts the advert SDK and loads a rewarded advert, so the next rewarded request shows one.
    void MakeRewardedReady()
    {
        ads.FireInitialized();
        ads.FireRewardedLoaded();
    }
    /// The shown rewarded advert pays its reward and closes.
    void PayReward()
    {
        ads.FireRewardedReceivedReward();
        ads.FireRewardedHidden();
    }

    /// Live textures the device made from image files of that name ("finished", "Line 3").
    int LiveFileTextures(const std::string& name) const
    {
        int live = 0;
        for (const auto& made : recorder->Textures())
            if (made.source == Engine::RecordingRenderDevice::TextureSource::File && made.name == name && !made.texture.expired())
                ++live;
        return live;
    }

    // Declared first: the runtime reads it until it is gone.
    Engine::ManualWallClock wallClock;
    TestWorld world;
    Engine::Runtime& runtime;
    Ads::ScriptedMediationSdk& ads;
    Ads::ScriptedAppOpenSdk& appOpen;
    Analytics::ScriptedAnalyticsSdk& analytics;
    Social::ScriptedSocialSdk& social;
    Haptics::RecordingHaptics& haptics;
    Engine::RecordingRenderDevice* recorder = nullptr;
};

} // namespace Testing
