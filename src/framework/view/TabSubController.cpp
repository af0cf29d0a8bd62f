/*
 * Fades a page in through its canvas group and reports it shown when the fade ends. Under a tab
 * screen, the owner calls SetTab, OnActive, Hide and Play in turn; a page without one opens itself
 * from Awake and waits instead of fading.
 */
#include "framework/view/TabSubController.h"

#include "framework/view/Manager.h"
#include "framework/view/TabController.h"
#include "platform/engine/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"

namespace Orvel::View {

void TabSubController::SetTab(TabController* tab)
{
    m_Tab = tab;
}

void TabSubController::Awake()
{
    m_AnimationDuration = Manager::GetSceneAnimationDuration();
    m_ShowEase = GetEasingFunction(EaseType::easeInQuad);

    Engine::Object& object = GetObject();
    Engine::CanvasGroup* group = object.GetComponent<Engine::CanvasGroup>();
    m_CanvasGroup = group ? group : &object.AddComponent<Engine::CanvasGroup>();
    // Read before the image is added, because afterwards the test would be true for every page.
    const bool hadImage = object.GetComponent<Engine::Image>() != nullptr;
    if (!hadImage)
        object.AddComponent<Engine::Image>();
    // An image added only for clipping stays invisible; it still takes the pointer.
    if (!object.GetComponent<Engine::Mask>())
        object.AddComponent<Engine::Mask>().m_ShowMaskGraphic = hadImage;

    // Only the root object is searched for a tab screen.
    if (!object.Root().GetComponent<TabController>()) {
        OnActive({});
        StartRoutine(coShowAlone(Manager::GetSceneAnimationDuration()));
    }
}

Engine::Routine TabSubController::coShowAlone(float seconds)
{
    co_await Engine::WaitSeconds{seconds};
    OnShown();
}

void TabSubController::Hide()
{
    if (Engine::CanvasGroup* group = m_CanvasGroup.Get())
        group->SetAlpha(0);
}

void TabSubController::ApplyProgress(float progress)
{
    // Quadratic easing keeps the page faint at first: progress 0.5 gives alpha 0.25.
    if (Engine::CanvasGroup* group = m_CanvasGroup.Get())
        group->SetAlpha(m_ShowEase(0, 1, progress));
}

void TabSubController::OnEndAnimation()
{
    OnShown();
}

} // namespace Orvel::View
