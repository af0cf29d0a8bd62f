#pragma once
/// The paging scroll control of a tab screen: its content is a row of pages,
/// each as wide as this object's rectangle. It pages to an index on the
/// message "GoToScreen" (an int), follows drags and snaps to the nearest page
/// when a drag ends, moving on real time, and tells the tab screen when a page
/// change has come to rest.

#include "framework/view/Tweener.h"
#include "platform/engine/Handle.h"
#include "platform/ui/EventHandlers.h"

namespace Engine {
class RectTransform;
} // namespace Engine

namespace Orvel::View {

class TabController;

class HorizontalPageScroll : public Tweener, public Engine::IBeginDragHandler, public Engine::IDragHandler, public Engine::IEndDragHandler {
public:
    /// Finds the content (first child) and the tab screen above when not set; answers "GoToScreen".
    void Awake() override;
    /// Stands the content at the tab screen's starting page.
    void Start() override;

    /// Moves to the page at index (clamped to the pages there are) and reports it when at rest.
    void GoToScreen(int index);
    /// The page the content rests on (or moves to).
    int GetCurrentPage() const { return m_CurrentPage; }
    /// Number of pages: the content's children.
    int GetPageCount() const;
    /// Width of one page: this object's rectangle width.
    float GetPageWidth() const;

    /// A drag moves the content with the pointer; at its end the nearest page is taken.
    void OnBeginDrag(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;
    void OnEndDrag(const Engine::PointerEventData& data) override;

    /// The row of pages; its anchored x is minus the page index times the page width.
    Engine::Handle<Engine::RectTransform> m_Content;
    /// The tab screen told of page changes.
    Engine::Handle<TabController> m_TabController;
    /// Length in seconds of a page change.
    float m_PageDurationSeconds = 0.25f;
    /// Curve of a page change.
    EaseType m_EaseType = EaseType::easeOutQuad;

protected:
    void ApplyProgress(float progress) override;
    void OnEndAnimation() override;

private:
    /// Anchored x of the content that shows the page at index.
    float PageX(int index) const;
    void SetContentX(float x);
    /// A screen point in this object's own rectangle units.
    bool LocalX(const Engine::PointerEventData& data, Engine::Vec2 screenPoint, float& x) const;

    int m_CurrentPage = 0;
    float m_StartX = 0;
    float m_EndX = 0;
    float m_DragStartContentX = 0;
    float m_DragStartPointerX = 0;
    bool m_Dragging = false;
    EasingFunction m_Ease = &Tweener::easeOutQuad;
};

} // namespace Orvel::View
