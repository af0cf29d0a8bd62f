/*
 * Chooses a level number, turns it into a picture path and puts that sprite on the image of the
 * same object, once, at Start.
 */
#include "content/CompletedPicture.h"

#include "content/LibraryScene.h"
#include "data/User.h"
#include "gameplay/GameController.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Image.h"
#include "screens/SpriteRef.h"

namespace Content {

void CompletedPicture::Start()
{
    auto* image = GetObject().GetComponent<Engine::Image>();
    if (!image)
        return;
    const GameController* game = GetRuntime().FindFirstObjectOfType<GameController>();
    // A level ID of zero or less counts as no level.
    const int level = game && game->LevelID() > 0 ? game->LevelID() : User::data().last_level_clicked;
    const SpriteRef picture(FinishedPicturePath(level));
    if (!picture.Exists(GetRuntime()))
        return;
    if (std::shared_ptr<Engine::Sprite> sprite = picture.Load(GetRuntime())) {
        image->SetSprite(std::move(sprite));
        // White at full alpha clears any tint, so the picture shows its own colours.
        image->SetColor({1, 1, 1, 1});
    }
}

} // namespace Content
