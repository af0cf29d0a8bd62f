/*
 * Runs a row of pages that share one current index. Awake gathers and orders the pages, Start
 * marks the tab, and the back key and OnShown go to whichever page the index selects.
 * OnSelectionChangeEndEvent moves the index once a page change has settled, while GoToScreen only
 * asks for the move. Load swaps the page at the index for a new copy and starts its fade. Pages
 * are held by handles, so each one is resolved again before use and may be gone.
 */
#include "framework/view/TabController.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/view/TabBar.h"
#include "framework/view/TabSubController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/RectTransform.h"

namespace Orvel::View {

void TabController::Awake()
{
    std::vector<TabSubController*> pages = GetRuntime().FindObjectsOfType<TabSubController>();
    m_CurrentTabIndex = m_StartingScreen;
    // A stable sort keeps pages with equal sibling indices in the order they were found.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const TabSubController* a, const TabSubController* b) { return SortBySiblingIndex(*a, *b) < 0; });
    m_SubControllers.assign(pages.begin(), pages.end());
    // Walks a copy of the list, since OnActive may call Load, which writes to m_SubControllers. A
    // page destroyed by an earlier one no longer resolves and is skipped.
    for (const Engine::Handle<TabSubController>& handle : std::vector(m_SubControllers))
        if (TabSubController* page = handle.Get()) {
            page->SetTab(this);
            page->OnActive({});
        }
}

void TabController::Start()
{
    if (TabBar* bar = m_TabBar.Get())
        bar->SetCurrentTab(m_StartingScreen);
}

TabSubController* TabController::Page(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_SubControllers.size()))
        return nullptr;
    return m_SubControllers[static_cast<size_t>(index)].Get();
}

TabSubController* TabController::Current() const
{
    return Page(m_CurrentTabIndex);
}

std::vector<TabSubController*> TabController::GetSubControllers() const
{
    std::vector<TabSubController*> pages;
    // A destroyed page stays in the result as nullptr, so positions still match tab indices.
    for (const auto& page : m_SubControllers)
        pages.push_back(page.Get());
    return pages;
}

void TabController::OnKeyBack()
{
    if (TabSubController* page = Current())
        page->OnKeyBack();
}

void TabController::OnShown()
{
    if (TabSubController* page = Current())
        page->OnShown();
}

void TabController::OnSelectionChangeEndEvent(int index)
{
    if (index == m_CurrentTabIndex || index < 0 || index >= static_cast<int>(m_SubControllers.size()))
        return;
    // Both handles are taken before any hook runs, because OnShown may destroy either page.
    const Engine::Handle<TabSubController> shown = m_SubControllers[static_cast<size_t>(index)];
    const Engine::Handle<TabSubController> hidden = Current();
    if (TabSubController* page = shown.Get())
        page->OnShown();
    if (TabSubController* page = hidden.Get())
        page->OnHidden();
    // The index moves after both hooks, so Current() called inside them still returns the page
    // being left.
    m_CurrentTabIndex = index;
    if (TabBar* bar = m_TabBar.Get())
        bar->SetCurrentTab(index);
}

void TabController::GoToScreen(int index)
{
    // m_CurrentTabIndex is left alone here; until the change settles, Load and the back key still
    // act on the old page.
    if (Engine::Object* scroll = m_HorizontalScrollSnap.Get())
        scroll->SendMessage(GO_TO_SCREEN_MESSAGE, index);
    if (TabBar* bar = m_TabBar.Get())
        bar->SetCurrentTab(index);
}

void TabController::Load(const std::string& sceneName, std::any data, const std::string& folder)
{
    TabSubController* current = Current();
    if (!current) {
        Engine::Log::ErrorFormat("Tab screen has no page {} to replace with {}", m_CurrentTabIndex, sceneName);
        return;
    }
    const std::string path = fmt::format("{0}/{1}", folder, sceneName);
    std::shared_ptr<const Engine::Template> pageTemplate = GetRuntime().GetResources().LoadTemplate(path);
    if (!pageTemplate) {
        Engine::Log::ErrorFormat("Tab page template {} is missing; the page stays as it is", path);
        return;
    }
    Engine::Object& currentObject = current->GetObject();
    Engine::Object& copy = GetRuntime().Instantiate(*pageTemplate, currentObject.Parent());
    TabSubController* page = copy.GetComponent<TabSubController>();
    if (!page) {
        Engine::Log::ErrorFormat("Tab page template {} carries no TabSubController; the page stays as it is", path);
        copy.Destroy();
        return;
    }
    // The copy takes the old page's place among its siblings, which keeps the row in tab order.
    copy.SetSiblingIndex(currentObject.SiblingIndex());
    if (const Engine::RectTransform* from = currentObject.GetComponent<Engine::RectTransform>())
        CopyRectTransform(*from, Engine::RectTransform::Of(copy));

    // OnHidden is overridable and could destroy the new page, so it is tracked by a handle and
    // tested again before use.
    const Engine::Handle<TabSubController> placed(page);
    current->OnHidden();
    currentObject.Destroy();
    m_SubControllers[static_cast<size_t>(m_CurrentTabIndex)] = placed;
    if (!placed)
        return;
    page->SetTab(this);
    page->OnActive(data);
    // Alpha goes to 0 before the run starts, otherwise the page could be drawn fully opaque until
    // the first progress arrives.
    page->Hide();
    page->Play();
}

void TabController::CopyRectTransform(const Engine::RectTransform& from, Engine::RectTransform& to)
{
    to.SetAnchorMin(from.GetAnchorMin());
    to.SetAnchorMax(from.GetAnchorMax());
    to.SetPivot(from.GetPivot());
    to.SetAnchoredPosition(from.GetAnchoredPosition());
    to.SetSizeDelta(from.GetSizeDelta());
}

int TabController::SortBySiblingIndex(const TabSubController& a, const TabSubController& b)
{
    const int left = a.GetObject().SiblingIndex();
    const int right = b.GetObject().SiblingIndex();
    return left > right ? 1 : (left < right ? -1 : 0);
}

} // namespace Orvel::View
