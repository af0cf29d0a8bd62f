/*
 * Registers a template that builds the screen framework's persistent object: two cameras, a canvas
 * and a full-size shield image under one root. The parts are created separately, passed to the
 * ManagerObject component as plain pointers, and then moved into the tree that owns them. One
 * paper colour serves both the background camera and the shield colour, so a fade and an empty
 * display look the same.
 */
#include "content/ManagerObjectTemplate.h"

#include <memory>

#include "framework/view/ManagerObject.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Content {

namespace {

// Cameras draw in ascending depth, so this one clears the display before the others and the
// interface camera at 100 comes after them.
constexpr int BACKGROUND_CAMERA_DEPTH = -100;
constexpr int UI_CAMERA_DEPTH = 100;
/// Half the reference height: one interface unit per pixel at 720 x 1280.
constexpr float UI_CAMERA_SIZE = 640;
/// The paper of the screens: switches between main screens fade through it,
/// and it shows wherever no screen draws.
constexpr Engine::Color PAPER{1, 0xf4 / 255.0f, 0xdc / 255.0f, 1};

std::unique_ptr<Engine::Object> BuildManagerObject()
{
    auto root = std::make_unique<Engine::Object>(MANAGER_OBJECT_TEMPLATE_PATH);
    auto& managerObject = root->AddComponent<Orvel::View::ManagerObject>();
    managerObject.m_ShieldColor = PAPER;

    // Clears the display where no screen draws; draws nothing itself.
    auto background = std::make_unique<Engine::Object>("BgCamera");
    auto& backgroundCamera = background->AddComponent<Engine::Camera>();
    backgroundCamera.m_ClearFlags = Engine::Camera::ClearFlags::SolidColor;
    backgroundCamera.m_BackgroundColor = PAPER;
    // An empty mask selects no layer, which leaves only the clear.
    backgroundCamera.m_CullingMask = 0;
    backgroundCamera.m_Depth = BACKGROUND_CAMERA_DEPTH;

    auto ui = std::make_unique<Engine::Object>("UICamera");
    ui->SetLayer(Engine::Layers::UI);
    auto& uiCamera = ui->AddComponent<Engine::Camera>();
    // One bit per layer: this camera sees the UI layer alone, so objects created for it need
    // SetLayer as below.
    uiCamera.m_CullingMask = 1u << Engine::Layers::UI;
    uiCamera.m_Depth = UI_CAMERA_DEPTH;
    uiCamera.m_OrthographicSize = UI_CAMERA_SIZE;

    auto canvasObject = std::make_unique<Engine::Object>("Canvas");
    canvasObject->SetLayer(Engine::Layers::UI);
    canvasObject->AddComponent<Engine::RectTransform>();
    auto& canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas.SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
    canvas.SetSortingOrder(MANAGER_OBJECT_SORTING_ORDER);

    auto shieldObject = std::make_unique<Engine::Object>("Shield");
    shieldObject->SetLayer(Engine::Layers::UI);
    auto& shieldRect = shieldObject->AddComponent<Engine::RectTransform>();
    // Anchors in opposite corners with a size delta of zero make the shield exactly as large as
    // the canvas at any resolution.
    shieldRect.SetAnchorMin({0, 0});
    shieldRect.SetAnchorMax({1, 1});
    shieldRect.SetSizeDelta({0, 0});
    auto& shield = shieldObject->AddComponent<Engine::Image>();
    // Starts fully transparent; the colour to fade through is kept in m_ShieldColor above.
    shield.SetColor({0, 0, 0, 0});
    // While active, the shield takes pointer input even when it is transparent, so nothing beneath
    // it can be pressed.
    shield.m_RaycastTarget = true;
    // Shown only while the shield is up.
    shieldObject->SetActive(false);

    // Must come before the moves below, which empty the local owners. The pointers stay valid
    // because the objects themselves do not move.
    managerObject.SetParts({&canvas, &backgroundCamera, &uiCamera, &shield});
    canvasObject->AddChild(std::move(shieldObject));
    root->AddChild(std::move(background));
    root->AddChild(std::move(ui));
    root->AddChild(std::move(canvasObject));
    return root;
}

} // namespace

void RegisterManagerObjectTemplate(Engine::Runtime& runtime)
{
    runtime.GetResources().RegisterTemplate(MANAGER_OBJECT_TEMPLATE_PATH, Engine::Template(MANAGER_OBJECT_TEMPLATE_PATH, &BuildManagerObject));
}

} // namespace Content
