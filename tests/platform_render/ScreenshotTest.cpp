#include <SDL.h>
#include <SDL_image.h>

#include "RenderTestSupport.h"

namespace {

using namespace Engine;

constexpr int WIDTH = 180;
constexpr int HEIGHT = 320;

/// A saved PNG read back as 0x00RRGGBB pixels, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    static Picture Load(const std::filesystem::path& file)
    {
        Picture picture;
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded)
            return picture;
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        picture.width = surface->w;
        picture.height = surface->h;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                picture.pixels.push_back(reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x] & 0xffffffu);
        SDL_FreeSurface(surface);
        return picture;
    }
    /// The pixel at a screen point (origin lower left).
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

TEST(ScreenshotTest, OffscreenFrameSavedAsPngShowsTheScene)
{
    Testing::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "shots" / "scene.png";
    BackendOptions options;
    options.frames = 2;
    options.screenshotFile = file;
    RenderTesting::OffscreenWorld world(WIDTH, HEIGHT, options);
    ASSERT_TRUE(world.Ready());
    Runtime& runtime = world.Runtime();
    RenderDevice& device = world.Device();

    // 320 pixels high, camera size 5: 32 pixels per unit.
    Camera& camera = RenderTesting::AddCamera(runtime, 5);
    camera.m_ClearFlags = Camera::ClearFlags::SolidColor;
    camera.m_BackgroundColor = {0.2f, 0.2f, 0.2f, 1};
    // A red square of 1 unit at (-1.5, 3): pixels 26..58 across, 240..272 up.
    SpriteRenderer& red = RenderTesting::AddSprite(runtime, Sprite::WholeTexture(RenderTesting::SolidTexture(device, 32, 32, RenderTesting::Rgba(255, 0, 0)), "red", 32));
    red.GetTransform().SetPosition({-1.5f, 3, 0});
    // A green bar of 2.5 x 0.625 units in the middle, turned 30 degrees counter-clockwise.
    SpriteRenderer& green = RenderTesting::AddSprite(runtime, Sprite::WholeTexture(RenderTesting::SolidTexture(device, 80, 20, RenderTesting::Rgba(0, 255, 0)), "green", 32));
    green.GetTransform().SetLocalEulerAngles({0, 0, 30});
    // Half-transparent blue over the red square's right half.
    SpriteRenderer& glass = RenderTesting::AddSprite(runtime, Sprite::WholeTexture(RenderTesting::SolidTexture(device, 32, 32, RenderTesting::Rgba(255, 255, 255)), "white", 32));
    glass.GetTransform().SetPosition({-1, 3, 0});
    glass.SetColor({0, 0, 1, 0.5f});
    glass.SetSortingOrder(1);

    // The interface: a yellow bar along the bottom and a white label above it.
    std::shared_ptr<Texture> label = device.RenderText("Piecewise", {28, true});
    ASSERT_NE(label, nullptr);
    runtime.Service<Compositor>().AddCanvasPass([label](RenderDevice& canvas) {
        DrawQuad bar;
        bar.center = {90, 30};
        bar.size = {140, 30};
        bar.color = {1, 1, 0, 1};
        canvas.Draw(bar);
        DrawQuad text;
        text.texture = label.get();
        text.source = {0, 0, static_cast<float>(label->Width()), static_cast<float>(label->Height())};
        text.center = {90, 80};
        text.size = {static_cast<float>(label->Width()), static_cast<float>(label->Height())};
        canvas.Draw(text);
    });

    ASSERT_EQ(world.Backend().Run(runtime), 0);
    const Picture picture = Picture::Load(file);
    ASSERT_EQ(picture.width, WIDTH);
    ASSERT_EQ(picture.height, HEIGHT);

    struct Probe {
        const char* name;
        int x;
        int y;
        std::uint32_t expected;
    };
    const Probe probes[] = {
        {"background", 5, 5, 0x333333},
        {"background above the bar", 90, 120, 0x333333},
        {"red square", 34, 256, 0xff0000},
        {"blue glass over red", 50, 256, 0x800080},
        {"blue glass over the background", 66, 256, 0x1a1a99},
        {"green bar centre", 90, 160, 0x00ff00},
        {"green bar along its turned axis", 116, 175, 0x00ff00},
        {"off the bar where an unturned or clockwise bar would be", 116, 145, 0x333333},
        {"yellow bar", 90, 30, 0xffff00},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        const std::uint32_t pixel = picture.At(probe.x, probe.y);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xff), static_cast<int>((probe.expected >> shift) & 0xff), 2) << std::hex << pixel;
    }

    // The label: white strokes with the background between them.
    int white = 0;
    int background = 0;
    for (int y = 80 - label->Height() / 2; y < 80 + label->Height() / 2; ++y)
        for (int x = 90 - label->Width() / 2; x < 90 + label->Width() / 2; ++x) {
            white += picture.At(x, y) == 0xffffff;
            background += picture.At(x, y) == 0x333333;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(background, white);
    EXPECT_GT(label->Width(), 100);
}

} // namespace
