/*
 * Checks the small screens and helpers that need little set-up: the rectangle edge setters, the
 * four minor screens, the pointer follower and the frame rate display. The setter and frame rate
 * tests use a bare test world and work out their numbers by hand. Tests that open a screen use the
 * full game world and load the scene directly, without going through the library.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "content/MinorScenes.h"
#include "framework/utils/RectTransformExtensions.h"
#include "platform/engine/Camera.h"
#include "platform/ui/Label.h"
#include "screens/FPSDisplay.h"
#include "screens/GalleryController.h"
#include "screens/GameplayController.h"
#include "screens/HomeController.h"
#include "screens/TemplateController.h"

using namespace Testing;
using Orvel::Utils::RectTransformExtensions;

namespace {

// The function pointers take plain static functions and lambdas without captures.
struct EdgeCase {
    const char* name;
    void (*set)(Engine::RectTransform&, float);
    /// The edge that moved: the rectangle's left, right, bottom or top, in the parent.
    float (*edge)(const Engine::Rect&);
    // In the parent's coordinates: 20 from the left or bottom is 20, from the right 400 - 20 =
    // 380, from the top 300 - 20 = 280.
    float expected;
    /// The edge of the same corner on the other axis, which stays.
    float (*kept)(const Engine::Rect&);
};

TEST(RectTransformExtensions, EachSetsOneEdgeInsideItsAnchorAndKeepsTheOtherAxis)
{
    // A parent of 400 x 300 with the rectangle stretched over it, 10 in from every side.
    const EdgeCase cases[] = {
        {"SetLeft(20)", &RectTransformExtensions::SetLeft, [](const Engine::Rect& r) { return r.x; }, 20,
         [](const Engine::Rect& r) { return r.y; }},
        {"SetRight(20)", &RectTransformExtensions::SetRight, [](const Engine::Rect& r) { return r.XMax(); }, 380,
         [](const Engine::Rect& r) { return r.YMax(); }},
        {"SetTop(20)", &RectTransformExtensions::SetTop, [](const Engine::Rect& r) { return r.YMax(); }, 280,
         [](const Engine::Rect& r) { return r.XMax(); }},
        {"SetBottom(20)", &RectTransformExtensions::SetBottom, [](const Engine::Rect& r) { return r.y; }, 20,
         [](const Engine::Rect& r) { return r.x; }},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Engine::Object& parent = world.Runtime().CreateObject("Parent");
        auto& parentRect = parent.AddComponent<Engine::RectTransform>();
        // With the pivot at the lower left the parent's rectangle starts at (0, 0), which the
        // expected numbers count on.
        parentRect.SetPivot({0, 0});
        parentRect.SetSizeDelta({400, 300});
        Engine::Object& child = world.Runtime().CreateObject("Child", &parent);
        auto& rect = child.AddComponent<Engine::RectTransform>();
        // Anchors on opposite corners stretch the child, and the offsets are then insets: it spans
        // (10, 10) to (390, 290), 380 by 280.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetOffsetMin({10, 10});
        rect.SetOffsetMax({-10, -10});
        c.set(rect, 20);
        const Engine::Rect placed = rect.Refresh(parentRect.GetRect());
        const Engine::Vec3 at = child.GetTransform().LocalPosition();
        // The refreshed rectangle is relative to the child's own pivot; adding the local position
        // moves it into the parent's coordinates.
        const Engine::Rect inParent{placed.x + at.x, placed.y + at.y, placed.width, placed.height};
        EXPECT_FLOAT_EQ(c.edge(inParent), c.expected);
        // The untouched edge is compared with the starting rectangle: 10 for left and bottom, 390
        // for right, 290 for top.
        EXPECT_FLOAT_EQ(c.kept(inParent), c.kept(Engine::Rect{10, 10, 380, 280}));
    }
}

TEST(MinorScreens, EachNamesItsScene)
{
    EXPECT_EQ(HomeController().SceneName(), "Home");
    EXPECT_EQ(GalleryController().SceneName(), "Gallery");
    EXPECT_EQ(GameplayController().SceneName(), "Gameplay");
    EXPECT_EQ(TemplateController().SceneName(), "Template");
}

TEST(MinorScreens, EachOpensAsAMainScreen)
{
    // Each name gets its own world, so no screen is opened on top of an earlier one.
    for (const char* name : {"Home", "Gallery", "Gameplay", "Template"}) {
        SCOPED_TRACE(name);
        GameWorld game;
        Orvel::View::Manager::Load(name);
        ASSERT_TRUE(game.StepUntil([name] {
            Orvel::View::Controller* main = Orvel::View::Manager::MainController();
            // There may be no main screen during the first frames, so the pointer is tested before
            // its name is asked for.
            return main && main->SceneName() == name && !Orvel::View::Manager::IsActiveShield();
        }));
    }
}

TEST(MinorScreens, TheGameplayScreensFollowerTracksThePointer)
{
    GameWorld game;
    Orvel::View::Manager::Load("Gameplay");
    ASSERT_TRUE(game.StepUntil([] { return Orvel::View::Manager::MainController() && !Orvel::View::Manager::IsActiveShield(); }));
    // Three quarters of the way across and up the default 720 by 1280 screen.
    game.world.PointerMove({540, 960});
    // The follower needs a frame to take up the new pointer position.
    game.Step();
    auto* screen = dynamic_cast<GameplayController*>(Orvel::View::Manager::MainController());
    ASSERT_NE(screen, nullptr);
    Engine::Camera* camera = screen->cam.Get();
    ASSERT_NE(camera, nullptr);
    const Engine::Vec3 expected = camera->ScreenToWorldPoint({540, 960, GameplayController::FOLLOW_DEPTH});
    const Engine::Vec3 at = game.Find(Content::GAMEPLAY_FOLLOWER_NAME)->GetTransform().Position();
    EXPECT_NEAR(at.x, expected.x, 1e-4);
    EXPECT_NEAR(at.y, expected.y, 1e-4);
    // The expected point comes from the same camera, so the sign checks also make sure that it is
    // not simply the centre.
    EXPECT_GT(at.x, 0) << "right of the centre, as the pointer is";
    EXPECT_GT(at.y, 0);
}

TEST(FPSDisplay, ShowsTheSmoothedRateRoundedUp)
{
    TestWorld world;
    Engine::Object& object = world.Runtime().CreateObject("FPS");
    auto& label = object.AddComponent<Engine::Label>();
    auto& display = object.AddComponent<FPSDisplay>();
    display.m_FPSText = &label;
    // Seeded with the steady frame time, so smoothing leaves it at 0.025 and 1 / 0.025 gives 40.
    display.m_DeltaTime = 0.025f;
    world.StepFrames(5, 0.025);
    EXPECT_EQ(label.GetText(), "40") << "steady frames of 1/40 s";
    // One slow frame: 0.025 + (0.125 - 0.025) / 10 = 0.035.
    world.Step(0.125);
    EXPECT_FLOAT_EQ(display.m_DeltaTime, 0.035f) << "a slower frame moves the smoothed time a tenth of the way";
    EXPECT_EQ(label.GetText(), "29") << "1 / 0.035 = 28.6, rounded up";
}

} // namespace
