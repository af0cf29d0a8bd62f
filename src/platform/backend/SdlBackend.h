#pragma once
/// The desktop backend on SDL2: a resizable window that keeps the game's 9:16
/// portrait picture letterboxed inside it (or an offscreen picture with no
/// display when headless), mouse and touch as the primary pointer, keys,
/// focus changes as application pause and resume, audio output through
/// SDL2_mixer, and the frame loop: paced by sleeping until each frame is due,
/// and drawing nothing while the window is hidden or minimised.
///
/// Use from the application:
///
///     Engine::BackendOptions options;          // headless, size, frames, screenshot
///     Engine::BackendFailure failure;
///     auto backend = Engine::SdlBackend::Create(options, &failure);
///     if (!backend) return 1;                  // NoDisplay: tell the player; else the reason is in the log
///     backend->Attach(runtime);                // render device, screen facts, compositor
///     return backend->Run(runtime, &clock);    // until the window closes or the game quits
///
/// The window asks for the options' size; on a display too small for it, it
/// opens at the largest 9:16 size that fits the usable area. Around the
/// picture, a resized window shows bars in the bar colour.
///
/// Screen space is the portrait picture's pixels, origin at its lower left:
/// the runtime's DeviceInfo screen size is the picture's size, and pointer
/// positions are mapped into the same space (points on the bars fall outside
/// 0..size). The backend and the runtime may be destroyed in either order.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/PortraitFrame.h"
#include "platform/engine/Math.h"

union SDL_Event;
struct SDL_Window;

namespace Engine {

class ManualClock;
class PresentTimesLog;
class Runtime;
class SdlContext;
class SdlRenderDevice;

struct BackendOptions {
    /// No display: draw with the software renderer onto an offscreen picture.
    bool headless = false;
    /// The window's size; headless, the picture is the largest 9:16 frame inside it.
    int width = 720;
    int height = 1280;
    std::string title = "Piecewise";
    /// Frames to run before the loop ends (after saving the screenshot, if
    /// one is asked for); 0 runs until the window closes or the game quits.
    int frames = 0;
    /// Saved as PNG after the last frame when set.
    std::filesystem::path screenshotFile;
    /// Open audio output (a missing sound device leaves the game silent).
    bool audio = true;
    /// When set, the moment of every presented frame is written there (see
    /// PresentTimesLog). Create fills it from the environment variable
    /// PIECEWISE_PRESENT_TIMES when it is empty, so that a measuring script
    /// can ask for it without a command-line option of the game's.
    std::filesystem::path presentTimesFile;
    /// The bars around the picture in a window of another shape: paper, #fff4dc.
    Color barColor{1.0f, 0xf4 / 255.0f, 0xdc / 255.0f, 1};
};

/// Why SdlBackend::Create made no backend.
enum class BackendFailure {
    /// It did make one.
    None,
    /// A window was asked for and there is no display to show it on. Nothing
    /// is said on the console: the program tells the player (and may offer
    /// the headless mode); the particulars are in the log file.
    NoDisplay,
    /// Anything else; the reason is in the log.
    Other,
};

class SdlBackend {
public:
    /// Starts SDL and opens the window or offscreen picture and, if asked,
    /// audio. Returns nullptr when video cannot start, with the reason in
    /// `failure` when given (see BackendFailure for what is logged).
    static std::unique_ptr<SdlBackend> Create(const BackendOptions& options, BackendFailure* failure = nullptr);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// Gives the runtime this backend's render device (the runtime owns it),
    /// sets its DeviceInfo screen size, safe area and memory, and makes the
    /// runtime's compositor so that frames are drawn at the render pass.
    void Attach(Runtime& runtime);

    /// Reads every waiting SDL event into the runtime: pointer and keys into its
    /// input, focus changes as NotifyApplicationPause, resizes into the frame
    /// and DeviceInfo. Returns false once the window was closed.
    bool PumpEvents(Runtime& runtime);

    /// The frame loop: pump events, runtime.Step() (which draws and shows what
    /// changed, if anything), then sleep until the next frame is due
    /// (FramePacer), until the window closes, the game sets quitRequested, or
    /// `frames` frames have run. With a manual clock the loop advances it: by
    /// exactly 1/rate per frame when headless, by the real time that passed
    /// otherwise (rate: ApplicationSettings::targetFrameRate, or 60 when it is
    /// -1). Headless frames are not paced: they run as fast as they can.
    /// Returns 0, or 1 when the screenshot could not be saved.
    int Run(Runtime& runtime, ManualClock* clock = nullptr);

    /// Audio output is open; the audio manager may use Mix_ functions.
    bool AudioOpen() const;
    bool IsHeadless() const { return m_Options.headless; }
    /// Where the picture sits in the window's output.
    PixelRect Frame() const { return m_Frame; }
    /// The window (for its title, icon or size), or nullptr when headless.
    SDL_Window* Window() const;

    /// Applies one SDL event to the runtime (PumpEvents calls it for each).
    /// Returns false for a quit event.
    bool HandleEvent(Runtime& runtime, const SDL_Event& event);

private:
    explicit SdlBackend(BackendOptions options);
    /// Recomputes the frame from the output size; with a runtime, tells it and its device.
    void UpdateFrame(Runtime* runtime);
    Vec2 WindowToScreen(float windowX, float windowY) const;
    void SetPaused(Runtime& runtime, bool paused);
    /// A hidden or minimised window draws nothing; shown again, it is drawn whole.
    void SetShown(Runtime& runtime, bool shown);
    /// The next frame is drawn whole (the window was uncovered or resized).
    void InvalidatePicture(Runtime& runtime);

    BackendOptions m_Options;
    std::shared_ptr<SdlContext> m_Context;
    std::unique_ptr<PresentTimesLog> m_PresentTimes;
    PixelRect m_Frame;
    /// Output pixels per window point (above 1 on high-density displays).
    float m_OutputScaleX = 1;
    float m_OutputScaleY = 1;
    bool m_Paused = false;
    bool m_MouseHeld = false;
    /// The finger that drives the pointer, or -1.
    long long m_PrimaryFinger = -1;
};

} // namespace Engine
