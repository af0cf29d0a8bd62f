#pragma once
/// The root of a drawn interface. A canvas in screen space covers the screen:
/// its rectangle takes the screen's size divided by the scaler's factor, and
/// it is placed either straight in screen pixels (overlay) or in front of its
/// camera so that it fills that camera's view. A world-space canvas is an
/// ordinary rectangle in the world, seen through its camera. Canvases draw in
/// ascending sorting order, after the world, unless placed into a camera's
/// world order (Compositor.h states the whole rule); their graphics draw in
/// hierarchy order.

#include <optional>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/ui/UiComponent.h"

namespace Engine {

class Camera;

/// How a screen-space canvas's units relate to screen pixels.
struct CanvasScaler {
    /// A fixed factor, or one that follows the screen against the reference size.
    enum class Mode { ConstantPixelSize, ScaleWithScreenSize };

    Mode mode = Mode::ScaleWithScreenSize;
    /// The screen size the layout was made for.
    Vec2 referenceResolution{720, 1280};
    /// With ScaleWithScreenSize: 0 matches the width, 1 the height, values
    /// between blend the two on a logarithmic scale.
    float matchWidthOrHeight = 0;
    /// With ConstantPixelSize: screen pixels per canvas unit.
    float scaleFactor = 1;

    /// Screen pixels per canvas unit on a screen of this size.
    float ScaleFactorFor(Vec2 screenSize) const;
};

class Canvas : public UiComponent {
public:
    /// Straight in screen pixels, in front of a camera filling its view, or in the world.
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    /// How the canvas follows the screen size (screen-space canvases only).
    CanvasScaler m_Scaler;
    /// Distance in front of the camera of a canvas drawn with a camera, world units.
    float m_PlaneDistance = 100;

    UiKind Kind() const override { return UiKind::Canvas; }
    /// Registers the canvas with the interface service and places it.
    void Awake() override;

    /// Root canvases draw in ascending order; equal orders in the order they were made.
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    /// Set: this root canvas leaves the interface order and draws inside its
    /// camera's pass, among the world renderers that camera draws, at this
    /// sorting order (a board card under the pieces). Unset (the default): it
    /// draws after every camera, by its sorting order. A canvas drawn without
    /// a camera (overlay) always keeps the interface order.
    std::optional<int> GetWorldSortingOrder() const { return m_WorldSortingOrder; }
    void SetWorldSortingOrder(std::optional<int> order) { m_WorldSortingOrder = order; }
    /// The camera whose pass the canvas joins, or nullptr when it draws in the interface order.
    Camera* WorldPassCamera() const;
    /// How the canvas maps to the screen; changing it places the canvas again at once.
    RenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode);
    /// The camera the canvas is drawn with (screen space with a camera, world
    /// space), or nullptr. A screen-space canvas without one draws as overlay.
    Camera* GetWorldCamera() const { return m_WorldCamera.Get(); }
    void SetWorldCamera(Camera* camera);

    /// Not inside another canvas: it draws on its own, in its sorting order.
    bool IsRootCanvas() const;
    /// The outermost canvas at or above an object, or nullptr.
    static Canvas* RootOf(const Object& object);
    /// Screen pixels per canvas unit of a screen-space canvas (1 before it is live).
    float ScaleFactor() const;
    /// The camera that maps this canvas to the screen: nullptr when it is drawn
    /// in screen pixels; for world space the set camera or else the main camera.
    Camera* EventCamera() const;
    /// Whether the canvas can be drawn now: its camera, if it needs one, is on.
    bool IsDrawable() const;
    /// Makes a root screen-space canvas cover the screen at its present size
    /// (and follow its camera). The canvas walk calls it every pass.
    void RefreshPlacement();

private:
    int m_SortingOrder = 0;
    std::optional<int> m_WorldSortingOrder;
    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> m_WorldCamera;
};

} // namespace Engine
