/*
 * Checks the screen manager from the outside: loading main screens, stacking and closing others,
 * the loading screen, cameras and start-up. A request queues a record with the scene name, data
 * and callbacks; when a scene arrives it takes a record, its controller gets OnActive, and OnShown
 * follows once the fade or transition ends. Tests step an exact number of frames and compare the
 * journal, whose order is the order of the callbacks. Manager is reached through static calls, so
 * its state is shared by whatever runs in the same world. Most tests therefore open their starting
 * screens and clear the journal first.
 */
#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "framework/view/CameraDestroyer.h"
#include "framework/view/SceneAnimation.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"

using namespace Testing;
using State = ManagerObject::State;

namespace {

// The step counts in these tests depend on the exact durations set here. With frames of 1/16 s, a
// fade-out takes four frames and a fade-in eight, and an ordinary stacked screen is shown or
// hidden in the fourth frame after the request.
class ScreenFlow : public ::testing::Test, public ScreenWorld {
protected:
    void SetUp() override
    {
        for (const char* name : {"A", "B", "C", "D", "E"})
            RegisterScreen(name);
        UseExactDurations();
    }

    /// Opens a main screen and lets every fade end.
    void OpenMain(const std::string& name, std::any data = {})
    {
        Manager::Load(name, std::move(data));
        Settle();
        journal.clear();
    }

    /// Stacks a screen and lets its transition end.
    void OpenStacked(const std::string& name)
    {
        Manager::Add(name);
        Settle();
        journal.clear();
    }

    ManagerObject& Object() { return *Manager::Object(); }
};

TEST_F(ScreenFlow, FirstLoadFadesOutSwitchesAndShowsAfterTheFadeIn)
{
    // The whole sequence takes thirteen frames: four to cover, one for the scene to arrive, and
    // eight to uncover.
    Manager::Load("A", 7);
    EXPECT_EQ(Object().GetState(), State::SHIELD_FADE_OUT);
    EXPECT_TRUE(Manager::IsActiveShield());
    Step(3);
    EXPECT_EQ(Object().GetState(), State::SHIELD_FADE_OUT);
    Step();
    EXPECT_EQ(Object().GetState(), State::SCENE_LOADING) << "the fade-out of 0.25 s ends in its fourth frame";
    // The cover is complete but the scene has only been requested, so nothing is loaded until the
    // next frame.
    EXPECT_TRUE(LoadedSceneNames().empty());
    Step();
    EXPECT_EQ(journal, (Journal{"A.OnActive(7)"})) << "no OnHidden: there was no main screen";
    EXPECT_EQ(Object().GetState(), State::SHIELD_FADE_IN);
    EXPECT_EQ(Manager::MainController(), Screen("A"));
    EXPECT_EQ(Manager::TopController(), Screen("A"));
    // The main screen counts as a stack entry. As the lowest one it draws at order 0 and needs no
    // shield of its own.
    EXPECT_EQ(Manager::stackCount(), 1);
    EXPECT_EQ(Screen("A")->GetCanvas()->GetSortingOrder(), 0);
    EXPECT_EQ(Screen("A")->GetShield(), nullptr);
    // Seven of the eight fade-in frames pass without a callback; OnShown comes with the eighth,
    // together with the lowered shield.
    Step(7);
    EXPECT_EQ(journal.size(), 1u);
    Step();
    EXPECT_EQ(journal, (Journal{"A.OnActive(7)", "A.OnShown"}));
    EXPECT_EQ(Object().GetState(), State::SHIELD_OFF);
    EXPECT_FALSE(Manager::IsActiveShield());
}

TEST_F(ScreenFlow, LoadNotifiesOnlyTheOldMainScreenAndDropsEveryOther)
{
    OpenMain("A");
    OpenStacked("B");
    Manager::Load("C", std::string("level"));
    Settle();
    // B was stacked on A but gets no OnHidden; it simply goes away with its scene.
    EXPECT_EQ(journal, (Journal{"A.OnHidden", "C.OnActive(level)", "C.OnShown"}));
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Manager::stackCount(), 1);
    EXPECT_EQ(Manager::MainController(), Screen("C"));
}

