/*
 * Pages through a row of equally wide children by changing the content's anchored x. GoToScreen
 * records a start and an end x and calls Play; ApplyProgress then places the content between the
 * two, and OnEndAnimation reports the page to the tab screen. A drag stops that motion and moves
 * the content directly, then hands over to GoToScreen, so a released drag settles and reports like
 * any other page change.
 */
#include "framework/view/HorizontalPageScroll.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "framework/view/TabController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace Orvel::View {

void HorizontalPageScroll::Awake()
{
    if (!m_Content && GetObject().ChildCount() > 0)
        m_Content = &Engine::RectTransform::Of(*GetObject().Child(0));
    if (!m_TabController)
        m_TabController = GetObject().GetComponentInParent<TabController>();
    // The curve is looked up once here, so changing m_EaseType later leaves m_Ease as it is.
    m_Ease = GetEasingFunction(m_EaseType);
    m_AnimationDuration = m_PageDurationSeconds;
    RegisterMethod(TabController::GO_TO_SCREEN_MESSAGE, [this](const std::any& argument) {
        if (const int* index = std::any_cast<int>(&argument))
            GoToScreen(*index);
        else
            Engine::Log::ErrorFormat("{} of {} needs an int page index", TabController::GO_TO_SCREEN_MESSAGE, GetObject().Name());
    });
}

void HorizontalPageScroll::Start()
{
    // The inner std::max keeps the upper bound at 0 when there are no pages, as std::clamp needs
    // low <= high. With 3 pages, a starting screen of 5 becomes 2.
    if (const TabController* tab = m_TabController.Get())
        m_CurrentPage = std::clamp(tab->m_StartingScreen, 0, std::max(0, GetPageCount() - 1));
    SetContentX(PageX(m_CurrentPage));
}

int HorizontalPageScroll::GetPageCount() const
{
    const Engine::RectTransform* content = m_Content.Get();
    return content ? content->GetObject().ChildCount() : 0;
}

float HorizontalPageScroll::GetPageWidth() const
{
    const Engine::RectTransform* own = GetObject().GetComponent<Engine::RectTransform>();
    return own ? own->GetRect().width : 0;
}

float HorizontalPageScroll::PageX(int index) const
{
    // With pages 400 wide, page 2 stands at -800.
    return -static_cast<float>(index) * GetPageWidth();
}

void HorizontalPageScroll::SetContentX(float x)
{
    if (Engine::RectTransform* content = m_Content.Get())
        content->SetAnchoredPosition({x, content->GetAnchoredPosition().y});
}

void HorizontalPageScroll::GoToScreen(int index)
{
    const Engine::RectTransform* content = m_Content.Get();
    if (!content || GetPageCount() == 0)
        return;
    // Set before the motion begins, so GetCurrentPage already names the target while the content
    // is still moving.
    m_CurrentPage = std::clamp(index, 0, GetPageCount() - 1);
    // Starting from the present x lets a change begin mid-drag or mid-animation without a jump.
    m_StartX = content->GetAnchoredPosition().x;
    m_EndX = PageX(m_CurrentPage);
    Play();
}

void HorizontalPageScroll::ApplyProgress(float progress)
{
    SetContentX(m_Ease(m_StartX, m_EndX, progress));
}

void HorizontalPageScroll::OnEndAnimation()
{
    // The curve may stop short of its end value; at rest the page sits exactly in place.
    SetContentX(m_EndX);
    if (TabController* tab = m_TabController.Get())
        tab->OnSelectionChangeEndEvent(m_CurrentPage);
}

bool HorizontalPageScroll::LocalX(const Engine::PointerEventData& data, Engine::Vec2 screenPoint, float& x) const
{
    const Engine::RectTransform* own = GetObject().GetComponent<Engine::RectTransform>();
    Engine::Vec2 local;
    if (!own || !Engine::ScreenPointToLocalPointInRectangle(*own, screenPoint, data.pressEventCamera, local))
        return false;
    x = local.x;
    return true;
}

void HorizontalPageScroll::OnBeginDrag(const Engine::PointerEventData& data)
{
    const Engine::RectTransform* content = m_Content.Get();
    m_Dragging = content && LocalX(data, data.pressPosition, m_DragStartPointerX);
    if (!m_Dragging)
        return;
    // A page change still running would keep writing the content's x against the drag.
    Stop(false);
    m_DragStartContentX = content->GetAnchoredPosition().x;
}

void HorizontalPageScroll::OnDrag(const Engine::PointerEventData& data)
{
    float pointerX = 0;
    if (!m_Dragging || !LocalX(data, data.position, pointerX))
        return;
    const float lowest = PageX(std::max(0, GetPageCount() - 1));
    // Three pages of 400 allow -800 to 0; from -400, a pointer moved 150 to the left gives -550.
    SetContentX(std::clamp(m_DragStartContentX + pointerX - m_DragStartPointerX, lowest, 0.0f));
}

void HorizontalPageScroll::OnEndDrag(const Engine::PointerEventData& data)
{
    if (!m_Dragging)
        return;
    // Takes in the release position, and must run before m_Dragging is cleared because OnDrag
    // ignores calls without it.
    OnDrag(data);
    m_Dragging = false;
    const Engine::RectTransform* content = m_Content.Get();
    const float width = GetPageWidth();
    // A zero width would make the division below meaningless.
    if (!content || width <= 0)
        return;
    // At x -550 and width 400 the quotient 1.375 rounds to page 1.
    GoToScreen(static_cast<int>(std::lround(-content->GetAnchoredPosition().x / width)));
}

} // namespace Orvel::View
