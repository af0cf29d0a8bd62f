/*
 * Drives the SDL backend without a real screen, from plain frame arithmetic up to whole runs. The
 * windowed fixture attaches a backend to a test world, feeds it handmade SDL events and steps the
 * world to see what reaches input, pause hooks and the render device. The remaining tests build
 * their own backend or device to cover screenshots, fonts, the manual clock, and the fallbacks for
 * missing sound and missing displays. SDL's drivers are chosen through the process environment, so
 * tests that change those variables restore them when they end.
 */
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include "RenderTestSupport.h"
#include "platform/backend/PortraitFrame.h"
#include "platform/backend/SdlContext.h"
#include "platform/backend/StderrCapture.h"
#include "platform/engine/Log.h"

namespace {

using namespace Engine;

/// Puts an environment variable back as it was when the scope ends.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const char* name) : m_Name(name)
    {
        // Leaves the optional empty when the variable is not set, so that the destructor can tell
        // an unset variable from one set to an empty text and remove it again.
        if (const char* value = std::getenv(name))
            m_Value = value;
    }
    ~ScopedEnvironment()
    {
        if (m_Value)
            setenv(m_Name, m_Value->c_str(), 1);
        else
            unsetenv(m_Name);
    }
    // A copy would restore the variable a second time, at the end of its own scope, and could
    // overwrite a value set in between.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass string
    // literals.
    const char* m_Name;
    std::optional<std::string> m_Value;
};

TEST(PortraitFrameTest, FitsTheLargestCentredPortraitFrame)
{
    struct Case {
        int width;
        int height;
        PixelRect expected;
    };
    // The frame is 9:16 in whole pixels. 1280 x 720 is limited by height: 720 * 9 / 16 = 405 wide,
    // and (1280 - 405) / 2 = 437.5 becomes 437. 400 x 800 is limited by width: 400 * 16 / 9 gives
    // 711, with (800 - 711) / 2 rounded down to 44. An empty output still yields a 1 x 1 frame.
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},
        {1280, 720, {437, 0, 405, 720}},
        {400, 800, {0, 44, 400, 711}},
        {90, 160, {0, 0, 90, 160}},
        {0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(FitPortraitFrame(c.width, c.height), c.expected);
    }
    // Output y counts down from the top, screen y counts up from the frame's lower edge at 44 +
    // 711 = 755. So output 755 becomes 0, 44 becomes 711, and 0 becomes 755, above the frame's
    // height of 711; points in the bars are not clamped.
    const PixelRect frame{0, 44, 400, 711};
    EXPECT_EQ(OutputToScreen({0, 755}, frame), (Vec2{0, 0}));
    EXPECT_EQ(OutputToScreen({400, 44}, frame), (Vec2{400, 711}));
    EXPECT_EQ(OutputToScreen({10, 0}, frame), (Vec2{10, 755})) << "the bar above lies outside";
}

/// Counts the pause notifications it gets.
struct PauseWatcher : Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

/// A 400 x 800 window on SDL's dummy video driver: the frame is 400 x 711 at y 44.
class WindowedBackendTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come before Create, because SDL picks its drivers when it is initialised.
        RenderTesting::UseHeadlessDrivers();
        BackendOptions options;
        options.width = 400;
        options.height = 800;
        options.audio = false;
        m_Backend = SdlBackend::Create(options);
        ASSERT_NE(m_Backend, nullptr);
        m_Backend->Attach(m_World.Runtime());
    }

    // Expects the backend to want to go on. Window close and SDL_QUIT answer false, so tests send
    // those two straight to HandleEvent.
    void Send(const SDL_Event& event) { EXPECT_TRUE(m_Backend->HandleEvent(m_World.Runtime(), event)); }
    // SDL_Event is a union, so motion and button events fill different members. The motion
    // initialiser follows SDL's field order: type, timestamp, window, mouse id, button state, x, y
    // and the two relative moves. A mouse id of 0 stands for a real mouse here.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion = {SDL_MOUSEMOTION, 0, 0, which, 0, x, y, 0, 0};
        } else {
            event.button.type = type;
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }
    // SDL gives finger positions as fractions of the window, not pixels: 0.5, 0.5 in the 400 x 800
    // window is the point 200, 400.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event event{};
        event.tfinger.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key)
    {
        SDL_Event event{};
        event.key.type = type;
        event.key.keysym.sym = key;
        return event;
    }
    static SDL_Event WindowEvent(Uint8 what)
    {
        SDL_Event event{};
        event.window.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    // Declared before the backend, so the backend is destroyed first, while the runtime it was
    // attached to still exists.
    Testing::TestWorld m_World;
    std::unique_ptr<SdlBackend> m_Backend;
};

