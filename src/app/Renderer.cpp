#include "app/Renderer.h"

#include <filesystem>
#include <string>

#include <SDL.h>

#include "platform/engine/Log.h"

namespace App {

bool HasGraphicsDevice()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card"))
            return true;
    }
    return false;
}

void ChooseRenderer(RendererChoice choice)
{
    const bool software = choice == RendererChoice::Software || (choice == RendererChoice::Automatic && !HasGraphicsDevice());
    if (!software)
        return;
    // Default priority: what the environment names is kept.
    if (SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT) == SDL_TRUE)
        Engine::Log::Detail("the window draws with SDL's software renderer");
    // Without this, SDL shows the software renderer's picture through an
    // OpenGL texture, which loads the GL driver after all.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

} // namespace App
