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

std::string FirstAcceleratedDriver()
{
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED))
            return info.name;
    }
    return {};
}

void ChooseRenderer(RendererChoice choice)
{
    if (choice == RendererChoice::Accelerated) {
        const std::string driver = FirstAcceleratedDriver();
        if (driver.empty())
            Engine::Log::Info("SDL has no accelerated renderer here: the window draws with the first renderer that starts");
        // Named, so that the backend keeps it where OpenGL is drawn on the CPU.
        else if (SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, driver.c_str(), SDL_HINT_DEFAULT) == SDL_TRUE)
            Engine::Log::Detail("the window draws with SDL's accelerated renderer " + driver);
        return;
    }
    const bool software = choice == RendererChoice::Software || !HasGraphicsDevice();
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
