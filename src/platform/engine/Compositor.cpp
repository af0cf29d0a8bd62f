#include "platform/engine/Compositor.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Runtime.h"

namespace Engine {

namespace {

/// Enabled renderers on active objects below node, in hierarchy order.
void CollectRenderers(const Object& node, std::vector<Renderer*>& out)
{
    if (!node.ActiveInHierarchy() || node.IsDestroyed())
        return;
    for (int i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.ComponentAt(i);
        if (!component.Enabled() || component.IsDestroyed())
            continue;
        if (auto* renderer = dynamic_cast<Renderer*>(&component))
            out.push_back(renderer);
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        CollectRenderers(*node.Child(i), out);
}

} // namespace

Compositor::Compositor() : m_Runtime(Runtime::CurrentOrNull())
{
    if (!m_Runtime)
        return;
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

void Compositor::AddCanvasPass(CanvasPass pass)
{
    m_CanvasPasses.push_back(std::move(pass));
}

void Compositor::Render(Runtime& runtime, RenderDevice& device)
{
    device.BeginFrame();
    device.SetClip(std::nullopt);

    // Kept between frames so that a steady scene draws without allocating.
    std::vector<Renderer*>& renderers = m_Renderers;
    renderers.clear();
    for (Scene* scene : runtime.Scenes().SearchedScenes())
        for (Object* root : scene->RootObjects())
            CollectRenderers(*root, renderers);
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const Renderer* a, const Renderer* b) { return a->GetSortingOrder() < b->GetSortingOrder(); });

    for (Camera* camera : Camera::ActiveCameras()) {
        if (camera->m_ClearFlags == Camera::ClearFlags::SolidColor)
            device.Clear(camera->m_BackgroundColor);
        const CameraView view = CameraView::Of(*camera);
        for (Renderer* renderer : renderers)
            if (camera->DrawsLayer(renderer->GetObject().Layer()))
                renderer->DrawWorld(view, device);
    }
    renderers.clear();

    // A pass may register another; that one starts with the next frame. The
    // pass is copied before the call, since registering may move the list.
    const size_t passCount = m_CanvasPasses.size();
    for (size_t i = 0; i < passCount; ++i) {
        device.SetClip(std::nullopt);
        const CanvasPass pass = m_CanvasPasses[i];
        pass(device);
    }
    device.SetClip(std::nullopt);
    device.EndFrame();
}

} // namespace Engine
