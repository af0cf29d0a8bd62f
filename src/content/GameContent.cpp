/*
 * Calls the registration function of each part in turn, passing on the same runtime; the
 * framework's template goes first, then the scenes, and no scene is opened here.
 */
#include "content/GameContent.h"

#include "content/CompletedScene.h"
#include "content/GameScene.h"
#include "content/LibraryScene.h"
#include "content/MainScene.h"
#include "content/ManagerObjectTemplate.h"
#include "content/MinorScenes.h"
#include "content/PopupScene.h"

namespace Content {

void RegisterGameContent(Engine::Runtime& runtime)
{
    RegisterManagerObjectTemplate(runtime);
    RegisterMainScene(runtime);
    RegisterLibraryScene(runtime);
    RegisterGameScene(runtime);
    RegisterCompletedScene(runtime);
    RegisterPopupScene(runtime);
    RegisterMinorScenes(runtime);
}

} // namespace Content
