// One frame of a 720 x 1280 background, 200 sprites of 96 x 96 with alpha and
// 30 interface images, drawn through the runtime (compositor, sprite renderers,
// canvas and images, the SDL render device) against the same draw calls
// issued straight to SDL2.
// Both use SDL's software renderer on an offscreen RGB888 surface. Variants:
// sprites tinted (colour and alpha below 1) or white, and the background
// dissolving (its dissolve value changes every frame) or whole; and the
// runtime's own share, drawing into a recording device, with the compositor's
// heap allocations per frame, in the default order and with world and
// interface mixed (sprites put into the interface order, the canvas placed
// into the camera's world order); and a full-screen paper background, tiled
// from a small tile or stretched from a whole picture. The runtime's frames
// are drawn whole (the compositor told its picture is lost) unless a variant
// measures what a frame costs when little or nothing changed: nothing, one
// sprite dragged across the others (drawn in its regions), or all of it
// drawn whole for comparison.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/backend/RecordingRenderDevice.h"
#include "platform/backend/SdlBackend.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Compositor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
std::atomic<long> g_Allocations{0};
} // namespace

[[gnu::noinline]] void* operator new(std::size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

constexpr int WIDTH = 720;
/// Sprites put into the interface order when world and interface are mixed.
constexpr int INTERFACE_SPRITE_COUNT = 20;
constexpr int HEIGHT = 1280;
constexpr int SPRITE_COUNT = 200;
constexpr int SPRITE_SIZE = 96;
constexpr int WIDGET_COUNT = 30;
/// Camera size 6.4 over 1280 pixels: 100 pixels per unit, as the textures.
constexpr float PIXELS_PER_UNIT = 100;

/// Pixels packed 0xRRGGBBAA, rows from the top.
std::vector<std::uint32_t> BackgroundPixels()
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(WIDTH * HEIGHT));
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            pixels[static_cast<size_t>(y * WIDTH + x)] = (static_cast<std::uint32_t>(120 + y * 100 / HEIGHT) << 24)
                | (static_cast<std::uint32_t>(180 + x * 60 / WIDTH) << 16) | (230u << 8) | 255u;
    return pixels;
}

/// A soft-edged disc: alpha falls from 255 inside to 0 outside.
std::vector<std::uint32_t> SpritePixels()
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(SPRITE_SIZE * SPRITE_SIZE));
    const float radius = SPRITE_SIZE / 2.0f;
    for (int y = 0; y < SPRITE_SIZE; ++y)
        for (int x = 0; x < SPRITE_SIZE; ++x) {
            const float distance = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
            const float alpha = std::clamp((radius - distance) / 6, 0.0f, 1.0f);
            pixels[static_cast<size_t>(y * SPRITE_SIZE + x)] = 0xe0603000u | static_cast<std::uint32_t>(alpha * 255);
        }
    return pixels;
}

/// Where everything goes, the same for both ways of drawing.
struct Layout {
    struct Placed {
        Engine::Vec2 center;
        Engine::Color color;
    };
    std::vector<Placed> sprites;
    std::vector<Placed> widgets;

    /// Tinted sprites take SDL's slower modulating blitter; white ones the plain alpha blend.
    explicit Layout(bool tinted)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(SPRITE_SIZE / 2.0f, WIDTH - SPRITE_SIZE / 2.0f);
        std::uniform_real_distribution<float> y(SPRITE_SIZE / 2.0f, HEIGHT - SPRITE_SIZE / 2.0f);
        std::uniform_real_distribution<float> shade(0.6f, 1.0f);
        for (int i = 0; i < SPRITE_COUNT; ++i)
            {
            const Engine::Vec2 center{std::round(x(random)), std::round(y(random))};
            const Engine::Color tint{shade(random), shade(random), shade(random), 0.9f};
            sprites.push_back({center, tinted ? tint : Engine::Color{1, 1, 1, 1}});
        }
        for (int i = 0; i < WIDGET_COUNT; ++i)
            widgets.push_back({{static_cast<float>(130 + (i % 3) * 230), static_cast<float>(100 + (i / 3) * 110)}, {0.2f, 0.4f, 0.9f, 0.8f}});
    }
};

constexpr Engine::Vec2 WIDGET_SIZE{200, 60};

