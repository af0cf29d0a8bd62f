#pragma once
/// Scenes by name: registered builders, single and additive loads that
/// complete on a later frame, asynchronous unloads, the scene-loaded
/// notification, and the persistent scene of objects that survive switches.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Scene.h"

namespace Engine {

class Runtime;

class SceneManager {
public:
    /// Adds the root objects of a scene to it.
    using Builder = std::function<void(Scene&)>;
    /// Told after a scene's creation hooks ran and before its first frames.
    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;

    static constexpr const char* PERSISTENT_SCENE_NAME = "DontDestroyOnLoad";

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void RegisterScene(std::string name, Builder builder);
    bool HasScene(std::string_view name) const;

    /// Asks for a scene; it loads at the scene-load pass of the next frame.
    /// An unknown name is logged and ignored.
    void LoadScene(std::string_view name, LoadSceneMode mode);
    /// Asks for a loaded scene to go; it goes at the unload pass of this frame.
    void UnloadSceneAsync(SceneRef scene);

    /// Subscribes to the scene-loaded notification; returns an id for Unsubscribe.
    int SubscribeLoaded(LoadedListener listener);
    void UnsubscribeLoaded(int id);

    /// Loaded scenes in load order (the persistent scene is not among them).
    std::vector<Scene*> LoadedScenes() const;
    Scene* Find(SceneRef ref) const;
    /// The scene new root objects go to.
    Scene* ActiveScene() const;
    /// The scene of objects that survive scene switches.
    Scene& PersistentScene() { return *m_Persistent; }
    /// Every scene whose objects are searched: the loaded ones, then the persistent one.
    std::vector<Scene*> SearchedScenes() const;
    /// The same into a caller's list (replacing its contents), which keeps its room between calls.
    void SearchedScenes(std::vector<Scene*>& out) const;

    /// Moves an object's root into the persistent scene.
    void DontDestroyOnLoad(Object& object);

    /// The scene-load pass: completes the loads asked for before this frame.
    void CompletePendingLoads();
    /// The unload pass: removes scenes asked to go.
    void CompletePendingUnloads();
    /// Removes every scene (runtime shutdown).
    void DestroyAll();

private:
    struct LoadRequest {
        std::string name;
        LoadSceneMode mode;
    };

    void DestroyScene(Scene& scene);

    Runtime& m_Runtime;
    std::map<std::string, Builder, std::less<>> m_Builders;
    std::vector<std::unique_ptr<Scene>> m_Loaded;
    std::unique_ptr<Scene> m_Persistent;
    std::vector<LoadRequest> m_PendingLoads;
    std::vector<SceneRef> m_PendingUnloads;
    std::vector<std::pair<int, LoadedListener>> m_LoadedListeners;
    int m_NextListenerId = 1;
    int m_NextSceneId = 1;
    int m_ActiveSceneId = 0;
};

} // namespace Engine