TEST_F(ScreenFlow, LoadsDuringOneFadeSwitchOnceToTheSceneNamedLast)
{
    OpenMain("A");
    Manager::Load("B", 1);
    // The fade is half done, so no scene has been requested yet and the second Load can still
    // replace the first. B never arrives.
    Step(2);
    Manager::Load("C", 2);
    Settle();
    EXPECT_EQ(journal, (Journal{"A.OnHidden", "C.OnActive(2)", "C.OnShown"}));
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"C"}));
}

TEST_F(ScreenFlow, LoadAfterTheCoverEndedButBeforeTheSceneArrivedStillSwitches)
{
    OpenMain("A");
    Manager::Load("B", 1);
    // After four frames the fade-out is over and B is already on its way, so it can no longer be
    // replaced. B arrives, receives its data, and is then hidden by a second switch before it was
    // ever shown.
    Step(4);
    ASSERT_EQ(Object().GetState(), State::SCENE_LOADING);
    Manager::Load("C", 2);
    Settle();
    EXPECT_EQ(journal, (Journal{"A.OnHidden", "B.OnActive(1)", "B.OnHidden", "C.OnActive(2)", "C.OnShown"}));
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Manager::MainController(), Screen("C"));
    EXPECT_EQ(Object().GetState(), State::SHIELD_OFF);
}

