/*
 * Ties an SDL window, or an offscreen picture, to the game runtime. Create opens the SDL context
 * and works out where the portrait picture sits, Attach hands the runtime a render device, screen
 * facts and a compositor, and Run then repeats events, clock, step and sleep until something ends
 * the loop. UpdateFrame sets the picture rectangle and output scales, which the pointer mapping
 * reads, so it has to run again after each size change. The pause flag, the held mouse button and
 * the primary finger persist between events and decide which later ones reach the runtime.
 */
#include "platform/backend/SdlBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <string_view>

#include <SDL.h>

#include "platform/backend/FramePacer.h"
#include "platform/backend/PresentTimesLog.h"
#include "platform/backend/SdlContext.h"
#include "platform/backend/SdlRenderDevice.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Compositor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Engine {

namespace {

// Used by Run whenever the application's target rate is zero or negative.
constexpr int DEFAULT_FRAME_RATE = 60;

// Keys without a case give nullopt, which HandleEvent drops. Some keys share a result: the
// keypad's Enter counts as Return, and the Back key as Escape.
std::optional<Key> KeyOf(SDL_Keycode code)
{
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_c: return Key::C;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return std::nullopt;
    }
}

/// Shrinks a window that does not fit the usable area of its display to the
/// largest 9:16 size that does. The displays of the invisible drivers are made up.
void FitWindowOnDisplay(SDL_Window* window)
{
    // SDL returns null when no video driver is running, and a string_view must not be built from
    // null.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "dummy" || driver == "offscreen")
        return;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) != 0)
        return;
    // The title bar and frame take room too; before the window manager has
    // framed the window they may be unknown, and count as none.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const WindowSize fitted = FitWindowSize(width, height, usable.w - left - right, usable.h - top - bottom);
    // A window that already fits keeps the position it was opened at; only a shrunk one is centred
    // again.
    if (fitted == WindowSize{width, height})
        return;
    SDL_SetWindowSize(window, fitted.width, fitted.height);
    // SDL places the inside of the window, not its frame, so the left and top borders are added.
    // With a usable width of 1920, no side borders and a fitted width of 540, x is (1920 - 540) /
    // 2 = 690 from the usable area's left edge.
    SDL_SetWindowPosition(window, usable.x + left + (usable.w - left - right - fitted.width) / 2,
                          usable.y + top + (usable.h - top - bottom - fitted.height) / 2);
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendOptions& options, BackendFailure* failure)
{
    if (failure)
        *failure = BackendFailure::None;
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    SdlContextOptions contextOptions;
    contextOptions.headless = options.headless;
    contextOptions.title = options.title;
    if (options.headless) {
        const PixelRect frame = FitPortraitFrame(options.width, options.height);
        contextOptions.width = frame.width;
        contextOptions.height = frame.height;
    } else {
        // SdlContext::Open replaces sizes of zero or less with its own defaults. Raising them to 1
        // here means that a width of 0 asks for one pixel, not for 720.
        contextOptions.width = std::max(1, options.width);
        contextOptions.height = std::max(1, options.height);
    }
    std::string error;
    bool noDisplay = false;
    backend->m_Context = SdlContext::Open(contextOptions, error, &noDisplay);
    if (!backend->m_Context) {
        if (failure)
            *failure = noDisplay ? BackendFailure::NoDisplay : BackendFailure::Other;
        if (noDisplay)
            Log::Detail("cannot open a window: " + error);
        else
            Log::ErrorFormat("cannot start the SDL backend: {}", error);
        return nullptr;
    }
    if (SDL_Window* window = backend->m_Context->Window())
        FitWindowOnDisplay(window);
    // The result is not checked: without a sound device OpenAudio logs the fact and the backend is
    // still made.
    if (options.audio)
        backend->m_Context->OpenAudio();
    // A file named in the options wins over the environment variable, and a variable set to
    // nothing counts as unset.
    if (backend->m_Options.presentTimesFile.empty())
        if (const char* file = std::getenv("PIECEWISE_PRESENT_TIMES"); file && *file)
            backend->m_Options.presentTimesFile = file;
    if (!backend->m_Options.presentTimesFile.empty())
        backend->m_PresentTimes = std::make_unique<PresentTimesLog>(backend->m_Options.presentTimesFile);
    // No runtime exists here yet, so this fills only the frame and the scales. It comes after the
    // window was fitted, and makes Frame() usable before Attach.
    backend->UpdateFrame(nullptr);
    return backend;
}

SdlBackend::SdlBackend(BackendOptions options) : m_Options(std::move(options)) {}

// Defined here because the header only forward-declares PresentTimesLog, and unique_ptr needs the
// complete type to delete it.
SdlBackend::~SdlBackend() = default;

