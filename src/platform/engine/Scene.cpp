/*
 * Holds the root objects of one scene and brings added trees to life. AddRoot links the tree to
 * the scene first and hands it to the runtime last, so creation hooks already find it among the
 * roots.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Runtime.h"

namespace Engine {

std::vector<Object*> Scene::RootObjects() const
{
    std::vector<Object*> roots;
    roots.reserve(m_Roots.size());
    for (const auto& root : m_Roots)
        if (!root->IsDestroyed())
            roots.push_back(root.get());
    return roots;
}

Object& Scene::AddRoot(std::unique_ptr<Object> root)
{
    Object& added = *root;
    added.m_Parent = nullptr;
    added.SetSceneRecursive(this);
    added.RefreshActiveInHierarchy(true);
    m_Roots.push_back(std::move(root));
    // Null while a builder fills the scene; SceneManager then makes all roots live in one call.
    if (m_Runtime)
        m_Runtime->MakeLive({&added});
    return added;
}

} // namespace Engine
