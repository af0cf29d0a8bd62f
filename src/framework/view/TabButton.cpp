/*
 * Sizes and places a tab button: Awake keeps a handle to the rectangle, and Resize returns early
 * when that handle no longer resolves.
 */
#include "framework/view/TabButton.h"

#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace Orvel::View {

void TabButton::Awake()
{
    m_RectTransform = &Engine::RectTransform::Of(GetObject());
}

void TabButton::Resize(float width, float left)
{
    Engine::RectTransform* rect = m_RectTransform.Get();
    if (!rect)
        return;
    rect->SetSizeDelta({width, rect->GetSizeDelta().y});
    // Width 200 at left 100 gives x 200.
    rect->SetAnchoredPosition({left + width / 2, 0});
}

} // namespace Orvel::View
