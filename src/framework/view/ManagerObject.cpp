/*
 * Runs the shield that covers the screen around a scene switch, with m_State deciding which
 * requests are accepted. FadeOutScene and FadeInScene set the two alphas and start the Tweener;
 * ApplyProgress turns progress into the shield's alpha, and OnEndAnimation uses the state to
 * choose OnFadedOut or OnFadedIn, which pass control to the Manager. Cameras, canvas and shield
 * are held by handle and tested before they are used, so a missing shield leaves the state changes
 * and reports to the Manager working.
 */
#include "framework/view/ManagerObject.h"

#include <algorithm>

#include "framework/view/Controller.h"
#include "framework/view/DontChangeCanvasCamera.h"
#include "framework/view/Manager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace Orvel::View {

namespace {
constexpr const char* EVENT_SYSTEM_NAME = "EventSystem";
/// The dpi at which the drag threshold is taken as it stands.
constexpr float REFERENCE_DPI = 160;
} // namespace

// The UI camera has to be wired before coStart gets past its first wait, because coStart hands
// whatever the handle then yields, even nullptr, to the canvases.
void ManagerObject::SetParts(const Parts& parts)
{
    m_Canvas = parts.canvas;
    m_BgCamera = parts.backgroundCamera;
    m_UiCamera = parts.uiCamera;
    m_Shield = parts.shield;
}

void ManagerObject::Awake()
{
    Engine::Runtime& runtime = GetRuntime();
    runtime.DontDestroyOnLoad(GetObject());
    // An event system already in the scene is kept, and a new one is made only when the search
    // finds none; either way it is made persistent below.
    Engine::EventSystem* eventSystem = runtime.FindFirstObjectOfType<Engine::EventSystem>();
    if (!eventSystem) {
        Engine::Object& object = runtime.CreateObject(EVENT_SYSTEM_NAME);
        eventSystem = &object.AddComponent<Engine::EventSystem>();
        object.AddComponent<Engine::StandaloneInputModule>();
    }
    runtime.DontDestroyOnLoad(eventSystem->GetObject());
    // The curves are looked up once here, so changing an ease type later does not alter the fades.
    m_FadeInEase = GetEasingFunction(m_FadeInEaseType);
    m_FadeOutEase = GetEasingFunction(m_FadeOutEaseType);
}

void ManagerObject::Start()
{
    StartRoutine(coStart());
}

Engine::Routine ManagerObject::coStart()
{
    co_await Engine::WaitFrames{1};
    Engine::Runtime& runtime = GetRuntime();
    if (Engine::EventSystem* eventSystem = Engine::EventSystem::Current()) {
        // A drag starts after the same physical distance as the threshold on a 160-dpi screen, never sooner.
        const int threshold = eventSystem->m_PixelDragThreshold;
        // The cast drops the fraction. With a threshold of 10, 320 dpi gives 20, while 120 dpi
        // gives 7 and the maximum below keeps 10; a reported dpi of 0 also leaves 10.
        const int scaled = static_cast<int>(runtime.Device().dpi * static_cast<float>(threshold) / REFERENCE_DPI);
        eventSystem->m_PixelDragThreshold = std::max(threshold, scaled);
    }
    Engine::Camera* uiCamera = m_UiCamera.Get();
    if (Engine::Canvas* canvas = m_Canvas.Get())
        canvas->SetWorldCamera(uiCamera);
    for (Engine::Canvas* canvas : runtime.FindObjectsOfType<Engine::Canvas>()) {
        // World-space canvases and those marked with DontChangeCanvasCamera keep their own mode
        // and camera.
        if (canvas->GetRenderMode() == Engine::Canvas::RenderMode::WorldSpace || canvas->GetObject().GetComponent<DontChangeCanvasCamera>())
            continue;
        canvas->SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(uiCamera);
    }
    co_await Engine::WaitFrames{1};
    // Lowers only a shield in SHIELD_ON; a fade or scene load in progress by now is left alone.
    ShieldOff();
}

