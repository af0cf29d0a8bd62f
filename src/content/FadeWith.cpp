/*
 * Rebuilds the follower's colour with the leader's alpha and its own red, green and blue, skipping
 * lost handles.
 */
#include "content/FadeWith.h"

#include "platform/ui/Graphic.h"

namespace Content {

void FadeWith::Update()
{
    Engine::Graphic* leader = m_Leader.Get();
    Engine::Graphic* follower = m_Follower.Get();
    if (leader && follower)
        follower->SetColor(follower->GetColor().WithAlpha(leader->GetColor().a));
}

} // namespace Content