SDL_Window* SdlBackend::Window() const
{
    return m_Context->Window();
}

bool SdlBackend::AudioOpen() const
{
    return m_Context->AudioOpen();
}

void SdlBackend::Attach(Runtime& runtime)
{
    SdlRenderDeviceOptions deviceOptions;
    // SDL does not promise the back buffer's contents after a present, so a windowed run that
    // saves a screenshot at the end asks for the last frame to be kept. The headless picture is a
    // surface in memory.
    deviceOptions.keepLastFrame = !m_Options.headless && !m_Options.screenshotFile.empty();
    deviceOptions.barColor = m_Options.barColor;
    runtime.SetRenderDevice(std::make_unique<SdlRenderDevice>(m_Context, deviceOptions));
    runtime.Device().systemMemoryMegabytes = SDL_GetSystemRAM();
    // Must follow SetRenderDevice, since UpdateFrame finds the device through the runtime to give
    // it the frame.
    UpdateFrame(&runtime);
    runtime.Service<Compositor>();
}

void SdlBackend::UpdateFrame(Runtime* runtime)
{
    int outputWidth = 0;
    int outputHeight = 0;
    // Only a headless context has a surface. There the scales stay at 1, as no window exists whose
    // points could differ from pixels.
    if (SDL_Surface* surface = m_Context->Surface()) {
        outputWidth = surface->w;
        outputHeight = surface->h;
    } else {
        SDL_GetRendererOutputSize(m_Context->Renderer(), &outputWidth, &outputHeight);
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GetWindowSize(m_Context->Window(), &windowWidth, &windowHeight);
        // A window 720 points wide with 1440 output pixels gives 2. A width of 0 falls back to 1
        // to avoid dividing by zero.
        m_OutputScaleX = windowWidth > 0 ? static_cast<float>(outputWidth) / static_cast<float>(windowWidth) : 1.0f;
        m_OutputScaleY = windowHeight > 0 ? static_cast<float>(outputHeight) / static_cast<float>(windowHeight) : 1.0f;
    }
    m_Frame = FitPortraitFrame(outputWidth, outputHeight);
    if (!runtime)
        return;
    DeviceInfo& device = runtime->Device();
    device.screenWidth = m_Frame.width;
    device.screenHeight = m_Frame.height;
    device.safeArea = {0, 0, static_cast<float>(m_Frame.width), static_cast<float>(m_Frame.height)};
    // The runtime may hold another kind of render device, which is then left alone.
    if (auto* renderDevice = dynamic_cast<SdlRenderDevice*>(runtime->GetRenderDevice()))
        renderDevice->SetFrame(m_Frame);
}

// Goes in two steps: window points to output pixels, then output pixels to the picture's own
// space. At a scale of 2, the point (100, 50) becomes (200, 100) before the frame is taken into
// account.
Vec2 SdlBackend::WindowToScreen(float windowX, float windowY) const
{
    return OutputToScreen({windowX * m_OutputScaleX, windowY * m_OutputScaleY}, m_Frame);
}

void SdlBackend::SetPaused(Runtime& runtime, bool paused)
{
    // Minimising can bring both a minimise and a focus-lost event; the runtime hears only of
    // actual changes.
    if (paused == m_Paused)
        return;
    m_Paused = paused;
    runtime.NotifyApplicationPause(paused);
}

void SdlBackend::SetShown(Runtime& runtime, bool shown)
{
    // Does nothing until the runtime has a compositor, which Attach makes.
    if (Compositor* compositor = runtime.FindService<Compositor>())
        compositor->SetShown(shown);
}

void SdlBackend::InvalidatePicture(Runtime& runtime)
{
    if (Compositor* compositor = runtime.FindService<Compositor>())
        compositor->Invalidate();
}

