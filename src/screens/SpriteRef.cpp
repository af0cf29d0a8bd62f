/*
 * Finds or loads the picture behind a path through the given runtime; an empty path counts as no
 * picture and is answered without a lookup.
 */
#include "screens/SpriteRef.h"

#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteLoader.h"

bool SpriteRef::Exists(Engine::Runtime& runtime) const
{
    return IsSet() && runtime.GetResources().FindFile(m_Path, {".png", ".jpg"}).has_value();
}

std::shared_ptr<Engine::Sprite> SpriteRef::Load(Engine::Runtime& runtime) const
{
    if (!IsSet())
        return nullptr;
    return Engine::SpriteLoader::Of(runtime).LoadSprite(m_Path);
}
