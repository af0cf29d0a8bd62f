/*
 * Queues scene loads and unloads by name or id and carries them out when the runtime's frame
 * reaches their passes. A load runs the builder on a scene that has no runtime yet, then lists the
 * scene, makes its roots live and tells the listeners. A scene that goes is taken off m_Loaded
 * before DestroyScene runs, so OnDestroy hooks that search the scenes no longer find it.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Engine {

SceneManager::SceneManager(Runtime& runtime)
    : m_Runtime(runtime)
{
    // The persistent scene takes id 1, so loaded scenes count from 2, and 0 is left to mean no
    // scene. Having its runtime from the start, it makes added roots live at once.
    m_Persistent = std::make_unique<Scene>(m_NextSceneId++, PERSISTENT_SCENE_NAME);
    m_Persistent->m_Runtime = &m_Runtime;
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, Builder builder)
{
    m_Builders.insert_or_assign(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) const
{
    return m_Builders.find(name) != m_Builders.end();
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode)
{
    // Builders are replaced but never removed, so a name accepted here is still known when the
    // load completes. Asking twice for one name loads two separate scenes.
    if (!HasScene(name)) {
        Log::ErrorFormat("scene {} is not known; nothing is loaded", name);
        return;
    }
    m_PendingLoads.push_back({std::string(name), mode});
}

void SceneManager::UnloadSceneAsync(SceneRef scene)
{
    // The persistent scene passes this check, but the unload pass looks only through m_Loaded and
    // skips it.
    if (Find(scene))
        m_PendingUnloads.push_back(scene);
}

int SceneManager::SubscribeLoaded(LoadedListener listener)
{
    const int id = m_NextListenerId++;
    m_LoadedListeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::UnsubscribeLoaded(int id)
{
    std::erase_if(m_LoadedListeners, [id](const auto& entry) { return entry.first == id; });
}

std::vector<Scene*> SceneManager::LoadedScenes() const
{
    std::vector<Scene*> scenes;
    for (const auto& scene : m_Loaded)
        scenes.push_back(scene.get());
    return scenes;
}

std::vector<Scene*> SceneManager::SearchedScenes() const
{
    std::vector<Scene*> scenes;
    SearchedScenes(scenes);
    return scenes;
}

void SceneManager::SearchedScenes(std::vector<Scene*>& out) const
{
    out.clear();
    for (const auto& scene : m_Loaded)
        out.push_back(scene.get());
    out.push_back(m_Persistent.get());
}

Scene* SceneManager::Find(SceneRef ref) const
{
    if (ref.id == m_Persistent->m_Id)
        return m_Persistent.get();
    for (const auto& scene : m_Loaded)
        if (scene->m_Id == ref.id)
            return scene.get();
    return nullptr;
}

Scene* SceneManager::ActiveScene() const
{
    // The active id can name a scene already taken off the list, as while a single load destroys
    // the old scenes. Then the oldest loaded scene stands in, or the persistent one if none is
    // left.
    for (const auto& scene : m_Loaded)
        if (scene->m_Id == m_ActiveSceneId)
            return scene.get();
    // With no loaded scene, new objects still need a home.
    return m_Loaded.empty() ? m_Persistent.get() : m_Loaded.front().get();
}

void SceneManager::DontDestroyOnLoad(Object& object)
{
    Object& root = object.Root();
    if (root.GetScene() == m_Persistent.get() || !root.GetScene())
        return;
    // The tree is already live, so it is put into the roots directly; AddRoot would register its
    // components a second time.
    std::unique_ptr<Object> moved = root.DetachFromOwner();
    moved->SetSceneRecursive(m_Persistent.get());
    m_Persistent->m_Roots.push_back(std::move(moved));
}

// Marks all roots before flushing, so the first OnDestroy already sees the whole scene as
// destroyed. The flush also frees whatever else is queued at that moment.
void SceneManager::DestroyScene(Scene& scene)
{
    for (const auto& root : scene.m_Roots)
        m_Runtime.RequestDestroy(*root);
    m_Runtime.FlushDestroyed();
}

void SceneManager::CompletePendingLoads()
{
    // Loads asked for while loading (by creation hooks or listeners) wait for the next frame.
    std::vector<LoadRequest> requests = std::move(m_PendingLoads);
    m_PendingLoads.clear();
    for (const LoadRequest& request : requests) {
        if (request.mode == LoadSceneMode::Single) {
            std::vector<std::unique_ptr<Scene>> old = std::move(m_Loaded);
            m_Loaded.clear();
            for (auto& scene : old)
                DestroyScene(*scene);
        }
        auto scene = std::make_unique<Scene>(m_NextSceneId++, request.name);
        Scene& loaded = *scene;
        // The scene is not yet in m_Loaded, so the builder has to add roots to the scene it is
        // handed; a root made through the runtime would land in another scene.
        m_Builders.at(request.name)(loaded);
        m_Loaded.push_back(std::move(scene));
        // From a fresh start, an additive load gets id 2 and becomes active, a further additive
        // load with id 3 leaves 2 active, and a single load with id 4 takes over.
        if (request.mode == LoadSceneMode::Single || m_ActiveSceneId == 0)
            m_ActiveSceneId = loaded.m_Id;
        loaded.m_Runtime = &m_Runtime;
        std::vector<Object*> roots;
        for (const auto& root : loaded.m_Roots)
            roots.push_back(root.get());
        m_Runtime.MakeLive(roots);

        const SceneRef ref = loaded.Ref();
        // Copied because a listener may subscribe or unsubscribe during the loop. The scene is
        // looked up again by id before each call, so the loop ends if it has gone.
        auto listeners = m_LoadedListeners;
        for (const auto& [id, listener] : listeners) {
            Scene* stillLoaded = Find(ref);
            if (!stillLoaded)
                break;
            listener(*stillLoaded, request.mode);
        }
    }
}

void SceneManager::CompletePendingUnloads()
{
    std::vector<SceneRef> requests = std::move(m_PendingUnloads);
    m_PendingUnloads.clear();
    for (SceneRef ref : requests) {
        auto found = std::find_if(m_Loaded.begin(), m_Loaded.end(), [ref](const auto& scene) { return scene->Ref() == ref; });
        // A scene asked to go twice is found only the first time; the second request ends here.
        if (found == m_Loaded.end())
            continue;
        std::unique_ptr<Scene> scene = std::move(*found);
        m_Loaded.erase(found);
        DestroyScene(*scene);
        if (m_ActiveSceneId == ref.id)
            m_ActiveSceneId = m_Loaded.empty() ? 0 : m_Loaded.front()->m_Id;
    }
}

void SceneManager::DestroyAll()
{
    std::vector<std::unique_ptr<Scene>> old = std::move(m_Loaded);
    m_Loaded.clear();
    for (auto& scene : old)
        DestroyScene(*scene);
    // The persistent scene goes last, so its objects are still there while the loaded scenes run
    // OnDestroy. The queues are cleared afterwards to drop requests made by those hooks as well.
    DestroyScene(*m_Persistent);
    m_PendingLoads.clear();
    m_PendingUnloads.clear();
}

} // namespace Engine
