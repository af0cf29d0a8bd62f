/*
 * Draws a runtime's scenes in the render pass, redrawing only what changed where the device allows
 * it. A frame collects and sorts cameras, renderers and layers, records their drawing into
 * m_Current, compares that with m_Previous, and replays all of it, the changed regions or nothing.
 * World renderers are drawn camera by camera and the interface band goes over them, with layers
 * merged into both by sorting order. The two lists swap at the end, so the next frame has this one
 * to compare with.
 */
#include "platform/engine/Compositor.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

namespace Engine {

namespace {

/// Enabled renderers on active objects below node, in hierarchy order, split
/// into those drawn with the world and those put into the interface order.
template <class Drawn>
void CollectRenderers(const Object& node, std::vector<Drawn>& world, std::vector<Drawn>& interface)
{
    // Returning here leaves out the whole subtree, not just this node.
    if (!node.ActiveInHierarchy() || node.IsDestroyed())
        return;
    for (int i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.ComponentAt(i);
        if (!component.Enabled() || component.IsDestroyed())
            continue;
        auto* renderer = dynamic_cast<Renderer*>(&component);
        if (!renderer)
            continue;
        const std::optional<int> interfaceOrder = renderer->GetInterfaceOrder();
        std::vector<Drawn>& list = interfaceOrder ? interface : world;
        // Counting both lists together gives each renderer its own number, rising in hierarchy
        // order and on through later scenes: the third one found gets 2, whichever list it joins.
        const int sequence = static_cast<int>(world.size() + interface.size());
        // A world renderer has its sorting order in both fields, so its ties go straight to the
        // sequence. An interface renderer is placed by interface order first.
        list.push_back({renderer, interfaceOrder.value_or(renderer->GetSortingOrder()), renderer->GetSortingOrder(), sequence});
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        CollectRenderers(*node.Child(i), world, interface);
}

/// Ascending order, then sorting order, then sequence: a stable order that
/// std::sort reaches without the buffer a stable sort takes.
template <class Item>
bool ComesBefore(const Item& a, const Item& b)
{
    if (a.order != b.order)
        return a.order < b.order;
    if (a.sortingOrder != b.sortingOrder)
        return a.sortingOrder < b.sortingOrder;
    return a.sequence < b.sequence;
}

} // namespace

Compositor::Compositor() : m_Runtime(Runtime::CurrentOrNull())
{
    if (!m_Runtime)
        return;
    // The device is looked up in each pass, so a pass without one draws nothing. The hook captures
    // this and must be removed in the destructor.
    m_RenderHook = m_Runtime->AddFrameHook(FramePass::Render, [this] {
        if (RenderDevice* device = m_Runtime->GetRenderDevice())
            Render(*m_Runtime, *device);
    });
}

Compositor::~Compositor()
{
    if (m_Runtime)
        m_Runtime->RemoveFrameHook(m_RenderHook);
}

void Compositor::AddLayerSource(LayerSource& source)
{
    // Only the pointer is kept: the source must stay alive for as long as frames are rendered.
    m_Sources.push_back(&source);
}

void Compositor::CollectFrame(Runtime& runtime)
{
    Camera::ActiveCameras(m_Cameras);
    // The views are built in the order of m_Cameras, because the drawing methods use one index for
    // both lists.
    m_Views.clear();
    for (const Camera* camera : m_Cameras)
        m_Views.push_back(CameraView::Of(*camera));

    m_WorldRenderers.clear();
    m_InterfaceRenderers.clear();
    runtime.Scenes().SearchedScenes(m_Scenes);
    for (const Scene* scene : m_Scenes)
        for (int i = 0; i < scene->RootCount(); ++i)
            CollectRenderers(*scene->Root(i), m_WorldRenderers, m_InterfaceRenderers);
    std::sort(m_WorldRenderers.begin(), m_WorldRenderers.end(), ComesBefore<Drawn>);
    std::sort(m_InterfaceRenderers.begin(), m_InterfaceRenderers.end(), ComesBefore<Drawn>);

    m_Layers.clear();
    for (LayerSource* source : m_Sources) {
        m_Slots.clear();
        source->CollectLayers(m_Slots);
        for (LayerSlot slot : m_Slots) {
            // A layer that asks for a camera drawing no pass would never be drawn.
            if (slot.worldCamera && std::find(m_Cameras.begin(), m_Cameras.end(), slot.worldCamera) == m_Cameras.end())
                slot.worldCamera = nullptr;
            // A slot without a camera matches the null pass of the interface band, so it is drawn
            // there, over the world. The running number keeps equal sorting orders in the order
            // the sources were added.
            m_Layers.push_back({source, slot, static_cast<int>(m_Layers.size())});
        }
    }
    std::sort(m_Layers.begin(), m_Layers.end(), [](const Layer& a, const Layer& b) {
        return a.slot.sortingOrder != b.slot.sortingOrder ? a.slot.sortingOrder < b.slot.sortingOrder : a.sequence < b.sequence;
    });
}

void Compositor::DeviceChanged()
{
    // The new recorder is made before the old one goes, so the two never share an address.
    auto recorder = std::make_unique<DisplayListRecorder>();
    m_Recorder = std::move(recorder);
    // What the comparison assumes to be on screen no longer holds, so the next drawn frame is a
    // whole one.
    m_PictureLost = true;
}

void Compositor::SetShown(bool shown)
{
    // Only the step from hidden to shown forces a whole frame; repeating SetShown(true) leaves
    // partial drawing in use.
    if (shown && !m_Shown)
        m_PictureLost = true;
    m_Shown = shown;
}

void Compositor::Render(Runtime& runtime, RenderDevice& device)
{
    // A hidden frame is neither collected nor recorded, and the lists are not swapped.
    if (!m_Shown) {
        ++m_Counts.unchanged;
        device.SkipFrame();
        return;
    }
    CollectFrame(runtime);
    RecordFrame(device);
    // Nothing collected is kept past the frame: objects may go before the next one.
    m_WorldRenderers.clear();
    m_InterfaceRenderers.clear();
    m_Layers.clear();
    m_Cameras.clear();
    m_Scenes.clear();
    // This works from the recorded lists alone, so the pointers collected for the frame can be
    // dropped before it.
    DrawChanges(device);
    std::swap(m_Current, m_Previous);
}

void Compositor::RecordFrame(RenderDevice& device)
{
    DisplayListRecorder& recorder = *m_Recorder;
    // The recorder is itself a RenderDevice, so the passes below draw into it as they would into a
    // real device.
    recorder.Start(m_Current, device);
    for (size_t i = 0; i < m_Cameras.size(); ++i)
        DrawCameraPass(i, recorder);
    DrawInterfaceBand(recorder);
    recorder.Finish();
}

void Compositor::DrawChanges(RenderDevice& device)
{
    const RetainedPicture retains = device.Retains();
    // The last frame compared against must be the last one this device drew.
    bool whole = m_PictureLost || retains == RetainedPicture::None || &device != m_LastDevice;
    // Comparing makes sense only if the device still shows m_Previous; otherwise unchanged parts
    // could be missing from the screen.
    if (!whole) {
        m_Damage.Compare(m_Previous, m_Current);
        if (m_Damage.Unchanged()) {
            ++m_Counts.unchanged;
            device.SkipFrame();
            return;
        }
        // A device that keeps its picture but cannot redraw regions still gains from skipped
        // frames; any change makes it draw the whole.
        whole = m_Damage.Whole() || retains != RetainedPicture::Regions;
    }
    if (whole) {
        device.BeginFrame();
        m_Current.Replay(device);
        ++m_Counts.whole;
    } else {
        device.BeginPartialFrame(m_Damage.Regions());
        for (const Rect& region : m_Damage.Regions())
            m_Current.Replay(device, region);
        m_Current.ReportLeftAsDrawn(device, m_Damage.Regions());
        ++m_Counts.partial;
    }
    device.EndFrame();
    // Cleared only after a drawn frame. The skipping return above is reached only when it is
    // already false.
    m_PictureLost = false;
    m_LastDevice = &device;
}

void Compositor::DrawLayer(const Layer& layer, RenderDevice& device)
{
    // Resetting the clip on both sides lets each layer start unclipped and keeps its own clip from
    // reaching what follows.
    device.SetClip(std::nullopt);
    layer.source->DrawLayer(layer.slot.index, device);
    device.SetClip(std::nullopt);
}

// Draws this pass's layers up to and including the given order and returns where to go on. With
// layers at 1, 3 and 5 and an order of 3, the first two are drawn and 2 is returned. Layers of
// other passes are stepped over, which loses nothing as each pass starts again from 0. Callers
// must ask in ascending order, since the position never moves back.
size_t Compositor::DrawLayersUpTo(size_t next, const Camera* pass, std::optional<int> order, RenderDevice& device)
{
    for (; next < m_Layers.size() && (!order || m_Layers[next].slot.sortingOrder <= *order); ++next)
        if (m_Layers[next].slot.worldCamera == pass)
            DrawLayer(m_Layers[next], device);
    return next;
}

void Compositor::DrawCameraPass(size_t cameraIndex, RenderDevice& device)
{
    const Camera* camera = m_Cameras[cameraIndex];
    // Without SolidColor the pass draws over what earlier cameras left.
    if (camera->m_ClearFlags == Camera::ClearFlags::SolidColor)
        device.Clear(camera->m_BackgroundColor);
    size_t nextLayer = 0;
    for (const Drawn& drawn : m_WorldRenderers) {
        if (!camera->DrawsLayer(drawn.renderer->GetObject().Layer()))
            continue;
        // Layers go first, so one with the same order as a renderer lies beneath it.
        nextLayer = DrawLayersUpTo(nextLayer, camera, drawn.order, device);
        drawn.renderer->DrawWorld(m_Views[cameraIndex], device);
    }
    // No order means no limit: this draws the layers above the last renderer, or all of the pass's
    // layers if no renderer was drawn.
    DrawLayersUpTo(nextLayer, camera, std::nullopt, device);
}

void Compositor::DrawInterfaceBand(RenderDevice& device)
{
    size_t nextLayer = 0;
    for (const Drawn& drawn : m_InterfaceRenderers) {
        nextLayer = DrawLayersUpTo(nextLayer, nullptr, drawn.order, device);
        // Interface renderers still need a camera: one is drawn once for each camera that shows
        // its object's layer, and not at all if none does.
        DrawThroughCameras(*drawn.renderer, device);
    }
    DrawLayersUpTo(nextLayer, nullptr, std::nullopt, device);
}

void Compositor::DrawThroughCameras(Renderer& renderer, RenderDevice& device)
{
    for (size_t i = 0; i < m_Cameras.size(); ++i)
        if (m_Cameras[i]->DrawsLayer(renderer.GetObject().Layer()))
            renderer.DrawWorld(m_Views[i], device);
}

} // namespace Engine
