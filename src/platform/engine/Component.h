#pragma once
/// Base of every behaviour attached to an object. The runtime calls its hooks:
/// creation, first frame, every frame, destruction, application pause/resume.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace Engine {

class Object;
class Runtime;
class Transform;

class Component {
public:
    Component() = default;
    virtual ~Component() { m_Life->alive = false; }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// Creation: when the component is added to a live object, or when the tree
    /// it belongs to goes live (a scene loads, a template is copied).
    virtual void Awake() {}
    /// First frame: once, before the first Update, while enabled and active.
    virtual void Start() {}
    /// Every frame while enabled and its object is active in the hierarchy.
    virtual void Update() {}
    /// Just before the component's memory is freed (end of the frame it was destroyed in).
    virtual void OnDestroy() {}
    /// The application lost (true) or regained (false) the foreground.
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// The object this component is attached to, its transform and runtime.
    Object& GetObject() const { return *m_Object; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;

    /// A switched-off component keeps its state but gets no first-frame or frame hooks.
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a routine owned by this component; it runs at once up to its
    /// first wait and ends when it returns, is stopped, or the component goes.
    RoutineId StartRoutine(Routine routine);
    /// Stops one routine of this component, or all of them; safe from inside a routine.
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Registers a method that delayed calls and messages can reach by name.
    void RegisterMethod(std::string name, std::function<void(const std::any&)> method);
    /// Calls the named method after delaySeconds of game time (0: at the
    /// delayed-call pass of this frame). Unknown names are logged and ignored.
    void Invoke(std::string_view method, float delaySeconds);
    /// Cancels pending delayed calls of that name on this component.
    void CancelInvoke(std::string_view method);
    /// Calls a registered method now; returns false if there is none of that name.
    bool CallMethod(std::string_view method, const std::any& argument);

    /// Requests destruction of this component alone.
    void Destroy();
    /// Destruction was requested (the component may still be in memory this frame).
    bool IsDestroyed() const { return m_Destroyed; }
    std::shared_ptr<const Liveness> LivenessToken() const { return m_Life; }

private:
    friend class Object;
    friend class Runtime;

    /// Marks the component destroyed: its handles read empty from now on.
    void MarkDestroyed()
    {
        m_Destroyed = true;
        m_Life->alive = false;
    }
    /// Whether the frame pass calls Update; all it reads sits in this object.
    bool RunsFrameHook() const { return m_Started && m_Enabled && m_ObjectActive && !m_Destroyed; }

    Object* m_Object = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Destroyed = false;
    // Mirrors the object's active-in-hierarchy flag, kept by the object.
    bool m_ObjectActive = true;
    std::unordered_map<std::string, std::function<void(const std::any&)>> m_Methods;
    std::shared_ptr<Liveness> m_Life = std::make_shared<Liveness>();
};

} // namespace Engine
