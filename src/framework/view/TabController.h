#pragma once
/// A tabbed screen: a row of pages paged horizontally by a paging scroll
/// control, with a tab bar whose current tab is drawn twice as wide. The screen
/// forwards the back key and its OnShown to the current page.

#include <any>
#include <string>
#include <vector>

#include "framework/view/Controller.h"
#include "platform/engine/Handle.h"

namespace Engine {
class RectTransform;
} // namespace Engine

namespace Orvel::View {

class TabBar;
class TabSubController;

class TabController : public Controller {
public:
    /// The message the paging scroll control answers, with the page index as an int.
    static constexpr const char* GO_TO_SCREEN_MESSAGE = "GoToScreen";

    /// Concrete tab screens return their scene name; the base has none.
    std::string SceneName() const override { return ""; }
    /// Forwards to the current page; the tab screen itself stays open.
    void OnKeyBack() override;
    /// Forwards to the current page.
    void OnShown() override;

    /// Collects the pages of the loaded scenes in sibling order and opens each.
    void Awake() override;
    /// Marks the starting page in the tab bar.
    void Start() override;
    /// A page change came to rest on index: the new page is shown, the old one hidden.
    virtual void OnSelectionChangeEndEvent(int index);

    /// Pages the scroll control to index (message "GoToScreen") and marks the tab.
    void GoToScreen(int index);
    /// Replaces the current page with a copy of the template at folder/sceneName, fading it in with data.
    void Load(const std::string& sceneName, std::any data, const std::string& folder);

    /// Copies anchors, pivot, anchored position and size.
    static void CopyRectTransform(const Engine::RectTransform& from, Engine::RectTransform& to);
    /// 1 if a's sibling index is greater than b's, -1 if smaller, 0 if equal.
    static int SortBySiblingIndex(const TabSubController& a, const TabSubController& b);

    /// The current page, or nullptr.
    TabSubController* Current() const;
    /// Index of the current page.
    int GetCurrentTabIndex() const { return m_CurrentTabIndex; }
    /// The pages in order.
    std::vector<TabSubController*> GetSubControllers() const;

    /// Index of the page shown first.
    int m_StartingScreen = 0;
    /// The object of the paging scroll control.
    Engine::Handle<Engine::Object> m_HorizontalScrollSnap;
    /// The tab bar.
    Engine::Handle<TabBar> m_TabBar;

protected:
    /// The pages, ordered by sibling index.
    std::vector<Engine::Handle<TabSubController>> m_SubControllers;
    /// Index of the current page.
    int m_CurrentTabIndex = 0;

private:
    TabSubController* Page(int index) const;
};

} // namespace Orvel::View