TEST_F(WindowedBackendTest, ScreenIsThePortraitFrame)
{
    // Held by reference, so the checks after the resize read the updated values without asking for
    // the device again.
    const DeviceInfo& device = m_World.Runtime().Device();
    EXPECT_EQ(device.screenWidth, 400);
    EXPECT_EQ(device.screenHeight, 711);
    EXPECT_EQ(device.safeArea, (Rect{0, 0, 400, 711}));
    EXPECT_EQ(m_World.Runtime().GetRenderDevice()->Width(), 400);
    EXPECT_EQ(m_World.Runtime().GetRenderDevice()->Height(), 711);

    // The resize reaches the runtime only through PumpEvents. At 900 x 800 the height decides: 800
    // * 9 / 16 = 450 wide, with bars of (900 - 450) / 2 = 225 on either side.
    SDL_SetWindowSize(m_Backend->Window(), 900, 800);
    EXPECT_TRUE(m_Backend->PumpEvents(m_World.Runtime()));
    EXPECT_EQ(device.screenWidth, 450);
    EXPECT_EQ(device.screenHeight, 800);
    EXPECT_EQ(m_Backend->Frame(), (PixelRect{225, 0, 450, 800}));
    EXPECT_EQ(m_World.Runtime().GetRenderDevice()->Width(), 450);
    m_World.Step();

    // The bars beside the picture are paper-coloured. The window's buffer is
    // read before it is shown, across the whole output.
    RenderDevice& renderDevice = *m_World.Runtime().GetRenderDevice();
    SDL_Renderer* renderer = SDL_GetRenderer(m_Backend->Window());
    renderDevice.BeginFrame();
    // SDL reads pixels only inside the current viewport, so it is set to the whole output. The
    // pixel read below has x 10, left of the frame that begins at 225.
    SDL_RenderSetViewport(renderer, nullptr);
    std::uint32_t bar = 0;
    const SDL_Rect onTheBar{10, 400, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &onTheBar, SDL_PIXELFORMAT_RGB888, &bar, 4), 0) << SDL_GetError();
    renderDevice.EndFrame();
    // The pixel format has 8 unused bits above red, green and blue; they are masked off because
    // their content is not defined.
    EXPECT_EQ(bar & 0xffffffu, 0xfff4dcu) << std::hex << bar;
}

TEST_F(WindowedBackendTest, MouseAndFirstFingerDriveThePointerInScreenSpace)
{
    Input& input = m_World.Runtime().GetInput();
    // The left button goes down at output y 400, which is 755 - 400 = 355 in screen space. Input
    // changes are read after the step.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 200, 400));
    m_World.Step();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), (Vec2{200, 355}));

    // The real mouse moves to the frame's lower left corner, which is 0, 0 on the screen. Had the
    // touch-made event after it been accepted, the pointer would stand at 50, 705.
    Send(Mouse(SDL_MOUSEMOTION, 0, 755));
    Send(Mouse(SDL_MOUSEMOTION, 50, 50, SDL_TOUCH_MOUSEID)); // made up from a touch: skipped
    m_World.Step();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vec2{0, 0}));
    Send(Mouse(SDL_MOUSEBUTTONUP, 0, 755));
    m_World.Step();
    EXPECT_TRUE(input.PointerReleased());

    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)); // a second finger is not the pointer
    m_World.Step();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), (Vec2{200, 355}));
    // The second finger moves and lifts while the first is still down. Neither may move the
    // pointer or release it, so it is still held at its old place.
    Send(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    Send(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
    m_World.Step();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vec2{200, 355}));
    // Lifting the first finger also carries a position: 0.25 of 400 is x 100, and the pointer
    // reports that place in the frame of the release.
    Send(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    m_World.Step();
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_EQ(input.PointerPosition(), (Vec2{100, 355}));
}

