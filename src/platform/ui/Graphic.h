#pragma once
/// Base of the widgets that draw inside their rectangle (images, labels). A
/// graphic has a colour, a tint that interactive widgets set for their states,
/// and says whether the pointer can hit it.

#include "platform/engine/Math.h"
#include "platform/engine/RenderDevice.h"
#include "platform/ui/UiComponent.h"

namespace Engine {

/// What the canvas walk hands a graphic to draw itself.
struct GraphicDrawArgs {
    RenderDevice& device;
    /// Maps the graphic's local space (pivot at the origin) to screen pixels.
    const Affine& toScreen;
    /// The graphic's rectangle in its local space.
    Rect rect;
    /// Product of the alphas of the canvas groups above it.
    float groupAlpha = 1;
    /// Screen pixels per canvas unit of its canvas (the density text is rendered at).
    float pixelsPerUnit = 1;
};

class Graphic : public UiComponent {
public:
    /// The pointer can hit this graphic, and then nothing below it.
    bool m_RaycastTarget = true;

    UiKind Kind() const override { return UiKind::Graphic; }
    /// Gives the object a rectangle transform if it has none.
    void Awake() override;

    /// The colour the game sets (tweened by Tween::Fade); drawn times the tint.
    Color GetColor() const { return m_Color; }
    void SetColor(Color color) { m_Color = color; }
    /// A colour multiplied in on top of the colour, kept apart from it so that
    /// state changes (a pressed button) never overwrite what the game set.
    Color GetTint() const { return m_Tint; }
    void SetTint(Color tint) { m_Tint = tint; }

    /// Draws the graphic (the canvas walk calls it while it is enabled and visible).
    virtual void Draw(const GraphicDrawArgs& args) = 0;

protected:
    /// The colour to draw with: colour × tint, alpha also × the groups' alpha.
    Color DrawColor(float groupAlpha) const;
    /// A quad covering a local rectangle as the map puts it on the screen.
    static DrawQuad QuadFor(const Affine& toScreen, const Rect& local);

private:
    Color m_Color;
    Color m_Tint;
};

} // namespace Engine
