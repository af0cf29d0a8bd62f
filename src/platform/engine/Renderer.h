#pragma once
/// Base of the components the compositor draws with the world: sprite
/// renderers and particle systems. Each has a sorting order; the compositor
/// draws them in ascending order (ties in hierarchy order) for every camera
/// that sees their object's layer, or in the interface order when asked to
/// (Compositor.h states the whole rule).

#include <optional>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

class RenderDevice;

/// How one camera maps world space onto the screen, worked out once per camera and frame.
struct CameraView {
    /// World point to screen pixels (origin lower left); z keeps the distance along the view.
    Affine worldToScreen;
    float pixelsPerUnit = 1;
    /// The camera's own turn about the view axis, degrees; drawn quads turn the other way.
    float rotationDegrees = 0;

    /// The view of a live camera at the present screen size.
    static CameraView Of(const Camera& camera);
};

class Renderer : public Component {
public:
    /// Higher orders draw later, so on top (among the renderers of one camera,
    /// or among those of one interface order).
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    /// Set: the renderer leaves the world and draws in the interface order at
    /// this canvas sorting order, above the canvases of that order and below
    /// higher ones (a dragged piece above the item list). Unset (the default):
    /// it draws with the world, under every canvas that keeps the default.
    std::optional<int> GetInterfaceOrder() const { return m_InterfaceOrder; }
    void SetInterfaceOrder(std::optional<int> order) { m_InterfaceOrder = order; }

    /// Draws this renderer as the camera sees it (the compositor calls it only
    /// while the component is enabled on an active object).
    virtual void DrawWorld(const CameraView& view, RenderDevice& device) = 0;

private:
    int m_SortingOrder = 0;
    std::optional<int> m_InterfaceOrder;
};

} // namespace Engine
