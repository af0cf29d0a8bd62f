/*
 * Shares the bar's width among the buttons that Awake collects; until Awake has run, SetCurrentTab
 * only stores the index, and the layout waits for the first later call.
 */
#include "framework/view/TabBar.h"

#include "framework/view/TabButton.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace Orvel::View {

void TabBar::Awake()
{
    m_RectTranform = &Engine::RectTransform::Of(GetObject());
    m_Tabs.clear();
    for (int i = 0; i < GetObject().ChildCount(); ++i)
        if (TabButton* button = GetObject().Child(i)->GetComponent<TabButton>())
            m_Tabs.emplace_back(button);
}

void TabBar::SetCurrentTab(int index)
{
    m_CurrentTabIndex = index;
    const Engine::RectTransform* rect = m_RectTranform.Get();
    if (!rect || m_Tabs.empty())
        return;
    const float width = rect->GetRect().width;
    // The extra unit pays for the double-width tab. With width 400, three tabs and index 1, the
    // unit is 100, the widths are 100, 200, 100 and the left edges -200, -100, 100.
    const float unit = width / static_cast<float>(m_Tabs.size() + 1);
    float left = -width / 2;
    // Collect first: a button's look change may reach back into the bar.
    const std::vector<Engine::Handle<TabButton>> tabs = m_Tabs;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const bool current = static_cast<int>(i) == index;
        const float tabWidth = current ? 2 * unit : unit;
        if (TabButton* button = tabs[i].Get()) {
            button->Resize(tabWidth, left);
            if (current)
                button->SetActive();
            else
                button->SetNormal();
        }
        // Advances even when the button is gone, so the others keep their places.
        left += tabWidth;
    }
}

} // namespace Orvel::View
