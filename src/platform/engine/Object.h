#pragma once
/// The runtime's object: a named node of a scene's tree with an active flag, a
/// layer, a tag, a transform, ordered children and components. Parents own
/// their children and components; everyone else holds a Handle.

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace Engine {

class Component;
class Runtime;
class Scene;

/// Named layers, as the object tree and cameras use them.
namespace Layers {
inline constexpr int DEFAULT = 0;
inline constexpr int UI = 5;
/// The number of a layer name ("Default", "UI"), or -1 for an unknown name.
int NameToLayer(std::string_view name);
} // namespace Layers

class Object {
public:
    explicit Object(std::string name = "GameObject");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name; places and pieces are found by it.
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    /// A label for lookups ("MainCamera" marks the main camera).
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    /// The layer, which cameras select what to draw by (see Layers).
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    /// The object's own active flag.
    bool ActiveSelf() const { return m_ActiveSelf; }
    /// Active itself and all its parents: only then are its components updated and drawn.
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    /// Shows or hides the object and its subtree.
    void SetActive(bool active);

    /// Where the object sits; lives as long as the object.
    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }

    /// The parent, or nullptr for a scene root or a detached tree.
    Object* Parent() const { return m_Parent; }
    /// Children in order; the parent owns them.
    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    Object* Child(int index) const { return m_Children[static_cast<size_t>(index)].get(); }
    /// Position among the parent's children (or among the scene's roots).
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// The topmost ancestor (this object for a root).
    Object& Root();
    /// The first child with the given name, or nullptr.
    Object* FindChild(std::string_view name) const;

    /// Moves the object under a new parent (nullptr: a root of its scene), at
    /// the end of its children or at siblingIndex. With keepWorldPosition the
    /// object keeps its world position (rotation and scale stay local values);
    /// otherwise its local position is kept.
    void SetParent(Object* parent, bool keepWorldPosition = true, int siblingIndex = -1);
    /// Adds a detached tree as the last child (builders use this before a tree goes live).
    Object& AddChild(std::unique_ptr<Object> child);

    /// Adds a component; on a live object its creation hook runs at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        AttachComponent(std::move(component));
        return result;
    }
    /// The first component of type T on this object that is not being destroyed.
    template <class T>
    T* GetComponent() const;
    /// The first T on this object or below it, in depth-first order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and below it, in depth-first order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The first T on this object or one of its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    /// Components in the order they were added, those being destroyed included.
    int ComponentCount() const { return static_cast<int>(m_Components.size()); }
    Component& ComponentAt(int index) const { return *m_Components[static_cast<size_t>(index)]; }

    /// Calls the message handler of that name on every component of this object
    /// that registered one. Returns whether any component handled it.
    bool SendMessage(std::string_view method, const std::any& argument = {});

    /// Requests destruction of this object and its subtree: handles read empty
    /// at once, hooks stop, and the memory goes at the end of the frame.
    void Destroy();
    /// Destruction was requested.
    bool IsDestroyed() const { return !m_Life->alive; }

    /// Part of a running scene (its hooks run), not a tree being built.
    bool IsLive() const { return m_Runtime != nullptr; }
    Runtime* GetRuntime() const { return m_Runtime; }
    Scene* GetScene() const;

    /// A weak handle to this object, and the token that handles check.
    Handle<Object> GetHandle() { return Handle<Object>(this); }
    std::shared_ptr<const Liveness> LivenessToken() const { return m_Life; }

private:
    friend class Runtime;
    friend class Scene;
    friend class SceneManager;

    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<Object> DetachFromOwner();
    std::vector<std::unique_ptr<Object>>& OwnerList();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = Layers::DEFAULT;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    Transform m_Transform{*this};
    Object* m_Parent = nullptr;
    Scene* m_Scene = nullptr;
    Runtime* m_Runtime = nullptr;
    std::vector<std::unique_ptr<Object>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
    std::shared_ptr<Liveness> m_Life = std::make_shared<Liveness>();
};

} // namespace Engine

#include "platform/engine/Component.h"

namespace Engine {

template <class T>
T* Object::GetComponent() const
{
    for (const auto& component : m_Components)
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyed())
            return typed;
    return nullptr;
}

template <class T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const
{
    if (!includeInactive && !m_ActiveInHierarchy)
        return;
    for (const auto& component : m_Components) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyed()) {
            out.push_back(typed);
            if (firstOnly)
                return;
        }
    }
    for (const auto& child : m_Children) {
        if (firstOnly && !out.empty())
            return;
        if (!child->IsDestroyed())
            child->CollectInChildren(out, includeInactive, firstOnly);
    }
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <class T>
T* Object::GetComponentInParent() const
{
    for (const Object* node = this; node; node = node->m_Parent)
        if (T* found = node->GetComponent<T>())
            return found;
    return nullptr;
}

} // namespace Engine
