#include "platform/backend/SdlContext.h"

#include <cstdlib>
#include <string>
#include <string_view>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "platform/backend/StderrCapture.h"
#include "platform/engine/Log.h"

namespace Engine {

namespace {

constexpr int AUDIO_FREQUENCY = 44100;
constexpr int AUDIO_CHANNELS = 2;
constexpr int AUDIO_CHUNK_BYTES = 1024;
/// Heap blocks of this size or more are mapped on their own: whole pictures
/// and their large copies, not the smaller pictures made many times a second.
constexpr int OWN_MAPPING_BYTES = 1024 * 1024;

/// Pictures' pixels come and go in blocks of up to a few megabytes. glibc
/// raises its threshold for mapping a block on its own to the largest block
/// freed so far, so that the next pictures land in the heap, where a freed
/// one stays part of the process; a fixed threshold keeps mapping each large
/// block on its own, and hands it back to the system when it is freed.
void MapLargeBlocksOnTheirOwn()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
#endif
}

/// Headless runs never reach for a display or a sound card: SDL is told so
/// explicitly, keeping "offscreen" or "dummy" when the environment asks for one.
void ChooseHeadlessDrivers()
{
    const char* video = std::getenv("SDL_VIDEODRIVER");
    const bool videoChosen = video && (std::string_view(video) == "offscreen" || std::string_view(video) == "dummy");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, videoChosen ? video : "dummy", SDL_HINT_OVERRIDE);
    if (!std::getenv("SDL_AUDIODRIVER"))
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

/// SDL picked, without being asked, a video driver that shows nothing: there is no display.
bool FellBackToInvisibleDriver()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    return name == "offscreen" || name == "dummy";
}

/// The name of the rasteriser behind an OpenGL renderer when it draws on the
/// processor (Mesa's llvmpipe, softpipe or swrast, SwiftShader), else empty.
/// The renderer's context is current right after it was made.
std::string SoftwareRasterizerOf(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).substr(0, 6) != "opengl")
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    if (!name)
        return {};
    const std::string rasterizer(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (rasterizer.find(software) != std::string::npos)
            return rasterizer;
    return {};
}

/// The first line of a library's output, without its line break.
std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

std::shared_ptr<SdlContext> SdlContext::Open(const SdlContextOptions& options, std::string& error, bool* noDisplay)
{
    if (noDisplay)
        *noDisplay = false;
    MapLargeBlocksOnTheirOwn();
    std::shared_ptr<SdlContext> context(new SdlContext());
    if (options.headless) {
        ChooseHeadlessDrivers();
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    // Display libraries print their own complaints (no session to connect to) to the console.
    StderrCapture displayOutput;
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    const std::string startError = started ? std::string() : SDL_GetError();
    if (const std::string said = displayOutput.Finish(); !said.empty())
        Log::Detail("display libraries said: " + FirstLine(said));
    if (!started) {
        error = "cannot start SDL video: " + startError;
        if (noDisplay)
            *noDisplay = !options.headless;
        return nullptr;
    }
    context->m_VideoStarted = true;
    if (!options.headless && FellBackToInvisibleDriver()) {
        error = fmt::format("no display found: SDL fell back to its \"{}\" video driver, which shows no window", SDL_GetCurrentVideoDriver());
        if (noDisplay)
            *noDisplay = true;
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    context->m_TtfStarted = true;

    const int width = options.width > 0 ? options.width : 720;
    const int height = options.height > 0 ? options.height : 1280;
    if (options.headless) {
        // RGB888: an ARGB target would write the sources' alpha into the picture.
        context->m_Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        if (!context->m_Surface) {
            error = std::string("cannot make the offscreen picture: ") + SDL_GetError();
            return nullptr;
        }
        context->m_Renderer = SDL_CreateSoftwareRenderer(context->m_Surface);
        context->m_Software = true;
    } else {
        context->m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
        if (!context->m_Window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        context->m_Renderer = SDL_CreateRenderer(context->m_Window, -1, SDL_RENDERER_ACCELERATED);
        // OpenGL drawn on the processor redraws the whole window every frame;
        // SDL's own software renderer draws only what changed, and shows only
        // that. A renderer asked for in SDL_RENDER_DRIVER is kept.
        const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (context->m_Renderer && !(asked && *asked)) {
            if (const std::string rasterizer = SoftwareRasterizerOf(context->m_Renderer); !rasterizer.empty()) {
                SDL_DestroyRenderer(context->m_Renderer);
                // Else SDL would show the window's surface through that same
                // OpenGL, redrawing all of it at every present.
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
                context->m_Renderer = SDL_CreateRenderer(context->m_Window, -1, SDL_RENDERER_SOFTWARE);
                if (context->m_Renderer)
                    Log::Detail(fmt::format("OpenGL draws on the processor here ({}): SDL's software renderer draws instead", rasterizer));
                else
                    context->m_Renderer = SDL_CreateRenderer(context->m_Window, -1, SDL_RENDERER_ACCELERATED);
            }
        }
        if (!context->m_Renderer) {
            context->m_Renderer = SDL_CreateRenderer(context->m_Window, -1, SDL_RENDERER_SOFTWARE);
            context->m_Software = true;
        }
    }
    if (!context->m_Renderer) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(context->m_Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        context->m_Software = true;
    return context;
}

SdlContext::~SdlContext()
{
    if (m_AudioOpen)
        Mix_CloseAudio();
    if (m_AudioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m_Renderer)
        SDL_DestroyRenderer(m_Renderer);
    if (m_Window)
        SDL_DestroyWindow(m_Window);
    if (m_Surface)
        SDL_FreeSurface(m_Surface);
    if (m_TtfStarted)
        TTF_Quit();
    if (m_VideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlContext::OpenAudio()
{
    if (m_AudioOpen)
        return true;
    // Sound drivers (ALSA, PulseAudio) print their own errors to the console.
    StderrCapture driverOutput;
    std::string failure;
    if (!m_AudioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            m_AudioStarted = true;
        else
            failure = SDL_GetError();
    }
    if (failure.empty() && Mix_OpenAudio(AUDIO_FREQUENCY, MIX_DEFAULT_FORMAT, AUDIO_CHANNELS, AUDIO_CHUNK_BYTES) != 0) {
        failure = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_AudioStarted = false;
    }
    const std::string said = driverOutput.Finish();
    if (failure.empty()) {
        m_AudioOpen = true;
        if (!said.empty())
            Log::Detail("sound driver said: " + FirstLine(said));
        return true;
    }
    if (!m_ReportedSilent) {
        m_ReportedSilent = true;
        Log::Info("no sound device found; the game runs silent");
        Log::Detail(said.empty() ? "no sound device: " + failure : fmt::format("no sound device: {} (the driver said: {})", failure, FirstLine(said)));
    }
    return false;
}

} // namespace Engine