Uint8 Byte(float value) { return static_cast<Uint8>(std::lround(value * 255)); }

/// The runtime with the scene of the benchmark, drawing through an SDL
/// software renderer offscreen or into a recording device (the runtime's own
/// work without pixels).
class BenchScene {
public:
    BenchScene(bool recording, bool tinted) : m_Layout(tinted)
    {
        Engine::Log::SetConsoleEnabled(false);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        m_Options.clock = &m_Clock;
        m_Runtime = std::make_unique<Engine::Runtime>(m_Options);
        Engine::Runtime& runtime = *m_Runtime;
        if (recording) {
            runtime.SetRenderDevice(std::make_unique<Engine::RecordingRenderDevice>(WIDTH, HEIGHT));
            runtime.Service<Engine::Compositor>();
        } else {
            Engine::BackendOptions backendOptions;
            backendOptions.headless = true;
            backendOptions.audio = false;
            m_Backend = Engine::SdlBackend::Create(backendOptions);
            if (!m_Backend)
                return;
            m_Backend->Attach(runtime);
        }
        Engine::RenderDevice& device = *runtime.GetRenderDevice();

        Engine::Object& cameraObject = runtime.CreateObject("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.m_OrthographicSize = HEIGHT / PIXELS_PER_UNIT / 2;
        camera.m_ClearFlags = Engine::Camera::ClearFlags::SolidColor;

        m_Background = &runtime.CreateObject("background").AddComponent<Engine::SpriteRenderer>();
        m_Background->SetSprite(Engine::Sprite::WholeTexture(device.CreateTexture(WIDTH, HEIGHT, BackgroundPixels(), "background"), "background", PIXELS_PER_UNIT));
        m_Background->SetSortingOrder(-1);
        m_Background->GetMaterial().SetFloat(Engine::Material::DISSOLVE_PROPERTY, 1);

        auto piece = Engine::Sprite::WholeTexture(device.CreateTexture(SPRITE_SIZE, SPRITE_SIZE, SpritePixels(), "piece"), "piece", PIXELS_PER_UNIT);
        for (const Layout::Placed& placed : m_Layout.sprites) {
            Engine::Object& object = runtime.CreateObject("piece");
            object.GetTransform().SetPosition({(placed.center.x - WIDTH / 2.0f) / PIXELS_PER_UNIT, (placed.center.y - HEIGHT / 2.0f) / PIXELS_PER_UNIT, 0});
            auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
            renderer.SetSprite(piece);
            renderer.SetColor(placed.color);
            if (!m_Piece)
                m_Piece = &renderer;
        }

        auto& canvas = runtime.CreateObject("Canvas").AddComponent<Engine::Canvas>();
        canvas.m_Scaler.mode = Engine::CanvasScaler::Mode::ConstantPixelSize;
        m_Canvas = &canvas;
        m_Camera = &camera;
        for (const Layout::Placed& widget : m_Layout.widgets) {
            Engine::Object& object = runtime.CreateObject("Widget", &canvas.GetObject());
            object.SetLayer(Engine::Layers::UI);
            Engine::RectTransform& rect = Engine::RectTransform::Of(object);
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({0, 0});
            rect.SetAnchoredPosition(widget.center);
            rect.SetSizeDelta(WIDGET_SIZE);
            object.AddComponent<Engine::Image>().SetColor(widget.color);
        }
    }

    bool Ready() const { return m_Runtime->GetRenderDevice() != nullptr; }
    void Step()
    {
        m_Clock.Advance(1.0 / 60);
        m_Runtime->Step();
    }
    Engine::SpriteRenderer& Background() { return *m_Background; }
    /// The first of the sprites over the background.
    Engine::SpriteRenderer& Piece() { return *m_Piece; }
    Engine::Runtime& Runtime() { return *m_Runtime; }

    /// Puts some sprites into the interface order and the canvas into the
    /// camera's world order, between the background and the sprites.
    void MixWorldAndInterface()
    {
        m_Canvas->SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
        m_Canvas->SetWorldCamera(m_Camera);
        m_Canvas->SetWorldSortingOrder(0);
        int put = 0;
        for (Engine::SpriteRenderer* renderer : m_Runtime->FindObjectsOfType<Engine::SpriteRenderer>())
            if (renderer != m_Background && put++ < INTERFACE_SPRITE_COUNT)
                renderer->SetInterfaceOrder(0);
    }

private:
    Layout m_Layout;
    Engine::ManualClock m_Clock;
    Engine::RuntimeOptions m_Options;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    std::unique_ptr<Engine::SdlBackend> m_Backend;
    Engine::SpriteRenderer* m_Background = nullptr;
    Engine::SpriteRenderer* m_Piece = nullptr;
    Engine::Canvas* m_Canvas = nullptr;
    Engine::Camera* m_Camera = nullptr;
};

void RuntimeFrame(benchmark::State& state)
{
    BenchScene scene(false, state.range(0) != 0);
    if (!scene.Ready()) {
        state.SkipWithError("no SDL backend");
        return;
    }
    const bool dissolving = state.range(1) != 0;
    Engine::Compositor& compositor = scene.Runtime().Service<Engine::Compositor>();
    int frame = 0;
    for (auto _ : state) {
        if (dissolving)
            scene.Background().GetMaterial().SetFloat(Engine::Material::DISSOLVE_PROPERTY, 0.2f + 0.6f * static_cast<float>(frame++ % 100) / 100);
        compositor.Invalidate();
        scene.Step();
    }
}

/// What changes between frames in RuntimeFrameChanging.
enum class Change { Nothing = 0, OneSpriteDragged = 1, AllDrawnWhole = 2 };

/// The runtime's frame on the software renderer when little or nothing
/// changed: the compositor draws only the regions a dragged sprite left and
/// reached (a 96-pixel sprite moved 6 pixels a frame in a circle), or
/// nothing at all; the third variant draws the same dragging frames whole.
void RuntimeFrameChanging(benchmark::State& state)
{
    BenchScene scene(false, false);
    if (!scene.Ready()) {
        state.SkipWithError("no SDL backend");
        return;
    }
    const auto change = static_cast<Change>(state.range(0));
    Engine::Compositor& compositor = scene.Runtime().Service<Engine::Compositor>();
    Engine::Transform& dragged = scene.Piece().GetTransform();
    const Engine::Vec3 start = dragged.Position();
    scene.Step();
    const Engine::Compositor::FrameCounts before = compositor.Counts();
    int frame = 0;
    for (auto _ : state) {
        if (change != Change::Nothing) {
            const float angle = 0.06f * static_cast<float>(frame++);
            dragged.SetPosition(start + Engine::Vec3{std::cos(angle), std::sin(angle), 0} * (100.0f / PIXELS_PER_UNIT));
        }
        if (change == Change::AllDrawnWhole)
            compositor.Invalidate();
        scene.Step();
    }
    const Engine::Compositor::FrameCounts after = compositor.Counts();
    const auto share = [&](std::int64_t count) { return static_cast<double>(count) / static_cast<double>(state.iterations()); };
    state.counters["partial"] = share(after.partial - before.partial);
    state.counters["unchanged"] = share(after.unchanged - before.unchanged);
}

void RuntimeFrameRecorded(benchmark::State& state)
{
    BenchScene scene(true, false);
    for (auto _ : state)
        scene.Step();
}

/// The compositor's frame alone (collecting, ordering, drawing into the
/// recording device), with its heap allocations once the scene is steady.
void CompositorRenderRecorded(benchmark::State& state)
{
    BenchScene scene(true, false);
    if (state.range(0) != 0)
        scene.MixWorldAndInterface();
    scene.Step();
    Engine::Runtime& runtime = scene.Runtime();
    Engine::Compositor& compositor = runtime.Service<Engine::Compositor>();
    Engine::RenderDevice& device = *runtime.GetRenderDevice();
    compositor.Render(runtime, device);
    const long before = g_Allocations.load();
    for (auto _ : state)
        compositor.Render(runtime, device);
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(g_Allocations.load() - before) / static_cast<double>(state.iterations()));
}

