#pragma once
/// Lays out the tab buttons of its child objects in a row across its own
/// rectangle, the current tab twice as wide as the others.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Engine {
class RectTransform;
} // namespace Engine

namespace Orvel::View {

class TabButton;

class TabBar : public Engine::Component {
public:
    /// Takes its rectangle and the TabButton of each child, in child order.
    void Awake() override;
    /// Makes index the current tab: width W / (N + 1) for each tab, twice that
    /// for the current one, from the bar's left edge. An index that matches no
    /// tab gives every tab one unit.
    void SetCurrentTab(int index);
    /// The index last given to SetCurrentTab.
    int GetCurrentTabIndex() const { return m_CurrentTabIndex; }

private:
    std::vector<Engine::Handle<TabButton>> m_Tabs;
    Engine::Handle<Engine::RectTransform> m_RectTranform;
    int m_CurrentTabIndex = 0;
};

} // namespace Orvel::View