TEST_F(WindowedBackendTest, KeysReachTheRuntime)
{
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // Two SDL keys lead to Escape: the keyboard's own and the back key that Android devices send.
    const Case cases[] = {{SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_c, Key::C}, {SDLK_SPACE, Key::Space},
                          {SDLK_RETURN, Key::Return}, {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right}, {SDLK_UP, Key::Up},
                          {SDLK_DOWN, Key::Down}};
    Input& input = m_World.Runtime().GetInput();
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        // Press and release each get their own step, so that every change is seen in a frame of
        // its own.
        Send(KeyEvent(SDL_KEYDOWN, c.sdl));
        m_World.Step();
        EXPECT_TRUE(input.KeyDown(c.key));
        Send(KeyEvent(SDL_KEYUP, c.sdl));
        m_World.Step();
        EXPECT_FALSE(input.KeyHeld(c.key));
    }
    SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDLK_c);
    repeat.key.repeat = 1;
    Send(repeat);
    m_World.Step();
    EXPECT_FALSE(input.KeyDown(Key::C)) << "held-key repeats are not presses";
}

TEST_F(WindowedBackendTest, FocusLossAndReturnPauseAndResumeOnce)
{
    auto& watcher = m_World.Runtime().CreateObject("watcher").AddComponent<PauseWatcher>();
    // Losing focus and being minimised often arrive together. They count as one pause, and the
    // second focus gain does not resume again, so the watcher sees exactly true, then false.
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(watcher.calls, (std::vector<bool>{true, false}));

    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(m_Backend->HandleEvent(m_World.Runtime(), close));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(m_Backend->HandleEvent(m_World.Runtime(), quit));
}