/// A full-screen paper background on a canvas through the SDL software
/// renderer: a 32 x 32 tile of dots repeated (tiled), or one 720 x 1280
/// picture stretched over the screen, for comparison.
void PaperBackgroundFrame(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Engine::ManualClock clock;
    Engine::RuntimeOptions options;
    options.clock = &clock;
    Engine::Runtime runtime(options);
    Engine::BackendOptions backendOptions;
    backendOptions.headless = true;
    backendOptions.audio = false;
    std::unique_ptr<Engine::SdlBackend> backend = Engine::SdlBackend::Create(backendOptions);
    if (!backend) {
        state.SkipWithError("no SDL backend");
        return;
    }
    backend->Attach(runtime);
    Engine::RenderDevice& device = *runtime.GetRenderDevice();
    const bool tiled = state.range(0) != 0;
    std::vector<std::uint32_t> tile(32 * 32, 0xfff4dcffu);
    for (int y = 12; y < 20; ++y)
        for (int x = 12; x < 20; ++x)
            tile[static_cast<size_t>(y * 32 + x)] = 0xe8dcc0ffu;
    auto sprite = tiled ? Engine::Sprite::WholeTexture(device.CreateTexture(32, 32, tile, "dots"), "dots", 2)
                        : Engine::Sprite::WholeTexture(device.CreateTexture(WIDTH, HEIGHT, BackgroundPixels(), "paper"), "paper", 2);
    auto& canvas = runtime.CreateObject("Canvas").AddComponent<Engine::Canvas>();
    canvas.m_Scaler.mode = Engine::CanvasScaler::Mode::ConstantPixelSize;
    Engine::Object& paper = runtime.CreateObject("Paper", &canvas.GetObject());
    Engine::RectTransform& rect = Engine::RectTransform::Of(paper);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto& image = paper.AddComponent<Engine::Image>();
    image.SetSprite(sprite);
    image.m_Type = tiled ? Engine::Image::Type::Tiled : Engine::Image::Type::Simple;
    runtime.Step();
    Engine::Compositor& compositor = runtime.Service<Engine::Compositor>();
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        compositor.Invalidate();
        runtime.Step();
    }
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int width, int height, const std::vector<std::uint32_t>& rgba)
{
    std::vector<std::uint32_t> argb(rgba.size());
    for (size_t i = 0; i < rgba.size(); ++i)
        argb[i] = (rgba[i] >> 8) | (rgba[i] << 24);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void BareSdlFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* background = MakeTexture(renderer, WIDTH, HEIGHT, BackgroundPixels());
    SDL_Texture* piece = MakeTexture(renderer, SPRITE_SIZE, SPRITE_SIZE, SpritePixels());
    const Layout layout(state.range(0) != 0);
    const SDL_Rect backgroundSource{0, 0, WIDTH, HEIGHT};
    const SDL_FRect backgroundTarget{0, 0, WIDTH, HEIGHT};
    const SDL_Rect pieceSource{0, 0, SPRITE_SIZE, SPRITE_SIZE};
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer, nullptr);
        SDL_SetTextureColorMod(background, 255, 255, 255);
        SDL_SetTextureAlphaMod(background, 255);
        SDL_RenderCopyF(renderer, background, &backgroundSource, &backgroundTarget);
        for (const Layout::Placed& placed : layout.sprites) {
            const SDL_FRect target{placed.center.x - SPRITE_SIZE / 2.0f, HEIGHT - placed.center.y - SPRITE_SIZE / 2.0f, SPRITE_SIZE, SPRITE_SIZE};
            SDL_SetTextureColorMod(piece, Byte(placed.color.r), Byte(placed.color.g), Byte(placed.color.b));
            SDL_SetTextureAlphaMod(piece, Byte(placed.color.a));
            SDL_RenderCopyF(renderer, piece, &pieceSource, &target);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (const Layout::Placed& widget : layout.widgets) {
            const SDL_FRect target{widget.center.x - WIDGET_SIZE.x / 2, HEIGHT - widget.center.y - WIDGET_SIZE.y / 2, WIDGET_SIZE.x, WIDGET_SIZE.y};
            SDL_SetRenderDrawColor(renderer, Byte(widget.color.r), Byte(widget.color.g), Byte(widget.color.b), Byte(widget.color.a));
            SDL_RenderFillRectF(renderer, &target);
        }
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(piece);
    SDL_DestroyTexture(background);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace

BENCHMARK(RuntimeFrame)->ArgNames({"tinted", "dissolving"})->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BareSdlFrame)->ArgName("tinted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RuntimeFrameChanging)->ArgName("change")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(RuntimeFrameRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompositorRenderRecorded)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaperBackgroundFrame)->ArgName("tiled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
