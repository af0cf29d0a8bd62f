#pragma once
/// The interface's per-runtime service: it knows the canvases and event
/// systems, walks every root canvas (placement, rectangles, layout groups) at
/// the input pass before the event system reads the pointer, finds the
/// topmost widget under a screen point, and hands the compositor each root
/// canvas as a layer to draw in the frame's order (Compositor.h). Canvases and
/// event systems reach it through UiSystem::Of when they are created.

#include <optional>
#include <vector>

#include "platform/engine/Compositor.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Engine {

class Camera;
class Canvas;
class EventSystem;
class Graphic;
class RenderDevice;
class Runtime;

class UiSystem final : public LayerSource {
public:
    /// The widget under a screen point and the camera its canvas is seen through.
    struct Hit {
        Handle<Graphic> graphic;
        Handle<Camera> camera;
    };

    /// Not hooked into any runtime until Of attaches it.
    UiSystem() = default;
    /// Leaves the input pass of the runtime it was attached to.
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The runtime's interface service, hooked into its frame on first use.
    static UiSystem& Of(Runtime& runtime);

    /// Called by canvases and event systems when they are created; held by handle.
    void Register(Canvas& canvas);
    void Register(EventSystem& eventSystem);
    /// The first registered event system that is enabled on an active object.
    EventSystem* CurrentEventSystem() const;

    /// Places every root canvas and lays out its rectangles and layout groups now.
    void UpdateLayout();
    /// The topmost graphic that takes input at a screen point: canvases in
    /// drawing order, graphics in hierarchy order inside each, masks clipping.
    Hit Raycast(Vec2 screenPoint);
    /// Draws every active root canvas in drawing order, with nothing of the
    /// world between them (the compositor draws them one by one instead).
    void Draw(RenderDevice& device);

    /// Root canvases that draw, in drawing order (gathered afresh): first those
    /// placed into a camera's world order, by camera depth and then their world
    /// sorting order, then the others by sorting order; equal keys in the order
    /// the canvases were made.
    const std::vector<Canvas*>& DrawnCanvases();

    /// One layer per root canvas that draws, placed by its world or interface order.
    void CollectLayers(std::vector<LayerSlot>& out) override;
    /// Draws the canvas of that layer.
    void DrawLayer(int index, RenderDevice& device) override;

private:
    class Walker;

    void Attach(Runtime& runtime);
    /// The device text is measured with outside drawing: the runtime's, or nullptr.
    RenderDevice* MeasuringDevice() const;

    Runtime* m_Runtime = nullptr;
    int m_InputHook = 0;
    std::vector<Handle<Canvas>> m_Canvases;
    std::vector<Handle<EventSystem>> m_EventSystems;
    // Reused every pass so that a steady frame allocates nothing.
    std::vector<Canvas*> m_DrawnCanvases;
    // The canvases of the layers handed to the compositor this frame, by layer index.
    std::vector<Handle<Canvas>> m_LayerCanvases;
};

} // namespace Engine