TEST_F(ScreenFlow, EachSceneTakesTheRecordOfItsOwnNameWhateverArrivesFirst)
{
    struct Case {
        const char* name;
        std::function<void(ScreenFlow&)> requests;
        Journal journal;
    };
    const Case cases[] = {
        {"an Add arrives during a Load's fade-out",
         [](ScreenFlow& flow) {
             Manager::Load("B", 1);
             flow.Step();
             // C arrives while B's record is still queued ahead of it, so taking the oldest record
             // would give C the data 1. C has no OnShown because the switch to B removes it first.
             Manager::Add("C", 2);
         },
         {"C.OnActive(2)", "A.OnHidden", "B.OnActive(1)", "B.OnShown"}},
        {"an Add made together with a Load arrives first",
         [](ScreenFlow&) {
             // Both requests start in the same frame. In the fourth frame the fade-out ends and C
             // finishes its show, so A.OnHidden and C.OnShown come together before B arrives in
             // the fifth.
             Manager::Add("C", 2);
             Manager::Load("B", 1);
         },
         {"C.OnActive(2)", "A.OnHidden", "C.OnShown", "B.OnActive(1)", "B.OnShown"}},
        {"a Load replaced during its fade leaves no record for a later one",
         [](ScreenFlow& flow) {
             Manager::Load("B", 1);
             flow.Step();
             Manager::Load("C", 2);
             flow.Settle();
             // The first request for B was replaced during its fade. If its record had stayed
             // queued, B would now receive 1 and not 3.
             Manager::Load("B", 3);
         },
         {"A.OnHidden", "C.OnActive(2)", "C.OnShown", "C.OnHidden", "B.OnActive(3)", "B.OnShown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading A as main drops whatever the previous case left open and clears the journal.
        OpenMain("A");
        c.requests(*this);
        Settle();
        EXPECT_EQ(journal, c.journal);
        // The last entry names the final main screen by its first letter, for example "B.OnShown"
        // gives "B". This works because the screens here have one-letter names.
        EXPECT_EQ(Manager::MainController(), Screen(c.journal.back().substr(0, 1)));
        EXPECT_EQ(Manager::stackCount(), 1);
    }
}

TEST_F(ScreenFlow, TwoLoadsWithoutAFadeOutTellTheOldMainScreenOnce)
{
    // Set before A opens, so that each Load below switches inside the call, with no fade to merge
    // the two requests.
    Manager::SetSceneFadeOutDuration(0);
    OpenMain("A");
    Manager::Load("B", 1);
    Manager::Load("C", 2);
    Settle();
    // Both scenes arrive, in the order they were asked for. B gets its data but neither OnShown
    // nor OnHidden, as C replaces it before either is due.
    EXPECT_EQ(journal, (Journal{"A.OnHidden", "B.OnActive(1)", "C.OnActive(2)", "C.OnShown"}));
    EXPECT_EQ(Manager::MainController(), Screen("C"));
}

TEST_F(ScreenFlow, ScreenWithoutACanvasIsReportedAndStillOpened)
{
    world.RegisterScene("Flat", [this](Engine::Scene& scene) {
        scene.CreateRoot("Flat").AddComponent<JournalController>(journal, "Flat", false);
    });
    OpenMain("A");
    Engine::Log::Capture capture;
    Manager::Add("Flat");
    Settle();
    // The missing canvas is logged once and costs the screen its shield, but its callbacks still
    // run as usual.
    EXPECT_EQ(capture.Count(Engine::Log::Level::Error, "Flat has no canvas"), 1);
    EXPECT_EQ(journal, (Journal{"Flat.OnActive()", "Flat.OnShown"}));
    EXPECT_EQ(Screen("Flat")->GetShield(), nullptr);
}

TEST_F(ScreenFlow, AddRaisesTheShieldShowsFourFramesLaterThenLowersIt)
{
    OpenMain("A");
    Manager::Add("B", 5, Note("B.onShown"), Note("B.onHidden"));
    // The shield goes up inside the Add call, before the scene has arrived, so input is blocked
    // from the very start.
    EXPECT_EQ(Object().GetState(), State::SHIELD_ON);
    EXPECT_TRUE(Manager::IsActiveShield());
    Step();
    EXPECT_EQ(journal, (Journal{"B.OnActive(5)"}));
    Step(2);
    EXPECT_EQ(journal.size(), 1u);
    Step();
    // The controller's own OnShown runs before the callback passed to Add.
    EXPECT_EQ(journal, (Journal{"B.OnActive(5)", "B.OnShown", "B.onShown"}));
    EXPECT_FALSE(Manager::IsActiveShield());
    EXPECT_EQ(Manager::stackCount(), 2);
    EXPECT_EQ(Manager::TopController(), Screen("B"));
    EXPECT_EQ(Manager::MainController(), Screen("A"));
    EXPECT_EQ(Screen("B")->GetData().sceneName, "B");
}

TEST_F(ScreenFlow, CloseReFocusesTheScreenBelowAfterTheHideAndUnloadsTheScene)
{
    OpenMain("A");
    Manager::Add("B", {}, Note("B.onShown"), Note("B.onHidden"));
    Settle();
    journal.clear();
    Manager::Close();
    EXPECT_TRUE(Manager::IsActiveShield());
    Step(3);
    EXPECT_TRUE(journal.empty());
    Step();
    // The order matters to callers: the closing screen hears first, then its callback, and the
    // screen below is refocused last, when it is in front again.
    EXPECT_EQ(journal, (Journal{"B.OnHidden", "B.onHidden", "A.OnReFocus"}));
    EXPECT_FALSE(Manager::IsActiveShield());
    EXPECT_EQ(Manager::stackCount(), 1);
    EXPECT_EQ(Manager::TopController(), Screen("A"));
    // The closed scene is already gone in the frame that reports the hide.
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"A"}));
}

