/*
 * Builds two demo screens in code and a small director object that drives them. Registration only
 * stores the builder functions under the scene names; the director's Start then asks the Manager
 * for the main screen and, after a delay, for the popup. Both builders share MakeScreenRoot, which
 * returns a root holding a controller and a canvas, then hang their own graphics on that canvas
 * and hand the finished tree to the scene.
 */
#include "content/FrameworkPreview.h"

#include <memory>
#include <string>

#include "content/ManagerObjectTemplate.h"
#include "framework/view/Controller.h"
#include "framework/view/Manager.h"
#include "framework/view/SceneDefaultAnimation.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Content {

namespace {

using Orvel::View::Manager;
using Orvel::View::SceneDefaultAnimation;

constexpr Engine::Color BACKGROUND_COLOR{0.36f, 0.67f, 0.73f, 1};
constexpr Engine::Color TITLE_COLOR{1, 1, 1, 1};
constexpr Engine::Color PANEL_COLOR{0.98f, 0.95f, 0.88f, 1};
constexpr Engine::Color PANEL_TEXT_COLOR{0.25f, 0.2f, 0.18f, 1};

/// A screen of the preview: it only names its scene.
class PreviewScreen : public Orvel::View::Controller {
public:
    explicit PreviewScreen(std::string sceneName) : m_SceneName(std::move(sceneName)) {}
    std::string SceneName() const override { return m_SceneName; }

private:
    std::string m_SceneName;
};

/// Opens the main screen on its first frame, then adds the popup.
class PreviewDirector : public Engine::Component {
public:
    // The wait begins here, right after the request to load and not when the main screen has
    // appeared, so loading time counts as part of the delay.
    void Start() override
    {
        Manager::Load(PREVIEW_MAIN_SCENE_NAME);
        StartRoutine(coAddPopup());
    }

private:
    Engine::Routine coAddPopup()
    {
        // Real seconds keep running when game time is slowed or paused, so the popup still
        // arrives.
        co_await Engine::WaitRealSeconds{PREVIEW_POPUP_DELAY_SECONDS};
        Manager::Add(PREVIEW_POPUP_SCENE_NAME);
    }
};

// The RectTransform is added here because the callers fetch it with GetComponent and use the
// result without a null check.
std::unique_ptr<Engine::Object> MakeUiObject(const char* name)
{
    auto object = std::make_unique<Engine::Object>(name);
    object->SetLayer(Engine::Layers::UI);
    object->AddComponent<Engine::RectTransform>();
    return object;
}

/// A label placed by its centre and size inside its parent.
std::unique_ptr<Engine::Object> MakeLabel(const char* name, const char* text, int fontSize, Engine::Color color, Engine::Vec2 centre,
                                          Engine::Vec2 size)
{
    auto object = MakeUiObject(name);
    auto* rect = object->GetComponent<Engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(centre);
    auto& label = object->AddComponent<Engine::Label>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    return object;
}

/// The screen's root with its controller and a camera-space canvas.
std::unique_ptr<Engine::Object> MakeScreenRoot(const char* sceneName, Orvel::View::Controller*& controller, Engine::Object*& canvas)
{
    auto root = std::make_unique<Engine::Object>(sceneName);
    // Both out-parameters point into the tree owned by the returned root, so they are good only
    // while the root lives. Moving the root's unique_ptr into the scene later does not move the
    // objects themselves.
    controller = &root->AddComponent<PreviewScreen>(sceneName);
    auto canvasObject = MakeUiObject("Canvas");
    canvasObject->AddComponent<Engine::Canvas>().SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
    canvas = &root->AddChild(std::move(canvasObject));
    return root;
}

void BuildMain(Engine::Scene& scene)
{
    Orvel::View::Controller* controller = nullptr;
    Engine::Object* canvas = nullptr;
    auto root = MakeScreenRoot(PREVIEW_MAIN_SCENE_NAME, controller, canvas);

    auto background = MakeUiObject("Background");
    auto* backgroundRect = background->GetComponent<Engine::RectTransform>();
    // Anchors on opposite corners with a size delta of zero make the background exactly as large
    // as its parent, whatever the screen's shape.
    backgroundRect->SetAnchorMin({0, 0});
    backgroundRect->SetAnchorMax({1, 1});
    backgroundRect->SetSizeDelta({0, 0});
    background->AddComponent<Engine::Image>().SetColor(BACKGROUND_COLOR);
    canvas->AddChild(std::move(background));
    canvas->AddChild(MakeLabel("Title", "Piecewise", 72, TITLE_COLOR, {0, 420}, {640, 120}));
    canvas->AddChild(MakeLabel("Subtitle", "The main screen", 36, TITLE_COLOR, {0, 320}, {640, 60}));
    scene.AddRoot(std::move(root));
}

void BuildPopup(Engine::Scene& scene)
{
    Orvel::View::Controller* controller = nullptr;
    Engine::Object* canvas = nullptr;
    auto root = MakeScreenRoot(PREVIEW_POPUP_SCENE_NAME, controller, canvas);

    auto panel = MakeUiObject("Panel");
    panel->GetComponent<Engine::RectTransform>()->SetSizeDelta({560, 420});
    panel->AddComponent<Engine::Image>().SetColor(PANEL_COLOR);
    panel->AddComponent<Engine::CanvasGroup>();
    auto& animation = panel->AddComponent<SceneDefaultAnimation>();
    animation.m_AnimationType = SceneDefaultAnimation::AnimationType::Scale;
    // The link goes both ways: the animation knows its controller and the controller's Animation
    // points back. Both are plain pointers into the same tree, so panel and controller have to be
    // removed together.
    animation.SetController(controller);
    controller->Animation = &animation;
    // Offsets count from the panel's centre. The title covers 70 to 150 and the message -100 to
    // 40, which leaves both inside the panel's half height of 210.
    panel->AddChild(MakeLabel("Title", "A stacked screen", 44, PANEL_TEXT_COLOR, {0, 110}, {500, 80}));
    panel->AddChild(MakeLabel("Message", "It scales in over the dimming shield.", 30, PANEL_TEXT_COLOR, {0, -30}, {500, 140}));
    canvas->AddChild(std::move(panel));
    scene.AddRoot(std::move(root));
}

} // namespace

void RegisterFrameworkPreview(Engine::Runtime& runtime)
{
    RegisterManagerObjectTemplate(runtime);
    runtime.Scenes().RegisterScene(PREVIEW_MAIN_SCENE_NAME, &BuildMain);
    runtime.Scenes().RegisterScene(PREVIEW_POPUP_SCENE_NAME, &BuildPopup);
    Engine::Object& director = runtime.CreateObject("FrameworkPreview");
    director.AddComponent<PreviewDirector>();
    // The director has to survive the load it asks for itself; destroyed with the old scene, it
    // would take its waiting routine along and the popup would not be added.
    runtime.DontDestroyOnLoad(director);
}

} // namespace Content
