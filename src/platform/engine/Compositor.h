#pragma once
/// Composes a frame: world renderers (sprites, particles) seen through the
/// cameras, and the interface's layers (canvases), in one order. One
/// compositor per runtime (Runtime::Service), drawing to the runtime's render
/// device at the render pass.
///
/// The order of a frame:
///  1. Camera passes. Each enabled camera on an active object, in ascending
///     depth, paints its background first if it clears, then draws in
///     ascending sorting order the world renderers whose layer it sees and the
///     layers placed into its world order (a canvas with a world sorting
///     order, drawn with this camera). At equal order layers draw first, so
///     below; renderers of equal order keep hierarchy order, layers of equal
///     order the order their source gives.
///  2. The interface band, after every camera: the other layers in ascending
///     sorting order, and the renderers put into the interface order
///     (Renderer::SetInterfaceOrder) at their interface order, each drawn
///     through every camera that sees its layer. At equal order layers draw
///     first, so a renderer at interface order N shows above the canvases of
///     sorting order N and below those of N + 1.
/// Nothing asks for another order by default: the world draws first and the
/// canvases over all of it.
///
/// A frame costs what changed on the screen. The compositor records the
/// frame into a display list, compares it with the frame before, and then,
/// by what the device keeps of its picture (RenderDevice::Retains):
///  - nothing changed: nothing is drawn or shown (routines, input and sound
///    go on as always; only the device is left alone);
///  - a little changed and the device keeps its picture in its buffer: only
///    the changed regions are drawn again and shown;
///  - otherwise, or when the picture was lost (the first frame, a new device,
///    a frame drawn to another device in between, a new picture size,
///    Invalidate): the whole picture is drawn.
/// The game needs nothing for this: any change of what is drawn (an object
/// moved, shown or hidden, a sprite, colour, text or clip replaced, a tween,
/// particle or scroll view running, a fade) changes the list.
///
/// A steady frame draws without allocating: the lists are kept between frames.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/DisplayList.h"
#include "platform/engine/FrameDamage.h"

namespace Engine {

class Camera;
class RenderDevice;
class Renderer;
class Runtime;
class Scene;
struct CameraView;

/// Where one interface layer goes this frame.
struct LayerSlot {
    /// The camera whose pass the layer joins at its sorting order (a world
    /// order), or nullptr for the interface band. A camera that draws no pass
    /// this frame sends the layer to the interface band.
    const Camera* worldCamera = nullptr;
    /// Its sorting order in that pass or in the band.
    int sortingOrder = 0;
    /// Handed back to the source's DrawLayer.
    int index = 0;
};

/// What supplies the interface's layers each frame and draws them when their
/// turn comes (the interface service). Held by the compositor without
/// ownership; both live as long as their runtime.
class LayerSource {
public:
    virtual ~LayerSource() = default;
    /// Appends this frame's layers, in their order among equals.
    virtual void CollectLayers(std::vector<LayerSlot>& out) = 0;
    /// Draws one layer collected this frame; the clip is the whole picture.
    virtual void DrawLayer(int index, RenderDevice& device) = 0;
};

class Compositor {
public:
    /// Hooks into the render pass of the current runtime, if there is one (made by runtime.Service<Compositor>()).
    Compositor();
    /// Leaves the render pass.
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    /// What became of the frames so far.
    struct FrameCounts {
        /// Drawn whole.
        std::int64_t whole = 0;
        /// Drawn in changed regions only.
        std::int64_t partial = 0;
        /// Left alone: nothing changed, or the picture was not shown.
        std::int64_t unchanged = 0;
    };

    /// Adds a source of layers; sources are asked in the order they were added.
    void AddLayerSource(LayerSource& source);

    /// Draws one frame to the device (the render pass calls it): only what
    /// changed since the last frame drawn to it, if anything did.
    void Render(Runtime& runtime, RenderDevice& device);

    /// The next frame is drawn whole, changed or not (the shown picture was
    /// lost: a window uncovered or resized).
    void Invalidate() { m_PictureLost = true; }
    /// A new render device: the next frame is drawn whole, and textures made
    /// through the old one (text) are made again.
    void DeviceChanged();
    /// While not shown (a hidden or minimised window) frames are neither
    /// recorded nor drawn; when shown again the next frame is drawn whole.
    void SetShown(bool shown);
    bool IsShown() const { return m_Shown; }

    FrameCounts Counts() const { return m_Counts; }

private:
    /// A renderer of this frame; sequence is its place in hierarchy order.
    struct Drawn {
        Renderer* renderer = nullptr;
        int order = 0;
        int sortingOrder = 0;
        int sequence = 0;
    };
    /// A layer of this frame with its source; sequence is its place among them.
    struct Layer {
        LayerSource* source = nullptr;
        LayerSlot slot;
        int sequence = 0;
    };

    void CollectFrame(Runtime& runtime);
    /// Records the collected frame into the current display list.
    void RecordFrame(RenderDevice& device);
    /// Draws the recorded frame to the device: nothing, its changed regions, or all of it.
    void DrawChanges(RenderDevice& device);
    void DrawCameraPass(size_t cameraIndex, RenderDevice& device);
    void DrawInterfaceBand(RenderDevice& device);
    void DrawLayer(const Layer& layer, RenderDevice& device);
    /// Draws, from index next on, the layers of a pass (nullptr: the interface
    /// band) up to and including an order (nullopt: all that are left); returns
    /// the index of the first layer not reached.
    size_t DrawLayersUpTo(size_t next, const Camera* pass, std::optional<int> order, RenderDevice& device);
    /// Draws a renderer in the interface band through every camera that sees it.
    void DrawThroughCameras(Renderer& renderer, RenderDevice& device);

    std::vector<LayerSource*> m_Sources;
    // Kept between frames so that a steady frame draws without allocating.
    std::vector<Scene*> m_Scenes;
    std::vector<Camera*> m_Cameras;
    std::vector<CameraView> m_Views;
    std::vector<Drawn> m_WorldRenderers;
    std::vector<Drawn> m_InterfaceRenderers;
    std::vector<LayerSlot> m_Slots;
    std::vector<Layer> m_Layers;
    // This frame's calls and those of the last frame drawn, swapped after each frame.
    DisplayList m_Current;
    DisplayList m_Previous;
    FrameDamage m_Damage;
    // What text and the frame's drawers draw into; a new one per device, so
    // that labels keyed by their device make their text again.
    std::unique_ptr<DisplayListRecorder> m_Recorder = std::make_unique<DisplayListRecorder>();
    bool m_PictureLost = true;
    // The device the last frame was drawn to, compared by address only.
    const RenderDevice* m_LastDevice = nullptr;
    bool m_Shown = true;
    FrameCounts m_Counts;
    Runtime* m_Runtime = nullptr;
    int m_RenderHook = 0;
};

} // namespace Engine