TEST_F(ScreenFlow, ScreenAddedWhileTheOneBelowClosesStaysOpen)
{
    OpenMain("A");
    OpenStacked("B");
    // Close picks B as its target at the time of the call. C arrives above it while B is hiding,
    // and the end of that hide must remove B and not whatever is then on top.
    Manager::Close();
    Manager::Add("C", {}, Note("C.onShown"));
    Settle();
    EXPECT_EQ(journal, (Journal{"C.OnActive()", "B.OnHidden", "C.OnShown", "C.onShown"}))
        << "no OnReFocus: the screen in front did not change";
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Manager::stackCount(), 2);
    EXPECT_EQ(Manager::TopController(), Screen("C"));

    journal.clear();
    Manager::Close();
    Settle();
    EXPECT_EQ(journal, (Journal{"C.OnHidden", "A.OnReFocus"}));
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"A"}));
}

TEST_F(ScreenFlow, HideOfAScreenThatIsNotStackedUnloadsNothing)
{
    OpenMain("A");
    OpenStacked("B");
    // C serves as the loading screen here, which makes it a live screen that has no stack entry.
    Manager::SetLoadingSceneName("C");
    Step();
    Manager::LoadingAnimation(true);
    journal.clear();
    // If the end of a hide simply popped the top entry, this call would remove B, which has
    // nothing to do with C.
    Screen("C")->Hide();
    Settle();
    EXPECT_EQ(journal, (Journal{"C.OnHidden"}));
    EXPECT_EQ(Manager::stackCount(), 2);
    EXPECT_EQ(Manager::TopController(), Screen("B"));
    EXPECT_NE(Screen("B"), nullptr);
}

TEST_F(ScreenFlow, TwoAddsBeforeEitherLoadsGiveEachSceneItsOwnRecord)
{
    OpenMain("A");
    Manager::Add("B", 1, Note("B.onShown"));
    Manager::Add("C", 2, Note("C.onShown"));
    Settle();
    EXPECT_EQ(journal, (Journal{"B.OnActive(1)", "C.OnActive(2)", "B.OnShown", "B.onShown", "C.OnShown", "C.onShown"}));
    // The sorting order follows the position on the stack, so the screen requested later draws
    // above the earlier one.
    EXPECT_EQ(Screen("B")->GetCanvas()->GetSortingOrder(), 1);
    EXPECT_EQ(Screen("C")->GetCanvas()->GetSortingOrder(), 2);
}

TEST_F(ScreenFlow, SceneArrivingWithAnEmptyQueueGetsAFreshRecord)
{
    OpenMain("A");
    // The scene is loaded past the manager, so no record was queued. The fresh one gets the
    // scene's name, no data and no callbacks.
    runtime.Scenes().LoadScene("B", Engine::LoadSceneMode::Additive);
    Settle();
    EXPECT_EQ(journal, (Journal{"B.OnActive()", "B.OnShown"}));
    const Manager::Data& record = Screen("B")->GetData();
    EXPECT_EQ(record.sceneName, "B");
    EXPECT_FALSE(record.onShown);
    EXPECT_FALSE(record.onHidden);
    EXPECT_TRUE(record.scene.IsValid());
}

TEST_F(ScreenFlow, SceneArrivingWithOnlyOtherNamesQueuedTakesTheLastOfThem)
{
    OpenMain("A");
    // D is asked for first by other code, so it arrives while only C and E are queued.
    runtime.Scenes().LoadScene("D", Engine::LoadSceneMode::Additive);
    Manager::Add("C", 3);
    Manager::Add("E", 4, Note("E.onShown"));
    Step();
    // D finds no record of its own name and takes the last one, E's, with data 4. C and E then
    // arrive without data: the remaining queue did not survive that, so C does not get its 3.
    EXPECT_EQ(journal, (Journal{"D.OnActive(4)", "C.OnActive()", "E.OnActive()"}));
    // The record keeps the name it was queued under, even though another scene now holds it.
    EXPECT_EQ(Screen("D")->GetData().sceneName, "E");
    Settle();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "E.onShown"), 1) << "E's callback went with its record to D";
}

