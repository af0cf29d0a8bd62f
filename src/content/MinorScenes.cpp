/*
 * Builds four small screens from one shared base. AddScreen creates the root, controller, canvas,
 * paper and heading, and the builders add what is special to their screen. Gameplay goes furthest,
 * with a world camera and a sprite beside its canvas. The scene owns all these objects, while the
 * controllers and listeners only refer to them.
 */
#include "content/MinorScenes.h"

#include <memory>

#include "content/GameScene.h"
#include "content/PressedSprite.h"
#include "content/ScreenKit.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteLoader.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "screens/DataModelHere.h"
#include "screens/FPSDisplay.h"
#include "screens/GalleryController.h"
#include "screens/GameplayController.h"
#include "screens/HomeController.h"
#include "screens/TemplateController.h"

namespace Content {

namespace {

using namespace Kit;

// Measured to the heading's middle: at 72 tall it spans 60 to 132 units below the top.
constexpr float HEADING_FROM_TOP = 96;
/// The follower's world size, and the scene camera's half height.
constexpr float CAMERA_SIZE = 5;
constexpr float FOLLOWER_SCALE = 1.5f;
/// The large coin's picture is 224 pixels across: one world unit.
constexpr float COIN_PIXELS = 224;

/// A screen's root with its controller, the paper and its heading; returns the canvas.
template <class Screen>
Engine::Object& AddScreen(Engine::Scene& scene, const char* title, Screen*& controller)
{
    // The root takes the scene's own name, so the builders need not repeat it.
    Engine::Object& root = scene.CreateRoot(scene.Name());
    // Handed back through the reference parameter, because the return value is already used for
    // the canvas.
    controller = &root.AddComponent<Screen>();
    Engine::Object& canvas = AddScreenCanvas(root);
    AddPaper(canvas);
    AddText(AddUi(canvas, "Heading", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -HEADING_FROM_TOP}, {CANVAS_WIDTH - 2 * MARGIN, 72}}), title,
            TextSize::TITLE, true);
    return canvas;
}

void BuildHome(Engine::Scene& scene)
{
    // The pointer's type is what tells AddScreen which controller to create, so it is needed even
    // though it is not read afterwards.
    HomeController* home = nullptr;
    AddScreen(scene, "Home", home);
}

void BuildGallery(Engine::Scene& scene)
{
    GalleryController* gallery = nullptr;
    Engine::Object& canvas = AddScreen(scene, "Gallery", gallery);
    // The strip's height is part of the offset, so the button moves up with it and stays clear of
    // the banner.
    Engine::Object& next = AddUi(canvas, "Next", At({0.5f, 0}, {0, BannerStripHeight() + 48}, {280, 102}));
    // The handle yields null once the controller is gone, and a late press then does nothing.
    PressedSprite& look = AddPressButton(next, "button-sun", Palette::SUN, [screen = Engine::Handle<GalleryController>(gallery)] {
        if (GalleryController* live = screen.Get())
            live->OnButtonNext();
    });
    // The press look is given the label's rectangle as its face.
    look.m_Face = &RectOf(AddText(AddUi(next, "Text", Stretched(8, 8, 8, 2)), "Next", TextSize::BUTTON, true).GetObject());
}

void BuildGameplay(Engine::Scene& scene)
{
    GameplayController* gameplay = nullptr;
    Engine::Object& canvas = AddScreen(scene, "Gameplay", gameplay);
    Engine::Object& fps = AddUi(canvas, "FPS", At({0, 1}, {MARGIN, -MARGIN}, {120, 40}));
    Engine::Label& fpsText = AddText(fps, "", TextSize::SMALL, true);
    fpsText.SetAlignment(Engine::TextAnchor::MiddleLeft);
    // The label starts empty and is filled in by this component.
    fps.AddComponent<FPSDisplay>().m_FPSText = &fpsText;

    Engine::Object& cameraObject = scene.CreateRoot("Main Camera");
    cameraObject.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
    // Set back along z from the follower's plane at 0. The projection is orthographic, so the
    // distance does not change the coin's size.
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.m_OrthographicSize = CAMERA_SIZE;
    // Leaves out the UI layer, so this camera draws only the world.
    camera.m_CullingMask = 1u << Engine::Layers::DEFAULT;
    // The canvas draws in the interface order above the world: the paper
    // would hide the follower, so this screen shows the scene's own paper colour.
    canvas.FindChild("Paper")->SetActive(false);
    // Replaces the hidden paper with a clear in the same colour.
    camera.m_ClearFlags = Engine::Camera::ClearFlags::SolidColor;
    camera.m_BackgroundColor = Palette::PAPER;

    Engine::Object& follower = scene.CreateRoot(GAMEPLAY_FOLLOWER_NAME);
    // The sprite is 224 / 224 = 1 unit across, so the coin measures 1.5 units in a view 2 * 5 = 10
    // units tall, or 15% of its height.
    follower.GetTransform().SetLocalScale({FOLLOWER_SCALE, FOLLOWER_SCALE, 1});
    auto& renderer = follower.AddComponent<Engine::SpriteRenderer>();
    // Without a render device no picture is loaded, but the follower still exists and the
    // controller still gets it.
    if (Engine::Runtime::Current().GetRenderDevice())
        renderer.SetSprite(Engine::SpriteLoader::Of(Engine::Runtime::Current()).LoadSprite("UI/coin-large", COIN_PIXELS));
    gameplay->cube = &follower;
}

void BuildTemplate(Engine::Scene& scene)
{
    TemplateController* screen = nullptr;
    AddScreen(scene, "Template", screen);
    // A root of its own, beside the screen's root and not under it.
    scene.CreateRoot("DataModel").AddComponent<DataModelHere>();
}

} // namespace

// Only ties names to builders; no scene is built here.
void RegisterMinorScenes(Engine::Runtime& runtime)
{
    runtime.Scenes().RegisterScene(HomeController::HOME_SCENE_NAME, &BuildHome);
    runtime.Scenes().RegisterScene(GalleryController::GALLERY_SCENE_NAME, &BuildGallery);
    runtime.Scenes().RegisterScene(GameplayController::GAMEPLAY_SCENE_NAME, &BuildGameplay);
    runtime.Scenes().RegisterScene(TemplateController::TEMPLATE_SCENE_NAME, &BuildTemplate);
}

} // namespace Content