bool SdlBackend::HandleEvent(Runtime& runtime, const SDL_Event& event)
{
    Input& input = runtime.GetInput();
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateFrame(&runtime);
            InvalidatePicture(runtime);
            break;
        // Whatever the display showed of the window may be gone.
        case SDL_WINDOWEVENT_EXPOSED: InvalidatePicture(runtime); break;
        case SDL_WINDOWEVENT_HIDDEN: SetShown(runtime, false); break;
        case SDL_WINDOWEVENT_SHOWN:
        // Being visible again restarts drawing but does not resume the game; that waits for the
        // focus.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: SetShown(runtime, true); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            SetShown(runtime, false);
            SetPaused(runtime, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(runtime, true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(runtime, false); break;
        case SDL_WINDOWEVENT_CLOSE: return false;
        default: break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        SetShown(runtime, false);
        SetPaused(runtime, true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SetShown(runtime, true);
        SetPaused(runtime, false);
        break;
    // Mouse events that SDL makes up from touches are skipped: the finger
    // events below already carry them.
    case SDL_MOUSEBUTTONDOWN:
        // Mouse and touch share one pointer, and whichever goes down first owns it until released.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && m_PrimaryFinger < 0) {
            m_MouseHeld = true;
            input.QueuePointerDown(WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // Only a press that was passed on gets its release, so a click ignored during a touch
        // leaves no stray pointer-up.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && m_MouseHeld) {
            m_MouseHeld = false;
            input.QueuePointerUp(WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && m_PrimaryFinger < 0)
            input.QueuePointerMove(WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const long long finger = static_cast<long long>(event.tfinger.fingerId);
        // With finger 7 down, finger 8 is ignored, even after 7 lifts, because only a new touch
        // can claim the pointer.
        if (event.type == SDL_FINGERDOWN && m_PrimaryFinger < 0 && !m_MouseHeld)
            m_PrimaryFinger = finger;
        if (finger != m_PrimaryFinger)
            break;
        // SDL gives touch positions as fractions of the window, so they are scaled to window
        // points first: 0.5 across 720 points is 360. Without a window the picture's size stands
        // in.
        int windowWidth = m_Frame.width;
        int windowHeight = m_Frame.height;
        if (SDL_Window* window = m_Context->Window())
            SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        const Vec2 position = WindowToScreen(event.tfinger.x * static_cast<float>(windowWidth), event.tfinger.y * static_cast<float>(windowHeight));
        if (event.type == SDL_FINGERDOWN) {
            input.QueuePointerDown(position);
        } else if (event.type == SDL_FINGERMOTION) {
            input.QueuePointerMove(position);
        } else {
            input.QueuePointerUp(position);
            m_PrimaryFinger = -1;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key sends repeated key-downs; only the first is queued.
        if (event.key.repeat)
            break;
        if (const std::optional<Key> key = KeyOf(event.key.keysym.sym)) {
            if (event.type == SDL_KEYDOWN)
                input.QueueKeyDown(*key);
            else
                input.QueueKeyUp(*key);
        }
        break;
    default:
        break;
    }
    return true;
}

bool SdlBackend::PumpEvents(Runtime& runtime)
{
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        open = HandleEvent(runtime, event) && open;
    return open;
}

int SdlBackend::Run(Runtime& runtime, ManualClock* clock)
{
    using SteadyClock = std::chrono::steady_clock;
    SteadyClock::time_point lastFrame = SteadyClock::now();
    FramePacer pacer;
    int framesRun = 0;
    while (!runtime.Application().quitRequested) {
        const SteadyClock::time_point frameStart = SteadyClock::now();
        if (!PumpEvents(runtime))
            break;
        // Read anew each frame, so a rate changed by the game takes effect on the next pass.
        const int rate = runtime.Application().targetFrameRate > 0 ? runtime.Application().targetFrameRate : DEFAULT_FRAME_RATE;
        if (clock) {
            // Fixed steps make headless time independent of the machine's speed: 120 frames at 60
            // advance the clock by 2 seconds.
            if (m_Options.headless)
                clock->Advance(1.0 / rate);
            else
                clock->Advance(std::chrono::duration<double>(frameStart - lastFrame).count());
        }
        lastFrame = frameStart;
        auto* sdlDevice = dynamic_cast<SdlRenderDevice*>(runtime.GetRenderDevice());
        const std::int64_t presentsBefore = sdlDevice ? sdlDevice->PresentCount() : 0;
        runtime.Step();
        // A step with nothing to show presents nothing, so a time is added only when the device's
        // present count has moved.
        if (m_PresentTimes && sdlDevice && sdlDevice->PresentCount() != presentsBefore)
            m_PresentTimes->Add(SteadyClock::now());
        ++framesRun;
        if (m_Options.frames > 0 && framesRun >= m_Options.frames)
            break;
        // Sleeping, not spinning, until the next frame is due: also where no
        // vsync holds the rate (a virtual display, a driver without it).
        if (!m_Options.headless)
            std::this_thread::sleep_until(pacer.NextFrame(frameStart, rate));
    }
    // Reached from every way out of the loop, so closing the window early still saves the
    // screenshot if at least one frame ran.
    if (m_Options.screenshotFile.empty())
        return 0;
    RenderDevice* device = runtime.GetRenderDevice();
    if (!device || framesRun == 0 || !device->SaveScreenshot(m_Options.screenshotFile)) {
        if (framesRun == 0)
            Log::ErrorFormat("cannot save the screenshot {}: no frame was drawn", m_Options.screenshotFile.string());
        return 1;
    }
    Log::InfoFormat("saved the screenshot {} after {} frames", m_Options.screenshotFile.string(), framesRun);
    return 0;
}

} // namespace Engine
