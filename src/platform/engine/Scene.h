#pragma once
/// A loaded scene: a name and its root objects in order. Scenes own their roots.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace Engine {

/// How a scene load treats the scenes already loaded.
enum class LoadSceneMode { Single, Additive };

/// Names a loaded scene by id; stays safe to hold after the scene is gone.
struct SceneRef {
    int id = 0;
    bool IsValid() const { return id != 0; }
    friend bool operator==(SceneRef, SceneRef) = default;
};

class Scene {
public:
    Scene(int id, std::string name) : m_Id(id), m_Name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// A reference that stays safe after the scene is gone.
    SceneRef Ref() const { return {m_Id}; }
    /// The name the scene was loaded by.
    const std::string& Name() const { return m_Name; }
    /// Root objects in order, those being destroyed included.
    int RootCount() const { return static_cast<int>(m_Roots.size()); }
    Object* Root(int index) const { return m_Roots[static_cast<size_t>(index)].get(); }
    /// Root objects in order, skipping those being destroyed.
    std::vector<Object*> RootObjects() const;

    /// Adds a root at the end; while the scene is being built the tree goes live
    /// with the rest of the scene, afterwards at once.
    Object& AddRoot(std::unique_ptr<Object> root);
    /// Makes a new empty root object.
    Object& CreateRoot(std::string name) { return AddRoot(std::make_unique<Object>(std::move(name))); }

private:
    friend class Object;
    friend class Runtime;
    friend class SceneManager;

    int m_Id;
    std::string m_Name;
    std::vector<std::unique_ptr<Object>> m_Roots;
    Runtime* m_Runtime = nullptr;
};

} // namespace Engine