TEST_F(ScreenFlow, FullScreenHidesTheScreenBelowOnceShownAndCloseBringsItBackFirst)
{
    RegisterScreen("Full", {.fullScreen = true});
    OpenMain("A");
    Manager::Add("Full");
    Step(3);
    EXPECT_TRUE(Screen("A")->GetObject().ActiveSelf()) << "still visible during the show";
    // The fourth frame completes the show. Switching A off any earlier would leave nothing to see
    // behind a screen that is still coming in.
    Step();
    EXPECT_FALSE(Screen("A")->GetObject().ActiveSelf());
    Manager::Close();
    // No frame has passed since Close, so A is switched on inside the call.
    EXPECT_TRUE(Screen("A")->GetObject().ActiveSelf()) << "visible behind the closing screen before its hide";
    Settle();
    EXPECT_EQ(journal.back(), "A.OnReFocus");
}

TEST_F(ScreenFlow, ScreenThatIsNotFullScreenLeavesTheOneBelowActive)
{
    OpenMain("A");
    OpenStacked("B");
    EXPECT_TRUE(Screen("A")->GetObject().ActiveSelf());
}

TEST_F(ScreenFlow, StackedScreensDrawInOrderAndOnlyThoseAboveTheMainGetAShield)
{
    OpenMain("A");
    // Read before the colour changes, because B's shield must keep the colour that was set when B
    // opened.
    const Engine::Color firstColor = Manager::GetShieldColor();
    OpenStacked("B");
    const Engine::Color laterColor{1, 0, 0, 0.25f};
    Manager::SetShieldColor(laterColor);
    OpenStacked("C");

    EXPECT_EQ(Screen("A")->GetCanvas()->GetSortingOrder(), 0);
    EXPECT_EQ(Screen("A")->GetShield(), nullptr);
    // Looking for the child as well shows that no shield object was made, not merely that the
    // pointer is empty.
    EXPECT_EQ(Screen("A")->GetCanvas()->GetObject().FindChild(Controller::SHIELD_NAME), nullptr);

    struct Case {
        const char* screen;
        int order;
        Engine::Color color;
    };
    for (const Case& c : {Case{"B", 1, firstColor}, Case{"C", 2, laterColor}}) {
        SCOPED_TRACE(c.screen);
        Controller* screen = Screen(c.screen);
        Engine::Canvas* canvas = screen->GetCanvas();
        EXPECT_EQ(canvas->GetSortingOrder(), c.order);
        EXPECT_EQ(canvas->GetWorldCamera(), Manager::Object()->UICamera());
        Engine::Object* shield = screen->GetShield();
        ASSERT_NE(shield, nullptr);
        EXPECT_EQ(shield->Name(), "Shield");
        EXPECT_EQ(shield->Parent(), &canvas->GetObject());
        EXPECT_EQ(shield->SiblingIndex(), 0) << "drawn behind the screen's content";
        EXPECT_EQ(shield->Layer(), Engine::Layers::UI);
        auto* image = shield->GetComponent<Engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetColor(), c.color);
        // The shield has to receive the pointer itself in order to keep input away from the
        // screens below.
        EXPECT_TRUE(image->m_RaycastTarget);
        auto* rect = shield->GetComponent<Engine::RectTransform>();
        EXPECT_EQ(rect->GetAnchorMin(), (Engine::Vec2{0, 0}));
        EXPECT_EQ(rect->GetAnchorMax(), (Engine::Vec2{1, 1}));
        EXPECT_EQ(rect->GetPivot(), (Engine::Vec2{0.5f, 0.5f}));
        // The anchors stretch the shield over its whole parent, and the offsets push each edge 2
        // units further out, so a canvas 100 units wide gets a shield 104 units wide.
        EXPECT_EQ(rect->GetOffsetMin(), (Engine::Vec2{-2, -2}));
        EXPECT_EQ(rect->GetOffsetMax(), (Engine::Vec2{2, 2}));
        EXPECT_EQ(shield->GetTransform().LocalScale(), (Engine::Vec3{1, 1, 1}));
    }
}

