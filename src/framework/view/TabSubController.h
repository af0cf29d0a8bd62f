#pragma once
/// One page of a tab screen: it fades itself in when placed, clips its content
/// to its rectangle, and receives the screen notifications the tab screen
/// forwards to it. A page standing alone (no tab screen above it) opens itself.

#include <any>
#include <string>

#include "framework/view/Tweener.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace Engine {
class CanvasGroup;
} // namespace Engine

namespace Orvel::View {

class TabController;

class TabSubController : public Tweener {
public:
    /// Name of the page; empty in the base.
    virtual std::string SceneName() const { return ""; }
    /// The back key, forwarded while this is the current page.
    virtual void OnKeyBack() {}
    /// The page was placed, with its data.
    virtual void OnActive(const std::any& /*data*/) {}
    /// The page came into view.
    virtual void OnShown() {}
    /// The page went out of view or is being replaced.
    virtual void OnHidden() {}

    /// Sets up the fade, the canvas group, the clipping; opens a page standing alone.
    void Awake() override;

    /// Makes the page invisible (group alpha 0) before its fade.
    void Hide();

    /// The owning tab screen; nullptr when none set it or it is gone.
    TabController* GetTab() const { return m_Tab.Get(); }
    void SetTab(TabController* tab);

protected:
    void ApplyProgress(float progress) override;
    /// The fade has ended: the page is shown.
    void OnEndAnimation() override;

private:
    Engine::Routine coShowAlone(float seconds);

    Engine::Handle<TabController> m_Tab;
    Engine::Handle<Engine::CanvasGroup> m_CanvasGroup;
    EasingFunction m_ShowEase = &Tweener::easeInQuad;
};

} // namespace Orvel::View
