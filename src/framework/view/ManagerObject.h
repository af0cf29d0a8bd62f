#pragma once
/// The persistent object of the screen framework, made once by the Manager
/// from the template "ManagerObject": the interface and background cameras,
/// the full-screen shield (transparent to block input while a screen is
/// stacked or closed, faded in a solid colour around every switch of main
/// screen), the back key, and the one event system.

#include "framework/view/Tweener.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace Engine {
class Camera;
class Canvas;
class Image;
} // namespace Engine

namespace Orvel::View {

class ManagerObject : public Tweener {
public:
    /// What the shield is doing.
    enum class State : int {
        /// No shield.
        SHIELD_OFF = 0,
        /// Raised by ShieldOn or ShieldOnColor.
        SHIELD_ON = 1,
        /// Fading out of view to uncover a new main screen.
        SHIELD_FADE_IN = 2,
        /// Fading into view to cover the old main screen.
        SHIELD_FADE_OUT = 3,
        /// The cover is complete and the scene switch is under way.
        SCENE_LOADING = 4,
    };

    /// The parts the template wires in; every field may be left empty.
    struct Parts {
        /// The manager object's own canvas, holding the shield.
        Engine::Canvas* canvas = nullptr;
        /// On whenever the main screen has no camera of its own.
        Engine::Camera* backgroundCamera = nullptr;
        /// Draws every screen's canvas.
        Engine::Camera* uiCamera = nullptr;
        /// The full-screen image on the canvas.
        Engine::Image* shield = nullptr;
    };
    /// Wires the template's canvas, cameras and shield image.
    void SetParts(const Parts& parts);

    /// Survives scene switches, finds or makes the event system, resolves the fade curves.
    void Awake() override;
    /// Starts the one-time adjustment of the drag threshold and of the canvases' camera.
    void Start() override;
    /// Advances the running fade, then forwards the back key.
    void Update() override;

    /// Switches the background camera's object on or off, if it exists.
    void ActivateBackgroundCamera(bool active);
    /// The camera every screen's canvas is drawn with; nullptr when gone.
    Engine::Camera* UICamera() const { return m_UiCamera.Get(); }

    /// Only with no shield: raises a transparent shield that blocks input.
    void ShieldOn();
    /// Only with no shield: raises the shield in the solid shield colour.
    void ShieldOnColor();
    /// Only while raised by ShieldOn/ShieldOnColor: lowers it. Never ends a fade.
    void ShieldOff();
    /// Starts the fade that covers the old main screen; at its end the Manager switches scenes.
    void FadeOutScene();
    /// Starts the fade that uncovers the new main screen; at its end the main screen is shown.
    void FadeInScene();

    /// The shield is up (raised or fading).
    bool Active() const { return m_Active; }
    /// What the shield is doing now.
    State GetState() const { return m_State; }

    /// Curve of the fade that uncovers a new main screen.
    EaseType m_FadeInEaseType = EaseType::easeInOutExpo;
    /// Curve of the fade that covers the old main screen.
    EaseType m_FadeOutEaseType = EaseType::easeInOutExpo;
    /// Colour of the fading shield (its alpha comes from the fade) and of ShieldOnColor.
    Engine::Color m_ShieldColor{0, 0, 0, 1};

protected:
    void ApplyProgress(float progress) override;
    void OnEndAnimation() override;

private:
    void OnFadedOut();
    void OnFadedIn();
    /// Stores the flag and shows or hides the shield's object with it.
    void SetActive(bool active);
    void SetShieldColor(Engine::Color color);
    /// Sends the back key to the screen in front while no shield is up.
    void UpdateInput();
    Engine::Routine coStart();

    Engine::Handle<Engine::Canvas> m_Canvas;
    Engine::Handle<Engine::Camera> m_BgCamera;
    Engine::Handle<Engine::Camera> m_UiCamera;
    Engine::Handle<Engine::Image> m_Shield;
    bool m_Active = false;
    State m_State = State::SHIELD_OFF;
    EasingFunction m_FadeInEase = &Tweener::linear;
    EasingFunction m_FadeOutEase = &Tweener::linear;
    float m_StartAlpha = 0;
    float m_EndAlpha = 0;
};

} // namespace Orvel::View
