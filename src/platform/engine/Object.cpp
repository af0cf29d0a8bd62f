/*
 * Keeps the object tree consistent as nodes move, switch on or off and die. A node is owned by its
 * parent's child list or, for a root, by its scene's root list, and moving it means moving its
 * unique_ptr between those lists. Each move then passes the scene and the cached active flag down
 * the subtree. Components added to a live object are registered with the runtime and awakened at
 * once.
 */
#include "platform/engine/Object.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

namespace Engine {

int Layers::NameToLayer(std::string_view name)
{
    if (name == "Default")
        return DEFAULT;
    if (name == "UI")
        return UI;
    return -1;
}

Object::Object(std::string name) : m_Name(std::move(name)) {}

Object::~Object()
{
    // Cleared first, so whoever holds the token sees this object as destroyed while its children
    // and components are torn down.
    m_Life->alive = false;
    // Children first, then components, so a component's destructor can still
    // read its own object.
    m_Children.clear();
    m_Components.clear();
}

void Object::SetActive(bool active)
{
    if (m_ActiveSelf == active)
        return;
    m_ActiveSelf = active;
    RefreshActiveInHierarchy(m_Parent ? m_Parent->m_ActiveInHierarchy : true);
}

// Caches the combined flag here and in each component, then recurses: under an inactive parent, a
// child whose own flag is true still ends up inactive.
void Object::RefreshActiveInHierarchy(bool parentActive)
{
    m_ActiveInHierarchy = parentActive && m_ActiveSelf;
    for (const auto& component : m_Components)
        component->m_ObjectActive = m_ActiveInHierarchy;
    for (const auto& child : m_Children)
        child->RefreshActiveInHierarchy(m_ActiveInHierarchy);
}

std::vector<std::unique_ptr<Object>>& Object::OwnerList()
{
    assert((m_Parent || m_Scene) && "a detached tree has no owner list");
    return m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
}

int Object::SiblingIndex() const
{
    if (!m_Parent && !m_Scene)
        return 0;
    // The cast is only to reach the non-const OwnerList(); the list is just read.
    const auto& list = const_cast<Object*>(this)->OwnerList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void Object::SetSiblingIndex(int index)
{
    if (!m_Parent && !m_Scene)
        return;
    auto& list = OwnerList();
    const int from = SiblingIndex();
    // The index is the final position, since the object is taken out before it is put back: moving
    // A to 2 in A, B, C, D gives B, C, A, D.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

Object& Object::Root()
{
    Object* node = this;
    while (node->m_Parent)
        node = node->m_Parent;
    return *node;
}

Object* Object::FindChild(std::string_view name) const
{
    for (const auto& child : m_Children)
        if (child->m_Name == name && !child->IsDestroyed())
            return child.get();
    return nullptr;
}

std::unique_ptr<Object> Object::DetachFromOwner()
{
    auto& list = OwnerList();
    auto found = std::find_if(list.begin(), list.end(), [this](const auto& entry) { return entry.get() == this; });
    assert(found != list.end());
    std::unique_ptr<Object> self = std::move(*found);
    list.erase(found);
    return self;
}

void Object::SetParent(Object* parent, bool keepWorldPosition, int siblingIndex)
{
    assert(parent != this);
    // Read before the parent changes, because the world map depends on it.
    const Affine world = m_Transform.LocalToWorld();
    Scene* targetScene = parent ? parent->m_Scene : m_Scene;
    if (!parent && !targetScene && m_Runtime)
        targetScene = m_Runtime->Scenes().ActiveScene();
    std::unique_ptr<Object> self;
    if (m_Parent || m_Scene)
        self = DetachFromOwner();
    else
        return; // a detached root is owned by its builder; AddChild moves it instead
    m_Parent = parent;
    auto& list = parent ? parent->m_Children : targetScene->m_Roots;
    // Counted after detaching, so within the same parent the index refers to the list without this
    // object. A negative or too large index appends.
    const size_t at = siblingIndex < 0 ? list.size() : std::min(static_cast<size_t>(siblingIndex), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
    if (targetScene != m_Scene)
        SetSceneRecursive(targetScene);
    if (keepWorldPosition) {
        // Under a parent at x = 10 with scale 2 and no rotation, world x = 14 becomes local x = 14
        // / 2 - 5 = 2.
        const Affine local = parent ? parent->GetTransform().LocalToWorld().Inverse() * world : world;
        m_Transform.SetLocalPosition({local.tx, local.ty, local.tz});
    }
    RefreshActiveInHierarchy(parent ? parent->m_ActiveInHierarchy : true);
}

Object& Object::AddChild(std::unique_ptr<Object> child)
{
    Object& added = *child;
    added.m_Parent = this;
    added.SetSceneRecursive(m_Scene);
    m_Children.push_back(std::move(child));
    added.RefreshActiveInHierarchy(m_ActiveInHierarchy);
    // Scene and active flags are already set when the new subtree goes live.
    if (m_Runtime && m_Scene)
        m_Runtime->MakeLive({&added});
    return added;
}

void Object::SetSceneRecursive(Scene* scene)
{
    m_Scene = scene;
    for (const auto& child : m_Children)
        child->SetSceneRecursive(scene);
}

void Object::AttachComponent(std::unique_ptr<Component> component)
{
    Component& added = *component;
    added.m_Object = this;
    added.m_ObjectActive = m_ActiveInHierarchy;
    // A component added to an object already being destroyed shares its fate.
    if (IsDestroyed())
        added.MarkDestroyed();
    // Stored before it is awakened, so its creation hook can already find it on the object.
    m_Components.push_back(std::move(component));
    if (m_Runtime) {
        m_Runtime->RegisterComponent(added);
        m_Runtime->AwakeComponent(added);
    }
}

bool Object::SendMessage(std::string_view method, const std::any& argument)
{
    if (IsDestroyed())
        return false;
    // Collect first: a handler may add or remove components.
    std::vector<Handle<Component>> receivers;
    for (const auto& component : m_Components)
        receivers.emplace_back(component.get());
    bool handled = false;
    // Handles skip a receiver destroyed by an earlier handler, and components added meanwhile are
    // not called. CallMethod stands left of the || so that it runs even after another component
    // has handled the message.
    for (const auto& receiver : receivers)
        if (Component* component = receiver.Get())
            handled = component->CallMethod(method, argument) || handled;
    return handled;
}

void Object::Destroy()
{
    if (m_Runtime)
        m_Runtime->RequestDestroy(*this);
    else
        m_Life->alive = false;
}

Scene* Object::GetScene() const
{
    return m_Scene;
}

} // namespace Engine