TEST_F(ScreenFlow, NewStackedScreenDrawsAboveTheOneInFrontAfterAScreenLeftFromUnderIt)
{
    OpenMain("A");
    OpenStacked("B");
    // B closes while C is added above it: B leaves from under C.
    Manager::Close();
    Manager::Add("C");
    Settle();
    ASSERT_EQ(Manager::stackCount(), 2);
    // C keeps order 2 although it is now the second of two entries, directly above A.
    ASSERT_EQ(Screen("C")->GetCanvas()->GetSortingOrder(), 2);
    OpenStacked("D");
    EXPECT_EQ(Manager::TopController(), Screen("D"));
    // An order taken from the stack size would be 2 and tie with C. D has to be placed one above
    // the order of the screen in front.
    EXPECT_EQ(Screen("D")->GetCanvas()->GetSortingOrder(), 3);
}

TEST_F(ScreenFlow, CloseOnTheMainScreenAlonePopsItAndUnloadsItsScene)
{
    OpenMain("A");
    // With no screen below, nobody is refocused and the stack and the scene list both end up
    // empty.
    Manager::Close();
    Settle();
    EXPECT_EQ(journal, (Journal{"A.OnHidden"}));
    EXPECT_EQ(Manager::TopController(), nullptr);
    EXPECT_EQ(Manager::stackCount(), 0);
    EXPECT_TRUE(LoadedSceneNames().empty());
    EXPECT_FALSE(Manager::IsActiveShield());
}

TEST_F(ScreenFlow, CloseWithAnEmptyStackAndReloadWithoutAMainSceneDoNothing)
{
    Manager::Close();
    Manager::Reload();
    // Checked before any frame runs, so a shield raised even briefly by either call would show up
    // here.
    EXPECT_EQ(Object().GetState(), State::SHIELD_OFF);
    Settle();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(LoadedSceneNames().empty());
}

TEST_F(ScreenFlow, ReloadOpensTheMainSceneAgainWithoutData)
{
    OpenMain("A", 3);
    Manager::Reload();
    Settle();
    // The data 3 from the first opening is not kept for the reload, so OnActive gets none.
    EXPECT_EQ(journal, (Journal{"A.OnHidden", "A.OnActive()", "A.OnShown"}));
}

TEST_F(ScreenFlow, StackedScreenWithoutTransitionShowsAndHidesAtOnce)
{
    RegisterScreen("Bare", {.withAnimation = false});
    OpenMain("A");
    Manager::Add("Bare", {}, Note("Bare.onShown"), Note("Bare.onHidden"));
    // One frame is enough: without a transition the screen is shown in the same frame in which its
    // scene arrives.
    Step();
    EXPECT_EQ(journal, (Journal{"Bare.OnActive()", "Bare.OnShown", "Bare.onShown"}));
    EXPECT_FALSE(Manager::IsActiveShield());
    journal.clear();
    Manager::Close();
    // The hide completes inside Close, so the callbacks and the refocus have run before it
    // returns. The scene itself is unloaded by the next frame.
    EXPECT_EQ(journal, (Journal{"Bare.OnHidden", "Bare.onHidden", "A.OnReFocus"}));
    EXPECT_FALSE(Manager::IsActiveShield());
    Step();
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"A"}));
}

TEST_F(ScreenFlow, SceneWithoutControllerLeavesAnEmptyEntryThatCloseRemoves)
{
    world.RegisterScene("Plain", [](Engine::Scene& scene) { scene.CreateRoot("nothing here"); });
    OpenMain("A");
    runtime.Scenes().LoadScene("Plain", Engine::LoadSceneMode::Additive);
    Step();
    // The scene still takes a stack entry, but one with no controller, so the top controller is
    // null although the stack holds two.
    EXPECT_EQ(Manager::stackCount(), 2);
    EXPECT_EQ(Manager::TopController(), nullptr);
    world.KeyDown(Engine::Key::Escape);
    Step();
    world.KeyUp(Engine::Key::Escape);
    EXPECT_TRUE(journal.empty()) << "the back key reaches no screen while the empty entry is on top";

    // There is no controller to play a hide, so the entry goes at once and A is in front again
    // without waiting for a frame.
    Manager::Close();
    EXPECT_EQ(Manager::stackCount(), 1);
    EXPECT_EQ(Manager::TopController(), Screen("A"));
    EXPECT_FALSE(Manager::IsActiveShield());
    Step();
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"A"}));
}

