#pragma once
/// Composes a frame: each enabled camera, in ascending depth, draws the world
/// sprites (and particles) of the layers it sees in sorting order; then the
/// canvas passes draw the interface. A camera that clears paints its
/// background first. One compositor per runtime (Runtime::Service), drawing to
/// the runtime's render device at the render pass.

#include <functional>
#include <vector>

namespace Engine {

class RenderDevice;
class Renderer;
class Runtime;

class Compositor {
public:
    /// Draws canvases after the world; called once per frame with the device.
    using CanvasPass = std::function<void(RenderDevice&)>;

    Compositor();
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    /// Registers a canvas pass; passes run in the order they were added.
    void AddCanvasPass(CanvasPass pass);

    /// Draws one frame to the device (the render pass calls it).
    void Render(Runtime& runtime, RenderDevice& device);

private:
    std::vector<CanvasPass> m_CanvasPasses;
    std::vector<Renderer*> m_Renderers;
    Runtime* m_Runtime = nullptr;
    int m_RenderHook = 0;
};

} // namespace Engine
