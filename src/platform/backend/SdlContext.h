#pragma once
/// SDL with its window (or offscreen surface) and renderer, plus audio output
/// when asked for. Shared by the backend, its render device and every texture
/// made with that renderer, and shut down when the last of them lets go, so
/// that no texture outlives its renderer whatever the order of destruction.

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

struct SdlContextOptions {
    /// No display: the software renderer draws onto an RGB888 surface.
    bool headless = false;
    /// Window size, or the offscreen picture's size when headless.
    int width = 720;
    int height = 1280;
    std::string title = "Piecewise";
};

class SdlContext {
public:
    /// Starts SDL and makes the window and renderer (accelerated where there is
    /// a GPU, SDL's software renderer otherwise, also in place of an OpenGL
    /// that draws on the processor), or the offscreen surface. Returns nullptr and
    /// sets `error` when that fails; `noDisplay`, when given, tells whether it
    /// failed for want of a display: a window was asked for and video cannot
    /// start, or SDL fell back by itself to a driver that shows nothing
    /// ("offscreen", "dummy"). A driver named in SDL_VIDEODRIVER is used as asked.
    /// What display libraries print meanwhile goes to the log file only.
    static std::shared_ptr<SdlContext> Open(const SdlContextOptions& options, std::string& error, bool* noDisplay = nullptr);
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    SDL_Renderer* Renderer() const { return m_Renderer; }
    /// nullptr when headless.
    SDL_Window* Window() const { return m_Window; }
    /// The offscreen picture when headless, else nullptr.
    SDL_Surface* Surface() const { return m_Surface; }
    bool IsHeadless() const { return m_Surface != nullptr; }
    /// The renderer draws with the CPU.
    bool IsSoftware() const { return m_Software; }

    /// Opens audio output through SDL2_mixer at 44100 Hz stereo. Without a
    /// sound device it says once that the game runs silent and returns false;
    /// the reason, and what the sound drivers printed, go to the log file only.
    bool OpenAudio();
    bool AudioOpen() const { return m_AudioOpen; }

private:
    SdlContext() = default;

    bool m_VideoStarted = false;
    bool m_AudioStarted = false;
    bool m_AudioOpen = false;
    bool m_ReportedSilent = false;
    bool m_TtfStarted = false;
    bool m_Software = false;
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Surface* m_Surface = nullptr;
};

} // namespace Engine
