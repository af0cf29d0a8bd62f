/*
 * Gathers the root canvases in drawing order and walks their object trees with one recursive pass
 * that serves layout, drawing and hit testing alike. Every mode redoes the layout on its way down,
 * so drawing and raycasts work on rectangles refreshed in that same walk. The input hook lays
 * everything out and then lets the current event system process the input. For the compositor,
 * CollectLayers must run before DrawLayer, because a layer's index is a position in the list that
 * the former fills. Canvases and event systems are held by handle, and destroyed ones are dropped
 * when the drawing order is next gathered.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Compositor.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

namespace {

/// The screen box around a local rectangle.
Rect ScreenBounds(const Affine& toScreen, const Rect& local)
{
    // All four corners are mapped because under a rotation any of them can be the outermost. A
    // unit square turned by 45 degrees gets a box about 1.41 wide.
    const Vec2 corners[4] = {toScreen.Apply({local.x, local.y}).XY(), toScreen.Apply({local.x, local.YMax()}).XY(),
                             toScreen.Apply({local.XMax(), local.YMax()}).XY(), toScreen.Apply({local.XMax(), local.y}).XY()};
    Vec2 low = corners[0];
    Vec2 high = corners[0];
    for (const Vec2& corner : corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Rect Intersect(const Rect& a, const Rect& b)
{
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    return {x, y, std::max(0.0f, std::min(a.XMax(), b.XMax()) - x), std::max(0.0f, std::min(a.YMax(), b.YMax()) - y)};
}

/// The widget parts of one object, found with one cast per component.
struct Parts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
};

// The first component of a kind wins. A disabled graphic, group, mask, layout or fitter counts as
// absent, while a rectangle or canvas is kept even when disabled; Node itself checks whether a
// nested canvas is enabled. The static casts rely on Kind() matching the component's real type.
Parts PartsOf(const Object& object)
{
    Parts parts;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        auto* widget = dynamic_cast<UiComponent*>(&object.ComponentAt(i));
        if (!widget || widget->IsDestroyed())
            continue;
        switch (widget->Kind()) {
        case UiKind::RectTransform:
            if (!parts.rect)
                parts.rect = static_cast<RectTransform*>(widget);
            break;
        case UiKind::Canvas:
            if (!parts.canvas)
                parts.canvas = static_cast<Canvas*>(widget);
            break;
        case UiKind::Graphic:
            if (!parts.graphic && widget->Enabled())
                parts.graphic = static_cast<Graphic*>(widget);
            break;
        case UiKind::CanvasGroup:
            if (!parts.group && widget->Enabled())
                parts.group = static_cast<CanvasGroup*>(widget);
            break;
        case UiKind::Mask:
            if (!parts.mask && widget->Enabled())
                parts.mask = static_cast<Mask*>(widget);
            break;
        case UiKind::LayoutGroup:
            if (!parts.layout && widget->Enabled())
                parts.layout = static_cast<LayoutGroup*>(widget);
            break;
        case UiKind::SizeFitter:
            if (!parts.fitter && widget->Enabled())
                parts.fitter = static_cast<ContentSizeFitter*>(widget);
            break;
        }
    }
    return parts;
}

/// Where a root canvas comes in the frame: its camera pass (depth) and world
/// order when it joins one, else after every camera at its sorting order.
struct DrawKey {
    bool inInterfaceBand = true;
    int cameraDepth = 0;
    int order = 0;
    // The defaulted comparison goes through the members in the order they are declared, so that
    // order is the sorting rule. As false comes before true, {false, 5, 100} draws before {true,
    // 0, -10}.
    friend auto operator<=>(const DrawKey&, const DrawKey&) = default;
};

DrawKey DrawKeyOf(const Canvas& canvas)
{
    // A canvas that has a world pass camera must also have a world sorting order, since it is
    // dereferenced unchecked.
    if (const Camera* camera = canvas.WorldPassCamera())
        return {false, camera->m_Depth, *canvas.GetWorldSortingOrder()};
    return {true, 0, canvas.GetSortingOrder()};
}

/// Canvas a draws after (so above) canvas b.
bool DrawsAfter(const Canvas& a, const Canvas& b)
{
    return DrawKeyOf(b) < DrawKeyOf(a);
}

} // namespace

/// One pass over a canvas tree: lays it out, and draws it or looks for the
/// graphic under a point. It calls no game code, so the tree cannot change under it.
class UiSystem::Walker {
public:
    enum class Mode { Layout, Draw, Raycast };

    /// `measure` sizes text for the size fitters (the drawing device, or the runtime's); it may be null.
    Walker(Mode mode, RenderDevice* device, RenderDevice* measure, Vec2 point) : m_Mode(mode), m_Device(device), m_Measure(measure), m_Point(point) {}

    // The starting transform stops at the root's parent, because Node multiplies in each object's
    // own LocalToParent, the root's included. Without an event camera, world units are taken as
    // screen units. The placement is refreshed before the scale, the camera and the transforms are
    // read.
    void WalkCanvas(Canvas& canvas)
    {
        canvas.RefreshPlacement();
        m_PixelsPerUnit = canvas.GetRenderMode() == Canvas::RenderMode::WorldSpace ? 1.0f : canvas.ScaleFactor();
        Object& root = canvas.GetObject();
        Camera* camera = canvas.EventCamera();
        Affine toScreen = camera ? CameraView::Of(*camera).worldToScreen : Affine{};
        Rect parentRect;
        if (const Object* parent = root.Parent()) {
            toScreen = toScreen * parent->GetTransform().LocalToWorld();
            if (const RectTransform* parentTransform = parent->GetComponent<RectTransform>())
                parentRect = parentTransform->GetRect();
        }
        m_Camera = camera;
        Node(root, parentRect, toScreen, 1, true, nullptr, true);
    }

    /// Puts the device's clip back to the whole picture.
    void Finish()
    {
        if (m_Mode == Mode::Draw && m_Clipping)
            m_Device->SetClip(std::nullopt);
    }

    Graphic* HitGraphic() const { return m_Hit; }
    Camera* HitCamera() const { return m_HitCamera; }

private:
    // Visits an object before its children, in child order, so a parent's rectangle is ready for
    // them and its graphic lies beneath theirs. Alpha, blocking and clip are passed by value down
    // the recursion, so a change affects this object's subtree and not its siblings.
    void Node(Object& node, const Rect& parentRect, const Affine& parentToScreen, float alpha, bool blocks, const Rect* clip, bool root)
    {
        if (!node.ActiveSelf() || node.IsDestroyed())
            return;
        const Parts parts = PartsOf(node);
        // A disabled nested canvas hides its whole subtree. The root is exempt here, as
        // DrawnCanvases has already filtered the roots.
        if (parts.canvas && !root && !parts.canvas->Enabled())
            return;
        // A group reads its children's sizes: those that fit their content fit first.
        if (parts.layout && parts.rect)
            FitChildren(node, parts.rect->RectInParent(parentRect));
        // The order matters: the fitter and then the layout group settle the size before Refresh
        // yields the rectangle that the drawing, hit test, mask and children all use.
        if (parts.fitter && parts.rect)
            parts.fitter->Fit(*parts.rect, parentRect, m_Measure, m_PixelsPerUnit);
        if (parts.layout && parts.rect)
            parts.layout->FitSize(*parts.rect, parentRect);
        const Rect own = parts.rect ? parts.rect->Refresh(parentRect) : Rect{};
        const Affine toScreen = parentToScreen * node.GetTransform().LocalToParent();
        if (parts.group) {
            // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. Once one group stops blocking
            // raycasts, no group below it can turn that back on.
            alpha *= parts.group->GetAlpha();
            blocks = blocks && parts.group->m_BlocksRaycasts;
        }
        // Children are arranged before the loop below visits them, so their own Refresh follows
        // the arrangement.
        if (parts.layout && parts.rect)
            parts.layout->Arrange(own);

        // An empty clip skips only this graphic. The walk still goes on to the children, so their
        // layout stays current while they are masked out.
        const bool clippedAway = clip && (clip->width <= 0 || clip->height <= 0);
        if (parts.graphic && parts.rect && !clippedAway) {
            // The graphic of a mask that hides it is left out of drawing only; it can still be hit
            // in Raycast mode.
            if (m_Mode == Mode::Draw && !(parts.mask && !parts.mask->m_ShowMaskGraphic)) {
                SetClip(clip);
                parts.graphic->Draw({*m_Device, toScreen, own, alpha, m_PixelsPerUnit});
            } else if (m_Mode == Mode::Raycast && parts.graphic->m_RaycastTarget && blocks && (!clip || clip->Contains(m_Point))
                       && Covers(toScreen, own)) {
                // Each later hit replaces the earlier one. As the walk follows drawing order, the
                // last one left is the topmost.
                m_Hit = parts.graphic;
                m_HitCamera = m_Camera;
            }
        }

        // Lives in this call's frame, so the pointer handed to the children stays valid for the
        // whole loop. The clip changes after this object's graphic is handled, so a mask limits
        // its children and not itself. Nested masks can only narrow the area.
        Rect childClip;
        if (parts.mask && parts.rect) {
            childClip = ScreenBounds(toScreen, own);
            if (clip)
                childClip = Intersect(childClip, *clip);
            clip = &childClip;
        }
        const Rect childParentRect = parts.rect ? own : Rect{};
        for (int i = 0; i < node.ChildCount(); ++i)
            Node(*node.Child(i), childParentRect, toScreen, alpha, blocks, clip, false);
    }

    /// Fits the children that carry a size fitter inside the group's rectangle.
    void FitChildren(const Object& node, const Rect& ownRect)
    {
        for (int i = 0; i < node.ChildCount(); ++i) {
            const Object& child = *node.Child(i);
            if (!child.ActiveSelf() || child.IsDestroyed())
                continue;
            const Parts parts = PartsOf(child);
            if (parts.fitter && parts.rect)
                parts.fitter->Fit(*parts.rect, ownRect, m_Measure, m_PixelsPerUnit);
        }
    }

    /// The point lies on the local rectangle as it is drawn.
    bool Covers(const Affine& toScreen, const Rect& local) const
    {
        // A flattened rectangle (zero scale) covers nothing.
        if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0)
            return false;
        return local.Contains(toScreen.Inverse().Apply({m_Point.x, m_Point.y}).XY());
    }

    void SetClip(const Rect* clip)
    {
        // Skips the device call when the clip is unchanged. This assumes a device that starts
        // unclipped, as m_Clipping does, which is why Finish must follow a drawing walk.
        const bool wanted = clip != nullptr;
        if (wanted == m_Clipping && (!wanted || *clip == m_Clip))
            return;
        m_Clipping = wanted;
        if (wanted) {
            m_Clip = *clip;
            m_Device->SetClip(*clip);
        } else {
            m_Device->SetClip(std::nullopt);
        }
    }

    Mode m_Mode;
    // Null except in Draw mode, the only mode that touches it.
    RenderDevice* m_Device;
    RenderDevice* m_Measure;
    Vec2 m_Point;
    float m_PixelsPerUnit = 1;
    Camera* m_Camera = nullptr;
    Graphic* m_Hit = nullptr;
    Camera* m_HitCamera = nullptr;
    bool m_Clipping = false;
    // Meaningful only while m_Clipping is true.
    Rect m_Clip;
};

UiSystem::~UiSystem()
{
    // The hook captures this, so it must not outlive the service.
    if (m_Runtime)
        m_Runtime->RemoveFrameHook(m_InputHook);
}

UiSystem& UiSystem::Of(Runtime& runtime)
{
    UiSystem& system = runtime.Service<UiSystem>();
    system.Attach(runtime);
    return system;
}

void UiSystem::Attach(Runtime& runtime)
{
    // Of calls this every time; only the first call hooks in, so the frame hook and the layer
    // source are added once.
    if (m_Runtime)
        return;
    m_Runtime = &runtime;
    m_InputHook = runtime.AddFrameHook(FramePass::Input, [this] {
        // Layout comes first so that the event system works with this frame's rectangles.
        UpdateLayout();
        if (EventSystem* eventSystem = CurrentEventSystem())
            eventSystem->Process(m_Runtime->GetInput());
    });
    // The compositor outlives no frame of this service: both end with the runtime.
    runtime.Service<Compositor>().AddLayerSource(*this);
}

RenderDevice* UiSystem::MeasuringDevice() const
{
    return m_Runtime ? m_Runtime->GetRenderDevice() : nullptr;
}

void UiSystem::Register(Canvas& canvas)
{
    m_Canvases.emplace_back(&canvas);
}

void UiSystem::Register(EventSystem& eventSystem)
{
    m_EventSystems.emplace_back(&eventSystem);
}

EventSystem* UiSystem::CurrentEventSystem() const
{
    for (const Handle<EventSystem>& eventSystem : m_EventSystems)
        if (eventSystem && eventSystem->IsActiveAndEnabled())
            return eventSystem.Get();
    return nullptr;
}

// The returned list is a member that the next call clears and refills, so use it at once and don't
// keep it.
const std::vector<Canvas*>& UiSystem::DrawnCanvases()
{
    // Destroyed canvases must go first: the loop below uses each handle's pointer without a null
    // check.
    std::erase_if(m_Canvases, [](const Handle<Canvas>& canvas) { return !canvas; });
    std::erase_if(m_EventSystems, [](const Handle<EventSystem>& eventSystem) { return !eventSystem; });
    m_DrawnCanvases.clear();
    for (const Handle<Canvas>& handle : m_Canvases) {
        Canvas* canvas = handle.Get();
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas() || !canvas->IsDrawable())
            continue;
        // Insertion keeps equal keys in registration order; there are few canvases.
        auto at = m_DrawnCanvases.end();
        // Stepping back only past canvases that draw strictly later keeps ties stable: orders 0,
        // 5, 0 become first 0, third 0, then 5.
        while (at != m_DrawnCanvases.begin() && DrawsAfter(**(at - 1), *canvas))
            --at;
        m_DrawnCanvases.insert(at, canvas);
    }
    return m_DrawnCanvases;
}

void UiSystem::CollectLayers(std::vector<LayerSlot>& out)
{
    m_LayerCanvases.clear();
    for (Canvas* canvas : DrawnCanvases()) {
        const Camera* camera = canvas->WorldPassCamera();
        // The index is the list's size before the canvas is appended, which is the slot it then
        // takes.
        out.push_back({camera, camera ? *canvas->GetWorldSortingOrder() : canvas->GetSortingOrder(), static_cast<int>(m_LayerCanvases.size())});
        m_LayerCanvases.emplace_back(canvas);
    }
}

void UiSystem::DrawLayer(int index, RenderDevice& device)
{
    if (index < 0 || static_cast<size_t>(index) >= m_LayerCanvases.size())
        return;
    // Held by handle: a canvas destroyed since it was collected is not drawn.
    Canvas* canvas = m_LayerCanvases[static_cast<size_t>(index)].Get();
    if (!canvas)
        return;
    Walker walker(Walker::Mode::Draw, &device, &device, {});
    walker.WalkCanvas(*canvas);
    walker.Finish();
}

void UiSystem::UpdateLayout()
{
    Walker walker(Walker::Mode::Layout, nullptr, MeasuringDevice(), {});
    for (Canvas* canvas : DrawnCanvases())
        walker.WalkCanvas(*canvas);
}

UiSystem::Hit UiSystem::Raycast(Vec2 screenPoint)
{
    Walker walker(Walker::Mode::Raycast, nullptr, MeasuringDevice(), screenPoint);
    // One walker spans all canvases, so a hit in a later canvas replaces one from an earlier
    // canvas. With no hit, both results stay null.
    for (Canvas* canvas : DrawnCanvases())
        walker.WalkCanvas(*canvas);
    return {walker.HitGraphic(), walker.HitCamera()};
}

void UiSystem::Draw(RenderDevice& device)
{
    // The walker is shared so that its clip state carries over from one canvas to the next, and
    // one Finish is enough.
    Walker walker(Walker::Mode::Draw, &device, &device, {});
    for (Canvas* canvas : DrawnCanvases())
        walker.WalkCanvas(*canvas);
    walker.Finish();
}

} // namespace Engine
