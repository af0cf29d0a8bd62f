#include "framework/view/SceneAnimation.h"

#include "framework/view/Controller.h"
#include "framework/view/Manager.h"

namespace Orvel::View {

void SceneAnimation::SetController(Controller* controller)
{
    m_Controller = controller;
}

void SceneAnimation::Awake()
{
    if (!m_Controller)
        m_Controller = GetObject().Root().GetComponent<Controller>();
}

void SceneAnimation::StartShow()
{
    m_StartState = StartState::SHOW;
    m_FrameCounter = 0;
}

void SceneAnimation::StartHide()
{
    m_StartState = StartState::HIDE;
    m_FrameCounter = 0;
}

void SceneAnimation::Start()
{
    // The main screen is uncovered by the manager object's fade, not by its transition.
    Controller* controller = m_Controller.Get();
    if (!controller || controller != Manager::MainController())
        HideBeforeShowing();
}

void SceneAnimation::Update()
{
    Tweener::Update();
    if (m_StartState == StartState::IDLE)
        return;
    if (++m_FrameCounter < WAIT_ANIM_FRAME)
        return;
    const StartState request = m_StartState;
    // Cleared first: the end may be reported at once and lead to a new request.
    m_StartState = StartState::IDLE;
    if (request == StartState::SHOW)
        Show();
    else
        Hide();
}

void SceneAnimation::Show()
{
    OnShown();
}

void SceneAnimation::Hide()
{
    OnHidden();
}

void SceneAnimation::OnShown()
{
    if (Controller* controller = m_Controller.Get())
        Manager::OnShown(controller);
}

void SceneAnimation::OnHidden()
{
    if (Controller* controller = m_Controller.Get())
        Manager::OnHidden(controller);
}

} // namespace Orvel::View
