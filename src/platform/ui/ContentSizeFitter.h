#pragma once
/// Makes its object's rectangle fit its content on the axes asked for: a
/// label's text (its widest line across; its lines wrapped at the
/// rectangle's width down) or a layout group's children with the padding.
/// The canvas walk fits the rectangle before it lays the object out, and
/// before a layout group above it places its children, every pass.

#include "platform/engine/Math.h"
#include "platform/ui/UiComponent.h"

namespace Engine {

class RenderDevice;
class RectTransform;

class ContentSizeFitter final : public UiComponent {
public:
    /// What an axis of the rectangle follows.
    enum class FitMode {
        /// Its own size, as set.
        Unconstrained,
        /// The size the content asks for.
        PreferredSize,
    };

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;

    UiKind Kind() const override { return UiKind::SizeFitter; }
    /// Gives the object a rectangle transform if it has none.
    void Awake() override;

    /// Sets the rectangle's size (anchors kept) inside a parent rectangle from
    /// the content. Text is measured with the device for drawing at
    /// pixelsPerUnit screen pixels per canvas unit; without a device a label
    /// keeps its size. A layout group comes before a label on the same object.
    void Fit(RectTransform& rect, const Rect& parentRect, RenderDevice* device, float pixelsPerUnit) const;
};

} // namespace Engine
