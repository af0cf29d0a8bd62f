/*
 * Hands out the runtime's own settings object through its service lookup.
 */
#include "gameplay/GameplaySettings.h"

#include "platform/engine/Runtime.h"

GameplaySettings& GameplaySettings::Of(Engine::Runtime& runtime)
{
    return runtime.Service<GameplaySettings>();
}
