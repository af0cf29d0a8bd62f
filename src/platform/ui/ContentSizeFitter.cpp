#include "platform/ui/ContentSizeFitter.h"

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

namespace {

/// A width no line reaches: the text lies on one line per line break.
constexpr float UNLIMITED_WIDTH = 1e6f;

/// Makes the rectangle `length` long on one axis inside the parent, anchors kept.
void SetLength(RectTransform& rect, const Rect& parentRect, bool horizontal, float length)
{
    const Vec2 span = rect.GetAnchorMax() - rect.GetAnchorMin();
    Vec2 sizeDelta = rect.GetSizeDelta();
    if (horizontal)
        sizeDelta.x = length - parentRect.width * span.x;
    else
        sizeDelta.y = length - parentRect.height * span.y;
    if (!(sizeDelta == rect.GetSizeDelta()))
        rect.SetSizeDelta(sizeDelta);
}

} // namespace

void ContentSizeFitter::Awake()
{
    RectTransform::Of(GetObject());
}

void ContentSizeFitter::Fit(RectTransform& rect, const Rect& parentRect, RenderDevice* device, float pixelsPerUnit) const
{
    const bool across = m_HorizontalFit == FitMode::PreferredSize;
    const bool down = m_VerticalFit == FitMode::PreferredSize;
    if (!across && !down)
        return;
    const Object& object = GetObject();
    if (const LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) {
        const Vec2 preferred = group->PreferredSize(rect.RectInParent(parentRect));
        if (across)
            SetLength(rect, parentRect, true, preferred.x);
        if (down)
            SetLength(rect, parentRect, false, preferred.y);
        return;
    }
    Label* label = object.GetComponent<Label>();
    if (!label || !label->Enabled() || !device)
        return;
    // Fitted across, the text is as wide as its widest line and wraps nowhere,
    // so one measure gives both axes; fitted down only, it wraps at the width it has.
    const float width = across ? UNLIMITED_WIDTH : rect.RectInParent(parentRect).width;
    const Vec2 preferred = label->PreferredSize(*device, width, pixelsPerUnit);
    if (across)
        SetLength(rect, parentRect, true, preferred.x);
    if (down)
        SetLength(rect, parentRect, false, preferred.y);
}

} // namespace Engine
