/*
 * Prepares a screen's canvas and dimming shield and starts its transitions. When a scene has
 * loaded, the Manager calls SetupCanvas before CreateShield, because the shield needs the canvas
 * and the sorting order stored by the first call. Show and Hide only pass the request to the
 * SceneAnimation and do nothing when none is set.
 */
#include "framework/view/Controller.h"

#include "framework/view/ManagerObject.h"
#include "framework/view/SceneAnimation.h"
#include "platform/engine/Camera.h"
#include "platform/engine/InputCapture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Orvel::View {

namespace {
/// How far the shield overhangs its canvas on every side.
constexpr float SHIELD_OVERHANG = 2;
} // namespace

void Controller::SetCanvas(Engine::Canvas* canvas)
{
    m_Canvas = canvas;
}

void Controller::SetCamera(Engine::Camera* camera)
{
    m_Camera = camera;
}

void Controller::OnKeyBack()
{
    Manager::Close();
}

void Controller::Show()
{
    if (SceneAnimation* animation = Animation.Get())
        animation->StartShow();
}

void Controller::Hide()
{
    if (SceneAnimation* animation = Animation.Get())
        animation->StartHide();
}

void Controller::SetupCanvas(int sortingOrder)
{
    // A canvas that is already set wins over the search.
    if (!m_Canvas)
        m_Canvas = GetObject().GetComponentInChildren<Engine::Canvas>(true);
    Engine::Canvas* canvas = m_Canvas.Get();
    if (!canvas) {
        Engine::Log::ErrorFormat("Screen {} has no canvas below its controller; it cannot be set up", SceneName());
        return;
    }
    canvas->SetSortingOrder(sortingOrder);
    if (ManagerObject* managerObject = Manager::Object())
        canvas->SetWorldCamera(managerObject->UICamera());
}

void Controller::CreateShield()
{
    Engine::Canvas* canvas = m_Canvas.Get();
    // The bottom of the stack has order 0 and nothing beneath it to dim, so it gets no shield. An
    // existing shield also ends the call, which keeps a repeat from stacking a second one.
    if (m_Shield || !canvas || canvas->GetSortingOrder() < 1)
        return;
    auto shield = std::make_unique<Engine::Object>(SHIELD_NAME);
    shield->SetLayer(Engine::Layers::UI);
    Engine::RectTransform& rect = shield->AddComponent<Engine::RectTransform>();
    Engine::Image& image = shield->AddComponent<Engine::Image>();
    image.SetColor(Manager::GetShieldColor());
    // Takes the touches meant for the screens below, from widgets and from
    // components that read the pointer directly alike.
    image.m_RaycastTarget = true;
    shield->AddComponent<Engine::InputCapture>();

    // Ownership moves to the canvas's object here; rect still refers to the same component, and
    // m_Shield is only a handle.
    Engine::Object& added = canvas->GetObject().AddChild(std::move(shield));
    added.SetSiblingIndex(0);
    Engine::Transform& transform = added.GetTransform();
    transform.SetLocalScale({1, 1, 1});
    const Engine::Vec3 position = transform.LocalPosition();
    transform.SetLocalPosition({position.x, position.y, 0});
    // The anchors stretch the shield with its canvas and the offsets widen it: an 800 by 600
    // canvas gets an 804 by 604 shield.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetOffsetMax({SHIELD_OVERHANG, SHIELD_OVERHANG});
    rect.SetOffsetMin({-SHIELD_OVERHANG, -SHIELD_OVERHANG});
    m_Shield = &added;
}

} // namespace Orvel::View
