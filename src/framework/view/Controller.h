#pragma once
/// Base of every screen: the component on a screen scene's root object that
/// names the scene, receives the screen notifications from the Manager, keeps
/// the screen's data record, and owns its canvas set-up and dimming shield.

#include <any>
#include <string>

#include "framework/view/IController.h"
#include "framework/view/Manager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Engine {
class Camera;
class Canvas;
class Object;
} // namespace Engine

namespace Orvel::View {

class SceneAnimation;

class Controller : public Engine::Component, public IController {
public:
    /// Name of the object the dimming shield is made on.
    static constexpr const char* SHIELD_NAME = "Shield";

    /// Right after the scene has loaded and the canvas and shield are set up, with the record's data.
    virtual void OnActive(const std::any& /*data*/) {}
    /// The screen above this one has closed and this one is in front again.
    virtual void OnReFocus() {}
    /// The show transition (stacked screen) or the fade-in (main screen) has ended.
    virtual void OnShown() {}
    /// The hide transition has ended, or (main screen) the fade-out before a
    /// switch. The Manager calls it at most once per screen.
    virtual void OnHidden() {}
    /// The back key went down while this screen is in front and no shield is up; closes the screen.
    virtual void OnKeyBack();

    /// Requests the show transition (it starts a few frames later).
    void Show();
    /// Requests the hide transition; unlike Manager::Close it raises no shield.
    void Hide();
    /// Finds the canvas if none is set, gives it the sorting order and the interface camera.
    void SetupCanvas(int sortingOrder);
    /// Makes the dimming shield behind the content of screens at sorting order 1 and above.
    void CreateShield();

    /// The record this screen was opened with.
    const Manager::Data& GetData() const { return m_Data; }
    void SetData(Manager::Data data) { m_Data = std::move(data); }
    /// The screen's canvas (set in the scene or found by SetupCanvas); nullptr when gone.
    Engine::Canvas* GetCanvas() const { return m_Canvas.Get(); }
    void SetCanvas(Engine::Canvas* canvas);
    /// The screen's own camera, if it has one; while set on the main screen the background camera is off.
    Engine::Camera* GetCamera() const { return m_Camera.Get(); }
    void SetCamera(Engine::Camera* camera);
    /// The shield object, once made; screens may hide it.
    Engine::Object* GetShield() const { return m_Shield.Get(); }

    /// The screen covers the whole display: once shown, the screen below is deactivated.
    bool FullScreen = false;
    /// The show and hide transition; required for every screen that is stacked or closed.
    Engine::Handle<SceneAnimation> Animation;

protected:
    /// The screen's canvas.
    Engine::Handle<Engine::Canvas> m_Canvas;
    /// The screen's own camera, if any.
    Engine::Handle<Engine::Camera> m_Camera;
    /// The record the screen was opened with.
    Manager::Data m_Data;
    /// The dimming shield, once made.
    Engine::Handle<Engine::Object> m_Shield;

private:
    friend class Manager;
    /// The Manager has called OnHidden; a screen is told so at most once.
    bool m_HiddenNotified = false;
};

} // namespace Orvel::View
