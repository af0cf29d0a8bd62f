/*
 * Checks the manager object: the input-blocking shield and its fades, the back key, the drag
 * threshold, and how event systems and canvases are adopted. The fixture tests drive it through
 * Manager or directly, step frames, then compare the state, the shield image and the journal of
 * screen callbacks. A switch covers the old screen with a fade-out, loads the scene, and uncovers
 * the new one with a fade-in. The later tests build their own world, because the device settings
 * or scenes must be in place before the manager is asked for.
 */
#include <functional>

#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "framework/view/DontChangeCanvasCamera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

using namespace Testing;
using State = ManagerObject::State;

namespace {

// Frame counts in these tests rely on the exact durations set here: the fade-out lasts 0.25 s,
// which is four frames of 1/16 s.
class ShieldAndKeys : public ::testing::Test, public ScreenWorld {
protected:
    void SetUp() override
    {
        for (const char* name : {"A", "B", "C"})
            RegisterScreen(name);
        RegisterScreen("Sliding", {.animationType = SceneDefaultAnimation::AnimationType::SlideFromBottom});
        RegisterScreen("Deaf", {.ignoresBackKey = true});
        RegisterScreen("Loading");
        UseExactDurations();
    }

    void OpenMain(const std::string& name)
    {
        // Settling ends the opening fades, and clearing the journal afterwards leaves a test with
        // just the entries it causes itself.
        Manager::Load(name);
        Settle();
        journal.clear();
    }

    ManagerObject& Object() { return *Manager::Object(); }
    Engine::Image& ShieldImage()
    {
        // Relies on the manager object existing with a "Canvas" child that holds a "Shield" child;
        // the chain does not check for null.
        return *Object().GetObject().FindChild("Canvas")->FindChild("Shield")->GetComponent<Engine::Image>();
    }
    bool ShieldShown() { return ShieldImage().GetObject().ActiveSelf(); }

