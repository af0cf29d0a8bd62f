/*
 * Searches the scenes' object trees by name and turns an interface object's rectangle into a
 * screen position, so that a test can find an object and then point at it.
 */
#include "support/SceneQueries.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Testing {

namespace {

Engine::Object* FindBelow(Engine::Object& node, const std::string& name)
{
    // Checked before the name, because nothing below an inactive object is active either; the
    // whole branch is skipped.
    if (!node.ActiveInHierarchy())
        return nullptr;
    if (node.Name() == name)
        return &node;
    for (int i = 0; i < node.ChildCount(); ++i)
        if (Engine::Object* found = FindBelow(*node.Child(i), name))
            return found;
    return nullptr;
}

} // namespace

Engine::Object* FindActiveObject(Engine::Runtime& runtime, const std::string& name)
{
    for (Engine::Scene* scene : runtime.Scenes().SearchedScenes())
        for (Engine::Object* root : scene->RootObjects())
            if (Engine::Object* found = FindBelow(*root, name))
                return found;
    return nullptr;
}

Engine::Vec2 ScreenCentre(const Engine::Object& object)
{
    // Corners 0 and 2 are opposite, so their midpoint is the centre even of a rotated rectangle.
    // The object must have a RectTransform.
    const auto corners = object.GetComponent<Engine::RectTransform>()->GetWorldCorners();
    const Engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const Engine::Canvas* canvas = Engine::Canvas::RootOf(object);
    const Engine::Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    // Without a canvas or an event camera, world coordinates are taken as screen coordinates.
    return camera ? camera->WorldToScreenPoint(centre).XY() : centre.XY();
}

} // namespace Testing