void ManagerObject::Update()
{
    Tweener::Update();
    UpdateInput();
}

void ManagerObject::UpdateInput()
{
    if (!GetRuntime().GetInput().KeyDown(Engine::Key::Escape) || Manager::IsActiveShield())
        return;
    if (Controller* top = Manager::TopController())
        top->OnKeyBack();
}

void ManagerObject::ActivateBackgroundCamera(bool active)
{
    if (Engine::Camera* camera = m_BgCamera.Get())
        camera->GetObject().SetActive(active);
}

void ManagerObject::ShieldOn()
{
    // Requests are not counted: a second one while the shield is up changes nothing, not even its
    // colour, and a single ShieldOff lowers it.
    if (m_State != State::SHIELD_OFF)
        return;
    m_State = State::SHIELD_ON;
    SetActive(true);
    SetShieldColor({0, 0, 0, 0});
}

void ManagerObject::ShieldOnColor()
{
    if (m_State != State::SHIELD_OFF)
        return;
    m_State = State::SHIELD_ON;
    SetActive(true);
    SetShieldColor(m_ShieldColor);
}

void ManagerObject::ShieldOff()
{
    if (m_State != State::SHIELD_ON)
        return;
    m_State = State::SHIELD_OFF;
    SetActive(false);
}

void ManagerObject::FadeOutScene()
{
    const float duration = Manager::GetSceneFadeOutDuration();
    // With no time to fade in, no animation is started, so its end is reported from here.
    if (duration <= 0) {
        OnFadedOut();
        ShieldOn();
        return;
    }
    SetActive(true);
    m_StartAlpha = 0;
    m_EndAlpha = 1;
    m_AnimationDuration = duration;
    Play();
    m_State = State::SHIELD_FADE_OUT;
}

void ManagerObject::FadeInScene()
{
    const float duration = Manager::GetSceneFadeInDuration();
    if (duration <= 0) {
        // Without a fade the uncovering still ends as a fade's end does: shield
        // down and the new main screen told it is shown.
        Stop(false);
        OnFadedIn();
        return;
    }
    SetActive(true);
    m_StartAlpha = 1;
    m_EndAlpha = 0;
    m_AnimationDuration = duration;
    Play();
    m_State = State::SHIELD_FADE_IN;
}

void ManagerObject::ApplyProgress(float progress)
{
    // The eased value replaces the alpha of m_ShieldColor. Uncovering runs from 1 to 0, so a
    // linear curve at progress 0.25 gives 0.75.
    const EasingFunction ease = m_State == State::SHIELD_FADE_IN ? m_FadeInEase : m_FadeOutEase;
    SetShieldColor(m_ShieldColor.WithAlpha(ease(m_StartAlpha, m_EndAlpha, progress)));
}

void ManagerObject::OnEndAnimation()
{
    if (m_State == State::SHIELD_FADE_OUT)
        OnFadedOut();
    else if (m_State == State::SHIELD_FADE_IN)
        OnFadedIn();
}

void ManagerObject::OnFadedOut()
{
    // Set before the call, so the Manager sees SCENE_LOADING and a state set during the call is
    // not overwritten afterwards.
    m_State = State::SCENE_LOADING;
    Manager::OnFadedOut();
}

void ManagerObject::OnFadedIn()
{
    // The shield is down before the Manager hears of it, so a ShieldOn made from that call is
    // accepted.
    m_State = State::SHIELD_OFF;
    SetActive(false);
    Manager::OnFadedIn();
}

void ManagerObject::SetActive(bool active)
{
    // The flag follows the request even when the image is gone, so Active() does not depend on the
    // image.
    m_Active = active;
    if (Engine::Image* shield = m_Shield.Get())
        shield->GetObject().SetActive(active);
}

void ManagerObject::SetShieldColor(Engine::Color color)
{
    if (Engine::Image* shield = m_Shield.Get())
        shield->SetColor(color);
}

} // namespace Orvel::View