    void PressBack()
    {
        // The key stays down for exactly one stepped frame, so callers must count that frame in
        // their timing.
        world.KeyDown(Engine::Key::Escape);
        Step();
        world.KeyUp(Engine::Key::Escape);
    }
};

TEST_F(ShieldAndKeys, ShieldOnOffAndColourActOnlyFromTheirStates)
{
    Settle();
    EXPECT_EQ(Object().GetState(), State::SHIELD_OFF);
    EXPECT_FALSE(ShieldShown());

    Object().ShieldOn();
    EXPECT_EQ(Object().GetState(), State::SHIELD_ON);
    EXPECT_TRUE(Object().Active());
    EXPECT_TRUE(ShieldShown());
    EXPECT_EQ(ShieldImage().GetColor(), (Engine::Color{0, 0, 0, 0})) << "transparent, still blocking input";

    // The shield is already up, so asking for the coloured one must not repaint it.
    Object().ShieldOnColor();
    EXPECT_EQ(ShieldImage().GetColor(), (Engine::Color{0, 0, 0, 0})) << "a raised shield is left as it is";

    Object().ShieldOff();
    EXPECT_EQ(Object().GetState(), State::SHIELD_OFF);
    EXPECT_FALSE(Object().Active());
    EXPECT_FALSE(ShieldShown());
    // Lowering a shield that is already down changes nothing.
    Object().ShieldOff();
    EXPECT_EQ(Object().GetState(), State::SHIELD_OFF);

    // From the lowered state the same call does take effect and uses the configured colour.
    Object().m_ShieldColor = {0.2f, 0.4f, 0.6f, 1};
    Object().ShieldOnColor();
    EXPECT_EQ(Object().GetState(), State::SHIELD_ON);
    EXPECT_EQ(ShieldImage().GetColor(), (Engine::Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(ShieldAndKeys, FadeOutRaisesTheShieldInTheShieldColourAlongItsCurve)
{
    OpenMain("A");
    Object().m_ShieldColor = {0.5f, 0.25f, 1, 1};
    Manager::Load("B");
    EXPECT_TRUE(ShieldShown());
    // Two of the four fade frames have passed, so the fade is at half time. Red, green and blue
    // come from the shield colour, and just the alpha follows the curve.
    Step(2);
    // easeInOutExpo is exactly one half at half time.
    EXPECT_EQ(ShieldImage().GetColor(), (Engine::Color{0.5f, 0.25f, 1, 0.5f}));
    Step(2);
    EXPECT_EQ(Object().GetState(), State::SCENE_LOADING);
    EXPECT_TRUE(ShieldShown());
    // The exponential curve stops slightly short of its target: at the end of the fade it gives 1
    // - 2^-11, about 0.9995, so comparing with exactly 1 would fail.
    EXPECT_FLOAT_EQ(ShieldImage().GetColor().a, 1 - std::pow(2.0f, -11.0f)) << "nearly opaque";
}

TEST_F(ShieldAndKeys, ShieldOnDuringAFadeLeavesItRunningAndShieldOffDoesNotHideIt)
{
    OpenMain("A");
    Manager::Load("B");
    Step();
    // Neither call may take over a running fade: the state stays at the fade-out, and the journal
    // below shows that the switch still completes.
    Object().ShieldOn();
    EXPECT_EQ(Object().GetState(), State::SHIELD_FADE_OUT);
    Object().ShieldOff();
    EXPECT_EQ(Object().GetState(), State::SHIELD_FADE_OUT);
    EXPECT_TRUE(ShieldShown());
    Settle();
    EXPECT_EQ(journal, (Journal{"A.OnHidden", "B.OnActive()", "B.OnShown"}));
}

TEST_F(ShieldAndKeys, FadeOutDuringAFadeInRestartsFromTransparentAndTheFadeInNeverEnds)
{
    OpenMain("A");
    Manager::Load("B");
    ASSERT_GT(StepUntilJournal("B.OnActive()"), 0);
    // Two frames in, the fade-in is still running when the next load interrupts it.
    Step(2);
    EXPECT_EQ(Object().GetState(), State::SHIELD_FADE_IN);
    Manager::Load("C");
    EXPECT_EQ(Object().GetState(), State::SHIELD_FADE_OUT);
    Step();
    // One frame is 1/16 s of 0.25 s, so the curve is read at 0.25, counted from full transparency
    // and not from the alpha the fade-in had reached.
    EXPECT_FLOAT_EQ(ShieldImage().GetColor().a, Orvel::View::Tweener::easeInOutExpo(0, 1, 0.25f));
    Settle();
    // B has no OnShown entry, because that callback belongs to the end of the fade-in that was cut
    // off.
    EXPECT_EQ(journal, (Journal{"A.OnHidden", "B.OnActive()", "B.OnHidden", "C.OnActive()", "C.OnShown"}));
}

TEST_F(ShieldAndKeys, ZeroFadeInStillEndsTheUncovering)
{
    Manager::SetSceneFadeInDuration(0);
    Manager::Load("A");
    ASSERT_GT(StepUntilJournal("A.OnActive()"), 0);
    // With no fade-in to wait for, OnShown comes in the same frame as OnActive, and the shield
    // must already be down.
    EXPECT_EQ(journal, (Journal{"A.OnActive()", "A.OnShown"}));
    EXPECT_EQ(Object().GetState(), State::SHIELD_OFF);
    EXPECT_FALSE(ShieldShown());
    EXPECT_FALSE(Manager::IsActiveShield());
}

TEST_F(ShieldAndKeys, ZeroFadeOutSwitchesAtOnceWithoutRaisingTheShield)
{
    OpenMain("A");
    Manager::SetSceneFadeOutDuration(0);
    Manager::Load("B");
    // The old screen is told inside the Load call itself, before any frame is stepped. The new
    // scene still needs one frame to arrive.
    EXPECT_EQ(journal, (Journal{"A.OnHidden"}));
    EXPECT_EQ(Object().GetState(), State::SCENE_LOADING);
    EXPECT_FALSE(ShieldShown());
    Step();
    EXPECT_EQ(journal, (Journal{"A.OnHidden", "B.OnActive()"}));
}

TEST_F(ShieldAndKeys, BackKeyClosesTheScreenInFrontByDefault)
{
    OpenMain("A");
    Manager::Add("B");
    Settle();
    journal.clear();
    PressBack();
    Settle();
    // The key reaches just the front screen, whose default answer is to close; A is refocused
    // after B has finished hiding.
    EXPECT_EQ(journal, (Journal{"B.OnKeyBack", "B.OnHidden", "A.OnReFocus"}));
}

TEST_F(ShieldAndKeys, ScreenThatReplacesTheBackKeyStaysOpen)
{
    OpenMain("A");
    Manager::Add("Deaf");
    Settle();
    journal.clear();
    PressBack();
    Settle();
    EXPECT_EQ(journal, (Journal{"Deaf.OnKeyBack"}));
    EXPECT_EQ(Manager::TopController(), Screen("Deaf"));
}

TEST_F(ShieldAndKeys, BackKeyIsIgnoredWhileAShieldIsUp)
{
    struct Case {
        const char* name;
        std::function<void(ShieldAndKeys&)> arrange;
    };
    // Each arrangement must leave a shield up at the moment the key is pressed, so the number of
    // frames stepped matters.
    const Case cases[] = {
        {"during the fade-out", [](ShieldAndKeys& t) { Manager::Load("B"); t.Step(); }},
        {"during the fade-in",
         [](ShieldAndKeys& t) {
             Manager::Load("B");
             // B.OnActive marks the start of the fade-in, so stopping there leaves the whole
             // fade-in ahead.
             t.StepUntilJournal("B.OnActive()");
         }},
        {"during an Add transition",
         [](ShieldAndKeys& t) {
             // The sliding screen is still in transition after five frames, which leaves room for
             // the frame that PressBack steps.
             Manager::Add("Sliding");
             t.Step(5);
         }},
        {"during a Close transition",
         [](ShieldAndKeys& t) {
             Manager::Add("Sliding");
             // The show has to finish first, so that the shield seen later belongs to the closing.
             t.Settle();
             Manager::Close();
             t.Step(5);
         }},
        {"while the loading screen shows",
         [](ShieldAndKeys& t) {
             Manager::SetLoadingSceneName("Loading");
             // The loading scene needs a frame to arrive before it can be shown.
             t.Step();
             Manager::LoadingAnimation(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        OpenMain("A");
        c.arrange(*this);
        // Without a raised shield the case would prove nothing, so this is asserted before the key
        // is pressed.
        ASSERT_TRUE(Manager::IsActiveShield());
        PressBack();
        // Matching the end of the entry catches the callback on any screen, whichever is in front
        // in this case.
        EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& entry) { return entry.ends_with("OnKeyBack"); }), 0);
        // Takes down the loading screen that the last case raises, so that settling ends with no
        // shield left by it.
        Manager::LoadingAnimation(false);
        Settle();
    }
}

// Each parameter pairs a screen density with the threshold expected for it.
class DragThreshold : public ::testing::TestWithParam<std::pair<float, int>> {};

TEST_P(DragThreshold, KeepsThePhysicalDistanceOfTenPixelsAt160Dpi)
{
    TestWorldOptions options;
    // The density must be set before the world is built, which is why this test creates its own
    // world and not a fixture's.
    options.device.dpi = GetParam().first;
    ScreenWorld screens(options);
    ASSERT_NE(Manager::Object(), nullptr);
    Engine::EventSystem* eventSystem = Engine::EventSystem::Current();
    ASSERT_NE(eventSystem, nullptr);
    EXPECT_EQ(eventSystem->GetObject().Name(), "EventSystem");
    EXPECT_NE(eventSystem->GetObject().GetComponent<Engine::StandaloneInputModule>(), nullptr);
    // The threshold starts at the unscaled 10 and is adjusted once frames have run.
    EXPECT_EQ(eventSystem->m_PixelDragThreshold, 10);
    screens.Step(2);
    EXPECT_EQ(eventSystem->m_PixelDragThreshold, GetParam().second);
}

// The threshold is 10 * dpi / 160 but not below 10: 480 gives 30, 200 gives 12.5 and ends as 12,
// and 120 would give 7.5 but stays at 10.
INSTANTIATE_TEST_SUITE_P(Dpi, DragThreshold,
                         ::testing::Values(std::pair{480.0f, 30}, std::pair{120.0f, 10}, std::pair{200.0f, 12}, std::pair{160.0f, 10}));

TEST(ManagerObjectStart, UsesAnEventSystemAlreadyThereAndKeepsItAcrossSwitches)
{
    ScreenWorld screens;
    screens.RegisterScreen("A");
    screens.world.RegisterScene("Boot", [](Engine::Scene& scene) {
        Engine::Object& object = scene.CreateRoot("OwnEventSystem");
        object.AddComponent<Engine::EventSystem>();
    });
    // The scene with its own event system is loaded before the test asks for the manager, so one
    // already exists by then.
    screens.world.LoadSceneNow("Boot");
    Engine::EventSystem* existing = Engine::EventSystem::Current();
    ASSERT_NE(Manager::Object(), nullptr);
    // Exactly one event system means the manager did not add a second beside the existing one.
    EXPECT_EQ(screens.runtime.FindObjectsOfType<Engine::EventSystem>().size(), 1u);
    Manager::Load("A");
    screens.Settle();
    EXPECT_EQ(Engine::EventSystem::Current(), existing);
    // Living in the persistent scene is what lets the event system outlast the switch that
    // replaces the "Boot" scene.
    EXPECT_EQ(existing->GetObject().GetScene(), &screens.runtime.Scenes().PersistentScene());
}

TEST(ManagerObjectStart, PointsScreenSpaceCanvasesAtTheInterfaceCameraExceptMarkedOnes)
{
    ScreenWorld screens;
    screens.world.RegisterScene("Canvases", [](Engine::Scene& scene) {
        scene.CreateRoot("Plain").AddComponent<Engine::Canvas>();
        Engine::Object& marked = scene.CreateRoot("Marked");
        marked.AddComponent<Engine::Canvas>();
        marked.AddComponent<Orvel::View::DontChangeCanvasCamera>();
        scene.CreateRoot("World").AddComponent<Engine::Canvas>().SetRenderMode(Engine::Canvas::RenderMode::WorldSpace);
    });
    screens.world.LoadSceneNow("Canvases");
    ManagerObject* managerObject = Manager::Object();
    ASSERT_NE(managerObject, nullptr);
    // The canvases are compared after two frames, which gives the manager time to adopt them.
    screens.Step(2);
    auto canvasOf = [&](const char* name) -> Engine::Canvas* {
        // Searches just the root objects of the first loaded scene, so the manager's own canvas is
        // not among the candidates.
        for (Engine::Object* root : screens.runtime.Scenes().LoadedScenes().front()->RootObjects())
            if (root->Name() == name)
                return root->GetComponent<Engine::Canvas>();
        return nullptr;
    };
    Engine::Camera* uiCamera = managerObject->UICamera();
    ASSERT_NE(uiCamera, nullptr);
    struct Case {
        const char* name;
        Engine::Canvas::RenderMode mode;
        Engine::Camera* camera;
    };
    // Only the plain canvas is changed. The marked one keeps overlay mode and the world-space one
    // keeps its mode, both without a camera.
    for (const Case& c : {Case{"Plain", Engine::Canvas::RenderMode::ScreenSpaceCamera, uiCamera},
                          Case{"Marked", Engine::Canvas::RenderMode::ScreenSpaceOverlay, nullptr},
                          Case{"World", Engine::Canvas::RenderMode::WorldSpace, nullptr}}) {
        SCOPED_TRACE(c.name);
        Engine::Canvas* canvas = canvasOf(c.name);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->GetRenderMode(), c.mode);
        EXPECT_EQ(canvas->GetWorldCamera(), c.camera);
    }
    Engine::Canvas* own = managerObject->GetObject().FindChild("Canvas")->GetComponent<Engine::Canvas>();
    EXPECT_EQ(own->GetWorldCamera(), uiCamera);
}

} // namespace
