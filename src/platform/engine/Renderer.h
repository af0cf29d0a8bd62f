#pragma once
/// Base of the components the compositor draws with the world: sprite
/// renderers and particle systems. Each has a sorting order; the compositor
/// draws them in ascending order (ties in hierarchy order) for every camera
/// that sees their object's layer.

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
    /// Higher orders draw later, so on top.
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    /// Draws this renderer as the camera sees it (the compositor calls it only
    /// while the component is enabled on an active object).
    virtual void DrawWorld(const CameraView& view, RenderDevice& device) = 0;

private:
    int m_SortingOrder = 0;
};

} // namespace Engine
