#pragma once
/// The game runtime: owns the scenes, time, input, routines, resources, the
/// key-value store and the per-runtime services, and runs one frame at a time.
///
/// Frame order (Step), the one place it is defined:
///   1. input            queued pointer and key events are applied
///   2. scene loads      loads asked for before this frame complete: creation
///                       hooks, then the scene-loaded notification
///   3. first frames     Start of components that have not started yet
///   4. frame hooks      Update of every enabled component on an active object
///   5. routines         routines whose wait is over are resumed
///   6. tweens           frame hooks registered for FramePass::Tweens
///   7. delayed calls    Invoke calls that are due
///   8. destruction      OnDestroy of everything destroyed this frame, then freed
///   9. unloads          scenes asked to go are removed
///  10. render           frame hooks registered for FramePass::Render
/// Work added during a pass (a new component, a new routine's next step) is
/// picked up by that pass in the next frame.
///
/// One runtime is current per process (Runtime::Current()); game code that
/// the design makes static (the screen manager, the player record) keeps its
/// state in services of the current runtime, so a new runtime starts afresh.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"

namespace Engine {

class KeyValueStore;
class RenderDevice;

/// Passes of the frame that other modules can hook into.
enum class FramePass { Input, Tweens, Render };

/// How a runtime is set up; every field has a usable default.
struct RuntimeOptions {
    /// Source of real time; nullptr uses the system clock. Not owned.
    const Clock* clock = nullptr;
    /// Where resources are looked up.
    std::filesystem::path assetRoot = "assets";
    /// Where the key-value store lives; empty keeps the store in memory.
    std::filesystem::path dataFolder;
    std::uint32_t randomSeed = 5489u;
    DeviceInfo device;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime of this process; asserts that there is one.
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    /// Runs one frame (see the frame order above).
    void Step();

    Time& GetTime() { return m_Time; }
    Input& GetInput() { return m_Input; }
    SceneManager& Scenes() { return m_Scenes; }
    Resources& GetResources() { return m_Resources; }
    Scheduler& GetScheduler() { return m_Scheduler; }
    Random& GetRandom() { return m_Random; }
    DeviceInfo& Device() { return m_Options.device; }
    ApplicationSettings& Application() { return m_Application; }
    const std::filesystem::path& DataFolder() const { return m_Options.dataFolder; }
    /// The key-value store, opened on first use.
    KeyValueStore& Store();
    /// Where frames are drawn; nullptr until a backend provides one.
    RenderDevice* GetRenderDevice() const { return m_RenderDevice.get(); }
    /// Gives the runtime the device it draws with (the backend or a test's recorder).
    void SetRenderDevice(std::unique_ptr<RenderDevice> device);

    /// Makes a new live object: a child of parent, or a root of the active scene.
    Object& CreateObject(std::string name, Object* parent = nullptr);
    /// Makes a detached tree live: a child of parent, or a root of the active scene.
    Object& AddLive(std::unique_ptr<Object> tree, Object* parent = nullptr);
    /// Makes a copy of a template (its creation hooks run during the copying).
    Object& Instantiate(const Template& objectTemplate, Object* parent = nullptr);
    /// Keeps an object's root alive across single scene loads.
    void DontDestroyOnLoad(Object& object) { m_Scenes.DontDestroyOnLoad(object); }

    /// The first T in the searched scenes, in root order and depth first.
    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    /// Per-runtime state of type T, made on first use and destroyed with the
    /// runtime (after its scenes).
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

    /// Calls hook at the given pass of every frame until the returned id is removed.
    int AddFrameHook(FramePass pass, std::function<void()> hook);
    void RemoveFrameHook(int id);

    /// Tells every live component that the application lost or regained the foreground.
    void NotifyApplicationPause(bool paused);

    /// Live components in creation order (the frame pass walks this list).
    int LiveComponentCount() const;

private:
    friend class Object;
    friend class Component;
    friend class SceneManager;
    friend class Scene;

    struct ServiceSlot {
        std::type_index type;
        std::shared_ptr<void> instance;
    };
    struct FrameHook {
        int id;
        FramePass pass;
        std::function<void()> hook;
    };

    /// Sets the runtime on every object below the roots, registers their
    /// components, then runs their creation hooks in depth-first order.
    void MakeLive(const std::vector<Object*>& roots);
    void RegisterComponent(Component& component);
    void AwakeComponent(Component& component);
    void RequestDestroy(Object& object);
    void RequestDestroy(Component& component);
    void FlushDestroyed();
    void FreeComponent(Component& component);
    void RunStarts();
    void RunUpdates();
    void RunHooks(FramePass pass);

    RuntimeOptions m_Options;
    SystemClock m_SystemClock;
    const Clock& m_Clock;
    Time m_Time;
    Input m_Input;
    Random m_Random;
    ApplicationSettings m_Application;
    Resources m_Resources;
    Scheduler m_Scheduler;
    std::unique_ptr<KeyValueStore> m_Store;
    std::unique_ptr<RenderDevice> m_RenderDevice;
    std::vector<ServiceSlot> m_Services;
    std::vector<FrameHook> m_FrameHooks;
    int m_NextHookId = 1;
    std::vector<Component*> m_Components;
    std::vector<Component*> m_PendingStart;
    std::vector<Object*> m_DestroyedObjects;
    std::vector<Component*> m_DestroyedComponents;
    bool m_ComponentsHaveHoles = false;
    // Declared last: scenes go first when the runtime is destroyed.
    SceneManager m_Scenes;
};

template <class T>
T* Runtime::FindFirstObjectOfType(bool includeInactive) const
{
    for (Scene* scene : m_Scenes.SearchedScenes())
        for (Object* root : scene->RootObjects())
            if (T* found = root->GetComponentInChildren<T>(includeInactive))
                return found;
    return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const
{
    std::vector<T*> result;
    for (Scene* scene : m_Scenes.SearchedScenes())
        for (Object* root : scene->RootObjects()) {
            std::vector<T*> found = root->GetComponentsInChildren<T>(includeInactive);
            result.insert(result.end(), found.begin(), found.end());
        }
    return result;
}

template <class T>
T& Runtime::Service()
{
    if (T* found = FindService<T>())
        return *found;
    auto instance = std::make_shared<T>();
    T& result = *instance;
    m_Services.push_back({typeid(T), std::move(instance)});
    return result;
}

template <class T>
T* Runtime::FindService() const
{
    for (const ServiceSlot& slot : m_Services)
        if (slot.type == typeid(T))
            return static_cast<T*>(slot.instance.get());
    return nullptr;
}

} // namespace Engine