TEST_F(WindowedBackendTest, AHiddenWindowDrawsNothingAndIsDrawnWholeWhenSeenAgain)
{
    auto& watcher = m_World.Runtime().CreateObject("watcher").AddComponent<PauseWatcher>();
    Camera& camera = RenderTesting::AddCamera(m_World.Runtime());
    camera.m_ClearFlags = Camera::ClearFlags::SolidColor;
    // PresentCount belongs to the SDL device, not to the general interface. The cast to a
    // reference throws if another kind of device is attached, which fails the test at once.
    auto& device = dynamic_cast<SdlRenderDevice&>(*m_World.Runtime().GetRenderDevice());
    const Compositor& compositor = m_World.Runtime().Service<Compositor>();
    // Steps one frame and returns how many pictures were presented in it: 1 when something was
    // drawn, 0 when the frame was skipped.
    const auto presentsAfterStep = [&] {
        const std::int64_t before = device.PresentCount();
        m_World.Step();
        return device.PresentCount() - before;
    };
    ASSERT_EQ(presentsAfterStep(), 1);
    ASSERT_EQ(presentsAfterStep(), 0) << "nothing changed";

    struct Case {
        const char* name;
        Uint8 hide;
        Uint8 show;
    };
    const Case cases[] = {
        {"hidden, then shown", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
        {"minimised, then restored", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(WindowEvent(c.hide));
        // Mirrors red around one half, for example 0.25 to 0.75, so there is a real change to draw
        // while the window cannot be seen.
        camera.m_BackgroundColor.r = 1 - camera.m_BackgroundColor.r;
        EXPECT_EQ(presentsAfterStep(), 0) << "changed, but not seen";
        Send(WindowEvent(c.show));
        // Read just before the step, so the difference of one belongs to the first visible frame.
        // That frame must be drawn whole, and the one after it is skipped again.
        const std::int64_t wholeFrames = compositor.Counts().whole;
        EXPECT_EQ(presentsAfterStep(), 1);
        EXPECT_EQ(compositor.Counts().whole, wholeFrames + 1);
        EXPECT_EQ(presentsAfterStep(), 0);
    }
    // Hiding did not pause, minimising did, and being restored without a focus event does not
    // resume. The list therefore holds a single true.
    EXPECT_EQ(watcher.calls, (std::vector<bool>{true})) << "minimising pauses; focus coming back resumes";

    Send(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
    EXPECT_EQ(presentsAfterStep(), 1) << "uncovered: drawn again though nothing changed";
    EXPECT_EQ(presentsAfterStep(), 0);
}

TEST(WindowedScreenshotTest, KeepsTheLastFrameOfTheWindowForTheScreenshot)
{
    RenderTesting::UseHeadlessDrivers();
    Testing::TempFolder folder;
    Testing::TestWorld world;
    BackendOptions options;
    options.width = 400;
    options.height = 800;
    options.audio = false;
    // Run ends by itself after two frames. The picture does not change between them, so the
    // screenshot must still be available when the last frame had nothing new to draw.
    options.frames = 2;
    options.screenshotFile = folder.Path() / "window.png";
    auto backend = SdlBackend::Create(options);
    ASSERT_NE(backend, nullptr);
    backend->Attach(world.Runtime());
    Camera& camera = RenderTesting::AddCamera(world.Runtime());
    camera.m_ClearFlags = Camera::ClearFlags::SolidColor;
    camera.m_BackgroundColor = {0, 1, 0, 1};
    ASSERT_EQ(backend->Run(world.Runtime()), 0);

    SDL_Surface* loaded = IMG_Load(options.screenshotFile.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // The file's own pixel layout may differ, so the picture is converted to 32 bits per pixel
    // before its values are compared. The conversion makes a new surface, and the loaded one can
    // be freed straight away.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(picture->w, 400) << "the frame, without the bars";
    EXPECT_EQ(picture->h, 711);
    const auto* pixels = static_cast<const std::uint32_t*>(picture->pixels);
    EXPECT_EQ(pixels[0] & 0xffffffu, 0x00ff00u);
    // The last pixel of the picture. The pitch is in bytes, so dividing by 4 gives pixels per row;
    // with a pitch of 1600 the index is 400 * 710 + 399 = 283999.
    EXPECT_EQ(pixels[static_cast<size_t>(picture->pitch / 4 * 710 + 399)] & 0xffffffu, 0x00ff00u);
    SDL_FreeSurface(picture);
}

TEST(SdlRenderDeviceTest, TextIsQuicksandAndFallsBackToDejaVuSansWithOneLine)
{
    RenderTesting::UseHeadlessDrivers();
    SdlContextOptions contextOptions;
    contextOptions.headless = true;
    contextOptions.width = 90;
    contextOptions.height = 160;
    std::string error;
    // One context serves all the cases; each case builds its own device on it, so that the fonts
    // are looked up afresh.
    std::shared_ptr<SdlContext> context = SdlContext::Open(contextOptions, error);
    ASSERT_NE(context, nullptr) << error;
    const SdlFontFiles installed;
    ASSERT_TRUE(std::filesystem::exists(installed.regular) && std::filesystem::exists(installed.bold))
        << "the package fonts-quicksand is installed by scripts/deps";

    struct Case {
        const char* name;
        std::filesystem::path regular;
        std::filesystem::path fallbackRegular;
        std::filesystem::path expectedRegular;
        int infoLines;
        int errorLines;
    };
    const Case cases[] = {
        {"Quicksand installed", installed.regular, installed.fallbackRegular, installed.regular, 0, 0},
        {"Quicksand missing: DejaVu Sans, said once", "/no/such/Quicksand-Medium.ttf", installed.fallbackRegular, installed.fallbackRegular, 1, 0},
        {"no font at all for a weight: reported once, no text", "/no/such/Quicksand-Medium.ttf", "/no/such/DejaVuSans.ttf", "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdlRenderDeviceOptions options;
        // Only the regular face and its fallback are replaced. The bold files keep their defaults,
        // which lets the test show that the weights are found independently.
        options.fonts.regular = c.regular;
        options.fonts.fallbackRegular = c.fallbackRegular;
        SdlRenderDevice device(context, options);
        // Opened after the device is built, so the lines counted come from the text calls. Three
        // calls at sizes 20, 24 and 40 must still give one message, not one per size.
        Log::Capture capture;
        const std::shared_ptr<Texture> small = device.RenderText("Hello", {20, false});
        const Vec2 measured = device.MeasureText("Hello", {24, false});
        device.RenderText("Hello", {40, false});
        EXPECT_EQ(device.FontFile(false), c.expectedRegular);
        EXPECT_EQ(device.FontFile(true), installed.bold) << "the bold face is found on its own";
        EXPECT_EQ(capture.Count(Log::Level::Info, "DejaVu Sans"), c.infoLines);
        EXPECT_EQ(capture.Count(Log::Level::Error, "fonts-dejavu-core"), c.errorLines);
        // Compares the total as well, so a line with some other wording would fail the case too.
        EXPECT_EQ(static_cast<int>(capture.Lines().size()), c.infoLines + c.errorLines);
        if (c.expectedRegular.empty()) {
            EXPECT_EQ(small, nullptr);
            // Without a font the width is 0 and the height is the pixel size asked for, here 24,
            // so a layout still gets a usable line height.
            EXPECT_EQ(measured, (Vec2{0, 24}));
            continue;
        }
        ASSERT_NE(small, nullptr);
        EXPECT_GT(measured.x, 0);
        // Sizes grow with the pixel size.
        const Vec2 large = device.MeasureText("Hello", {40, true});
        // Doubling the size from 20 to 40 should double the width, but glyph widths may be rounded
        // at each size, so the ratio is only near 2.
        EXPECT_NEAR(large.x / device.MeasureText("Hello", {20, true}).x, 2, 0.15);
    }
}

/// Asks the game to quit on its nth frame.
struct Quitter : Component {
    int frames = 0;
    int quitAt = 0;
    void Update() override
    {
        // The counter is raised before it is compared, so it starts at 1 and a quitAt of 0 never
        // matches.
        if (++frames == quitAt)
            GetRuntime().Application().quitRequested = true;
    }
};

TEST(HeadlessBackendTest, RunsFramesOnTheManualClockAndStopsWhenAsked)
{
    RenderTesting::UseHeadlessDrivers();
    struct Case {
        const char* name;
        int frames;
        int targetFrameRate;
        int quitAt;
        int expectedFrames;
        double expectedSeconds;
    };
    // The clock advances by one frame's length per frame: 1/60 s when the target rate is -1,
    // otherwise one over the rate. In the last case 2 of 10 frames run, because the frame that
    // asks to quit is still finished and counted.
    const Case cases[] = {
        {"frame count", 6, -1, 0, 6, 6 / 60.0},
        {"target frame rate", 3, 30, 0, 3, 3 / 30.0},
        {"quit asked for", 10, 20, 2, 2, 2 / 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The runtime gets a pointer to this clock, so the clock is declared first and outlives
        // it. Run is given the same clock, and its advance is what the runtime sees as time.
        Engine::ManualClock ownClock;
        Engine::RuntimeOptions runtimeOptions;
        runtimeOptions.clock = &ownClock;
        Engine::Runtime runtime(runtimeOptions);
        runtime.Application().targetFrameRate = c.targetFrameRate;
        runtime.CreateObject("quitter").AddComponent<Quitter>().quitAt = c.quitAt;
        BackendOptions options;
        options.headless = true;
        options.width = 90;
        options.height = 160;
        options.frames = c.frames;
        auto backend = SdlBackend::Create(options);
        ASSERT_NE(backend, nullptr);
        backend->Attach(runtime);
        EXPECT_EQ(backend->Run(runtime, &ownClock), 0);
        EXPECT_EQ(runtime.GetTime().FrameCount(), c.expectedFrames);
        EXPECT_NEAR(ownClock.NowSeconds(), c.expectedSeconds, 1e-9);
    }
}

TEST(HeadlessBackendTest, ReportsAScreenshotThatCannotBeSaved)
{
    RenderTesting::UseHeadlessDrivers();
    Testing::TestWorld world;
    BackendOptions options;
    options.headless = true;
    options.width = 90;
    options.height = 160;
    options.frames = 1;
    // The proc file system takes no new folders, whoever the user is, so saving fails on any Linux
    // machine.
    options.screenshotFile = "/proc/no-such-folder/shot.png";
    auto backend = SdlBackend::Create(options);
    ASSERT_NE(backend, nullptr);
    backend->Attach(world.Runtime());
    Log::Capture capture;
    // The run itself goes through; the failed save shows in the exit code 1 and in one error line
    // that names the file.
    EXPECT_EQ(backend->Run(world.Runtime()), 1);
    EXPECT_EQ(capture.Count(Log::Level::Error, "cannot save the screenshot /proc/no-such-folder/shot.png"), 1);
}

TEST(HeadlessBackendTest, AudioOpensOrTheGameGoesOnSilent)
{
    RenderTesting::UseHeadlessDrivers();
    BackendOptions options;
    options.headless = true;
    options.width = 90;
    options.height = 160;
    {
        // With the dummy drivers audio opens. The inner scope destroys this backend before the
        // driver name is changed for the next ones.
        auto backend = SdlBackend::Create(options);
        ASSERT_NE(backend, nullptr);
        EXPECT_TRUE(backend->AudioOpen());
    }
    // A sound driver that is not there stands for a machine without a sound
    // device; ALSA on a machine without a sound card prints its own errors.
    const ScopedEnvironment audioDriver("SDL_AUDIODRIVER");
    // The first name can never open. The second may open on a machine with a sound card, so the
    // loop accepts both outcomes further down.
    for (const char* driver : {"no-such-driver", "alsa"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        Log::Capture capture;
        StderrCapture console;
        auto backend = SdlBackend::Create(options);
        const std::string printed = console.Finish();
        ASSERT_NE(backend, nullptr);
        // The console shows the game's own line at most, nothing of the drivers'.
        std::istringstream lines(printed);
        std::string driverLines;
        // Collects all printed lines except the game's own. getline drops the line end, so it is
        // added back to keep the lines apart in a failure message.
        for (std::string line; std::getline(lines, line);)
            if (line.find("the game runs silent") == std::string::npos)
                driverLines += line + "\n";
        EXPECT_EQ(driverLines, "") << "nothing of the sound drivers reaches the console";
        if (backend->AudioOpen()) {
            EXPECT_EQ(capture.Count(Log::Level::Info, "silent"), 0) << "this machine has sound";
            continue;
        }
        // Silent running leaves exactly two log lines: one for the player at Info level and the
        // reason at Detail level.
        EXPECT_EQ(capture.Count(Log::Level::Info, "no sound device found; the game runs silent"), 1);
        EXPECT_EQ(capture.Count(Log::Level::Detail, "no sound device: "), 1) << "the reason goes to the log file";
        EXPECT_EQ(capture.Lines().size(), 2u);
    }
}

TEST(StderrCaptureTest, WhatIsWrittenMeanwhileIsKeptOffTheConsole)
{
    // The outer capture plays the part of the console: whatever gets past the inner one lands here
    // and would show in the last check.
    StderrCapture outside;
    {
        StderrCapture inside;
        std::fputs("ALSA lib pcm.c: Unknown PCM default\n", stderr);
        // write goes past the C library's stream straight to the descriptor, so the capture has to
        // work on the descriptor itself. The text is 12 bytes long with its line end.
        EXPECT_EQ(write(STDERR_FILENO, "second line\n", 12), 12);
        EXPECT_EQ(inside.Finish(), "ALSA lib pcm.c: Unknown PCM default\nsecond line\n");
        EXPECT_EQ(inside.Finish(), "") << "finished once";
    }
    std::fputs("after\n", stderr);
    EXPECT_EQ(outside.Finish(), "after\n") << "only what came after the inner capture reached the console";
}

TEST(WindowFitTest, AWindowTooLargeForTheDisplayOpensAtTheLargestPortraitSizeThatFits)
{
    struct Case {
        const char* name;
        WindowSize requested;
        int usableWidth;
        int usableHeight;
        WindowSize expected;
    };
    // The 9:16 shape is kept when shrinking. With 706 usable rows the width is 706 * 9 / 16 = 397;
    // with 540 usable columns the height is 540 * 16 / 9 = 960. A usable size of 0 means unknown
    // and sets no limit.
    const Case cases[] = {
        {"fits: as asked", {720, 1280}, 1920, 1400, {720, 1280}},
        {"a laptop screen: as tall as fits, 9:16", {720, 1280}, 1366, 706, {397, 706}},
        {"a narrow display: as wide as fits", {720, 1280}, 540, 1400, {540, 960}},
        {"the display's size unknown: as asked", {720, 1280}, 0, 0, {720, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitWindowSize(c.requested.width, c.requested.height, c.usableWidth, c.usableHeight), c.expected);
    }
}

TEST(NoDisplayTest, AWindowWithoutADisplayIsReportedAsSuch)
{
    RenderTesting::UseHeadlessDrivers();
    // The guards are made after UseHeadlessDrivers, so they bring back the values it leaves, and
    // later tests find the environment as it was here.
    const ScopedEnvironment videoDriver("SDL_VIDEODRIVER");
    const ScopedEnvironment x11("DISPLAY");
    const ScopedEnvironment wayland("WAYLAND_DISPLAY");
    BackendOptions options;
    options.audio = false;

    // A driver asked for that cannot open.
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    {
        Log::Capture capture;
        // Starts with the opposite of the expected result, as does the headless block below, so
        // the check only passes if Create really writes the value.
        BackendFailure failure = BackendFailure::None;
        EXPECT_EQ(SdlBackend::Create(options, &failure), nullptr);
        EXPECT_EQ(failure, BackendFailure::NoDisplay);
        EXPECT_EQ(capture.Count(Log::Level::Error, ""), 0) << "the program tells the player";
        EXPECT_EQ(capture.Count(Log::Level::Detail, "no-such-display"), 1);
    }
    // Headless needs no display.
    {
        // SDL_VIDEODRIVER still names the driver that cannot open. Creating a headless backend
        // must succeed all the same and report no failure.
        BackendOptions headless = options;
        headless.headless = true;
        BackendFailure failure = BackendFailure::Other;
        EXPECT_NE(SdlBackend::Create(headless, &failure), nullptr);
        EXPECT_EQ(failure, BackendFailure::None);
    }
    // Nothing asked for and no display: SDL would fall back to a window nobody sees.
    unsetenv("SDL_VIDEODRIVER");
    // Without these two SDL finds neither an X11 nor a Wayland server.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    {
        Log::Capture capture;
        StderrCapture console;
        BackendFailure failure = BackendFailure::None;
        // Kept in a variable so that SDL's video stays open while the driver name is asked for;
        // once it is closed, SDL answers null, which a std::string cannot be made from.
        std::unique_ptr<SdlBackend> backend = SdlBackend::Create(options, &failure);
        EXPECT_EQ(console.Finish(), "") << "display libraries keep their complaints to the log";
        if (backend) {
            // A machine whose console can show a window without a display server.
            const std::string driver = SDL_GetCurrentVideoDriver();
            // Both of these drivers open without error but show nothing, so getting either would
            // leave the player with an invisible window.
            EXPECT_NE(driver, "offscreen");
            EXPECT_NE(driver, "dummy");
        } else {
            EXPECT_EQ(failure, BackendFailure::NoDisplay);
            EXPECT_EQ(capture.Count(Log::Level::Error, ""), 0);
        }
    }
}

} // namespace