TEST_F(ScreenFlow, UnknownSceneNamesAreRefusedWithoutRaisingTheShield)
{
    OpenMain("A");
    Engine::Log::Capture capture;
    Manager::Add("Nowhere");
    Manager::Load("Nowhere");
    EXPECT_EQ(capture.Count(Engine::Log::Level::Error, "Nowhere"), 2);
    // No scene would arrive to lower a shield raised for an unknown name, so the refusal has to
    // come before it goes up.
    EXPECT_FALSE(Manager::IsActiveShield());
    Settle();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Manager::stackCount(), 1);
}

TEST_F(ScreenFlow, MainScreenWithItsOwnCameraSwitchesTheBackgroundCameraOffUntilThatCameraGoes)
{
    RegisterScreen("Lit", {.withCamera = true});
    // Held across the switches below, which is possible because the manager object lives in the
    // persistent scene.
    Engine::Object* background = Object().GetObject().FindChild("BgCamera");
    ASSERT_NE(background, nullptr);
    OpenMain("Lit");
    EXPECT_FALSE(background->ActiveSelf());
    Engine::Camera* camera = Screen("Lit")->GetCamera();
    ASSERT_NE(camera, nullptr);
    // This component on the screen's camera is tied to the camera's end, the moment at which the
    // background camera has to return.
    EXPECT_NE(camera->GetObject().GetComponent<Orvel::View::CameraDestroyer>(), nullptr);
    OpenMain("A");
    EXPECT_TRUE(background->ActiveSelf()) << "the old screen's camera went with its scene";
}

TEST_F(ScreenFlow, SwitchBetweenTwoScreensWithCamerasKeepsTheBackgroundCameraOff)
{
    RegisterScreen("Lit", {.withCamera = true});
    RegisterScreen("AlsoLit", {.withCamera = true});
    Engine::Object* background = Object().GetObject().FindChild("BgCamera");
    ASSERT_NE(background, nullptr);
    OpenMain("Lit");
    // The old camera goes away during the same switch that brings the new one. Its departure must
    // not turn the background camera back on while the new screen has its own.
    OpenMain("AlsoLit");
    EXPECT_FALSE(background->ActiveSelf());
}

class LoadingScreen : public ScreenFlow {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since it registers the ordinary screens and fixes the
        // durations; the loading scene is added to them.
        ScreenFlow::SetUp();
        RegisterScreen("Loading");
    }
};

