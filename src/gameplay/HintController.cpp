/*
 * Collects the part's active objects once and fades its outline in or out on request.
 */
#include "gameplay/HintController.h"

#include "platform/tween/SpriteTweens.h"

namespace {

void CollectActive(Engine::Object& object, std::vector<Engine::Handle<Engine::Object>>& out)
{
    for (int i = 0; i < object.ChildCount(); ++i) {
        Engine::Object& child = *object.Child(i);
        // A skipped child takes its whole branch with it, as the recursion enters only the
        // children that are kept.
        if (child.IsDestroyed() || !child.ActiveInHierarchy())
            continue;
        out.emplace_back(&child);
        CollectActive(child, out);
    }
}

} // namespace

void HintController::Awake()
{
    m_ChildsTransform.clear();
    // Added by hand, because CollectActive lists what lies below an object and not the object
    // itself.
    m_ChildsTransform.emplace_back(&GetObject());
    CollectActive(GetObject(), m_ChildsTransform);
    m_Sprite = GetObject().GetComponent<Engine::SpriteRenderer>();
    if (Engine::SpriteRenderer* outline = m_Sprite.Get())
        outline->SetColor({1, 1, 1, 0});
}

void HintController::OnHint()
{
    if (Engine::SpriteRenderer* outline = m_Sprite.Get())
        Engine::Tween::Fade(*outline, 1, FADE_SECONDS).SetDelay(FADE_IN_DELAY_SECONDS);
}

void HintController::OffHint()
{
    if (Engine::SpriteRenderer* outline = m_Sprite.Get())
        Engine::Tween::Fade(*outline, 0, FADE_SECONDS);
}
