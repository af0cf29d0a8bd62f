#pragma once
/// A test world for the outside services and for the screens that use them:
/// the scripted advert, analytics and social SDKs and recording haptics in
/// place, a manual UTC wall clock, the screen manager's object, the "Popup"
/// scene and a plain main screen to stack popups on, and probes that show
/// what a component reading the pointer directly, or listening for pauses,
/// receives. Frames are 0.25 s, so times add up exactly.
///
///     ServicesWorld world;
///     world.OpenMainScreen();
///     MaxManager& ads = world.CreateMaxManager();   // its first frame has run
///     world.ads.FireInitialized();

#include <memory>
#include <string>
#include <vector>

#include "content/ManagerObjectTemplate.h"
#include "content/PopupScene.h"
#include "framework/view/Controller.h"
#include "framework/view/Manager.h"
#include "platform/ads/ScriptedAppOpenSdk.h"
#include "platform/ads/ScriptedMediationSdk.h"
#include "platform/analytics/ScriptedAnalyticsSdk.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/social/ScriptedSocialSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "screens/PopupController.h"
#include "services/MaxManager.h"
#include "support/SceneQueries.h"
#include "support/TestWorld.h"

namespace Testing {

/// Counts what a component that reads the runtime's pointer sees.
class PointerProbe : public Engine::Component {
public:
    int presses = 0;
    int heldFrames = 0;
    int releases = 0;

    void Update() override
    {
        const Engine::Input& input = GetRuntime().GetInput();
        presses += input.PointerPressed() ? 1 : 0;
        heldFrames += input.PointerHeld() ? 1 : 0;
        releases += input.PointerReleased() ? 1 : 0;
    }
};

/// Records the application pause notifications: true for a pause, false for a resume.
class PauseRecorder : public Engine::Component {
public:
    std::vector<bool> notifications;
    void OnApplicationPause(bool paused) override { notifications.push_back(paused); }
};

/// A main screen without content of its own.
class PlainScreen : public Orvel::View::Controller {
public:
    static constexpr const char* SCENE_NAME = "Plain";
    std::string SceneName() const override { return SCENE_NAME; }
};

class ServicesWorld {
public:
    /// Length of every frame.
    static constexpr double STEP = 0.25;

    explicit ServicesWorld(TestWorldOptions options = {})
        : world(std::move(options))
        , runtime(world.Runtime())
        , ads(Ads::MediationSdk::Install(runtime, std::make_shared<Ads::ScriptedMediationSdk>()))
        , appOpen(Ads::AppOpenAdSdk::Install(runtime, std::make_shared<Ads::ScriptedAppOpenSdk>()))
        , analytics(Analytics::AnalyticsSdk::Install(runtime, std::make_shared<Analytics::ScriptedAnalyticsSdk>()))
        , social(Social::SocialSdk::Install(runtime, std::make_shared<Social::ScriptedSocialSdk>()))
        , haptics(Haptics::Install(runtime, std::make_shared<Haptics::RecordingHaptics>()))
    {
        runtime.GetTime().SetWallClock(&wallClock);
        Content::RegisterManagerObjectTemplate(runtime);
        Content::RegisterPopupScene(runtime);
        world.RegisterScene(PlainScreen::SCENE_NAME, [](Engine::Scene& scene) {
            auto root = std::make_unique<Engine::Object>(PlainScreen::SCENE_NAME);
            root->AddComponent<PlainScreen>();
            auto canvas = std::make_unique<Engine::Object>("Canvas");
            canvas->SetLayer(Engine::Layers::UI);
            canvas->AddComponent<Engine::RectTransform>();
            canvas->AddComponent<Engine::Canvas>().SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
            root->AddChild(std::move(canvas));
            scene.AddRoot(std::move(root));
        });
    }

    /// Runs frames of STEP.
    void Step(int frames = 1) { world.StepFrames(frames, STEP); }
    /// Runs frames until at least `seconds` have passed.
    void StepSeconds(double seconds) { world.StepFor(seconds, STEP); }
    /// Runs frames until the unscaled clock reads `seconds` (no frame when it is past).
    void StepUntil(double seconds)
    {
        while (runtime.GetTime().UnscaledTime() + STEP / 2 < seconds)
            Step();
    }

    /// Loads the plain main screen with frames and fades short enough for tests, and lets them end.
    void OpenMainScreen()
    {
        Orvel::View::Manager::SetSceneFadeOutDuration(0.25f);
        Orvel::View::Manager::SetSceneFadeInDuration(0.25f);
        Orvel::View::Manager::SetSceneAnimationDuration(0.25f);
        Orvel::View::Manager::Load(PlainScreen::SCENE_NAME);
        Step(8);
    }

    /// Makes the ad manager on a persistent object and runs its first frame.
    MaxManager& CreateMaxManager()
    {
        MaxManager& manager = runtime.Scenes().PersistentScene().CreateRoot("MaxManager").AddComponent<MaxManager>();
        Step();
        return manager;
    }

    /// The popup in front, or nullptr.
    PopupController* Popup() const { return dynamic_cast<PopupController*>(Orvel::View::Manager::TopController()); }
    /// Steps until the popup's show transition has ended; false if it never does.
    bool WaitForPopup(int maxFrames = 40)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (Popup() && !Orvel::View::Manager::IsActiveShield())
                return true;
            Step();
        }
        return false;
    }
    /// Steps until the stack is back to the main screen alone; false if it never is.
    bool WaitForPopupGone(int maxFrames = 40)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (Orvel::View::Manager::stackCount() == 1 && !Orvel::View::Manager::IsActiveShield())
                return true;
            Step();
        }
        return false;
    }

    /// Adds a component that reads the pointer directly, on a root of the active scene.
    PointerProbe& AddPointerProbe() { return runtime.CreateObject("Probe").AddComponent<PointerProbe>(); }
    /// The first active object of that name in any scene, depth first, or nullptr.
    Engine::Object* Find(const std::string& name) const { return FindActiveObject(runtime, name); }
    /// Where the centre of an interface object's rectangle is on the screen.
    static Engine::Vec2 ScreenCentre(const Engine::Object& object) { return Testing::ScreenCentre(object); }
    /// Presses and releases the pointer on the named object (two frames); false when it is not there.
    bool TapOn(const std::string& name)
    {
        Engine::Object* target = Find(name);
        if (!target)
            return false;
        // An object shown during this frame is placed at the next layout pass: place it now.
        Engine::UiSystem::Of(runtime).UpdateLayout();
        world.Tap(ScreenCentre(*target));
        return true;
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
};

} // namespace Testing