TEST_F(LoadingScreen, ArrivesHiddenAboveEverythingAndNeverOnTheStack)
{
    OpenMain("A");
    Manager::SetLoadingSceneName("Loading");
    EXPECT_EQ(Manager::GetLoadingSceneName(), "Loading");
    // Setting the name already starts the load, so one frame later the screen is there, inactive
    // and without having had OnActive.
    Step();
    JournalController* loading = Screen("Loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(loading->GetObject().ActiveSelf());
    EXPECT_EQ(loading->GetCanvas()->GetSortingOrder(), Manager::LOADING_SORTING_ORDER);
    EXPECT_EQ(Manager::stackCount(), 1);
    EXPECT_FALSE(Manager::IsActiveShield());
}

TEST_F(LoadingScreen, ShowsWithItsDataEachTimeBlocksTheBackKeyAndSurvivesSwitches)
{
    OpenMain("A");
    Manager::SetLoadingSceneName("Loading");
    Step();
    Manager::LoadingAnimation(true, 9);
    // OnActive runs inside the call, with no frame in between, and again on each later showing
    // with the data given then.
    EXPECT_EQ(journal, (Journal{"Loading.OnActive(9)"}));
    EXPECT_TRUE(Screen("Loading")->GetObject().ActiveSelf());
    EXPECT_TRUE(Manager::IsActiveShield());
    world.PressKey(Engine::Key::Escape);
    EXPECT_EQ(journal.size(), 1u) << "the back key is ignored while the loading screen shows";

    Manager::LoadingAnimation(false);
    EXPECT_FALSE(Manager::IsActiveShield());
    // OpenMain clears the journal after the switch, so the entry checked below comes from the
    // second showing alone.
    OpenMain("B");
    ASSERT_NE(Screen("Loading"), nullptr) << "the loading screen survives the switch";
    Manager::LoadingAnimation(true, 10);
    EXPECT_EQ(journal, (Journal{"Loading.OnActive(10)"}));
    EXPECT_EQ(Manager::stackCount(), 1);
}

TEST_F(LoadingScreen, AnimationWithoutALoadingScreenDoesNothing)
{
    OpenMain("A");
    // No loading scene name has been set. Raising a shield here would block input with no screen
    // in front to explain it.
    Manager::LoadingAnimation(true, 1);
    EXPECT_FALSE(Manager::IsActiveShield());
    EXPECT_TRUE(journal.empty());
}

TEST(ManagerSetUp, AsksForSixtyFramesAndGivesTheDefaults)
{
    // No exact durations are set in this test, so the values read below are the defaults.
    ScreenWorld screens;
    EXPECT_NE(Manager::Object(), nullptr);
    EXPECT_EQ(screens.runtime.Application().targetFrameRate, 60);
    EXPECT_EQ(Manager::GetShieldColor(), (Engine::Color{0.235f, 0.235f, 0.235f, 0.5f}));
    EXPECT_FLOAT_EQ(Manager::GetSceneFadeInDuration(), 1.0f);
    EXPECT_FLOAT_EQ(Manager::GetSceneFadeOutDuration(), 0.283f);
    EXPECT_FLOAT_EQ(Manager::GetSceneAnimationDuration(), 0.283f);
    EXPECT_EQ(Manager::Object()->GetObject().Name(), "ManagerObject");
    EXPECT_EQ(Manager::Object()->GetObject().GetScene(), &screens.runtime.Scenes().PersistentScene());
}

TEST(ManagerSetUp, MissingTemplateIsReportedAndTheManagerStaysIdle)
{
    // A bare TestWorld is used in place of ScreenWorld, so the manager's template is not
    // registered here.
    Testing::TestWorld world;
    Journal journal;
    world.RegisterScene("A", [&journal](Engine::Scene& scene) { BuildScreen(scene, journal, {}); });
    Engine::Log::Capture capture;
    Manager::Load("A");
    Manager::Add("A");
    Manager::Close();
    // Three calls produce one error, so the failed set-up is reported once and not on each use.
    EXPECT_EQ(capture.Count(Engine::Log::Level::Error, "ManagerObject"), 1);
    EXPECT_EQ(Manager::Object(), nullptr);
    EXPECT_FALSE(Manager::IsActiveShield());
    // Thirty frames would be enough for a fade and a scene arrival, so an empty journal shows that
    // the requests were dropped and not merely delayed.
    world.StepFrames(30);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Manager::stackCount(), 0);
}

TEST(ManagerSetUp, EachRuntimeStartsAfresh)
{
    {
        // The inner scope destroys the first world before the second is built. Manager is used
        // through static calls, so its stack of one entry would carry over if it were not reset
        // with the runtime.
        ScreenWorld first;
        first.RegisterScreen("A");
        Manager::Load("A");
        first.Settle();
        EXPECT_EQ(Manager::stackCount(), 1);
    }
    ScreenWorld second;
    EXPECT_EQ(Manager::stackCount(), 0);
    EXPECT_EQ(Manager::MainController(), nullptr);
}

} // namespace
