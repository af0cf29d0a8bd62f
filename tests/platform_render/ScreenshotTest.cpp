/*
 * Renders one fixed scene offscreen, has the backend save it as a PNG, reads the file back and
 * compares chosen pixels with colours worked out by hand. The scene is built first, then stepped
 * once, scrolled and handed to the backend's run; the picture is loaded after that run has
 * returned. Frame size, camera size, texture sizes and probe points depend on each other, so
 * changing one means working out the others again.
 */
#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

#include "RenderTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace {

using namespace Engine;

constexpr int WIDTH = 180;
constexpr int HEIGHT = 320;

/// A saved PNG read back as 0x00RRGGBB pixels, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    // Row 0 is the top of the image, so At turns y round: in a picture 320 high, y = 5 reads row
    // 314. The point has to lie inside the picture.
    std::vector<std::uint32_t> pixels;

    // An image that cannot be read gives a 0 x 0 picture, which the caller's size checks turn into
    // a failure before a pixel is asked for.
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
        // The pitch is a row's length in bytes and may exceed width * 4, so the row start is found
        // on a byte pointer before the cast. The mask clears the unused top byte.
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
    // Centred at pixel 58, the square covers columns 42..74: up to 58 it lies over red, beyond
    // that over the background. The probes at 34, 50 and 66 see red alone, glass over red and
    // glass over the background.
    glass.GetTransform().SetPosition({-1, 3, 0});
    glass.SetColor({0, 0, 1, 0.5f});
    glass.SetSortingOrder(1);

    // The interface, on a canvas whose units are screen pixels: a yellow bar
    // along the bottom, a white label above it, and a scroll view masked to
    // 100 x 40 whose three 100-wide panels (orange, magenta, cyan) are
    // scrolled halfway, so only magenta shows.
    Canvas& canvas = runtime.CreateObject("Canvas").AddComponent<Canvas>();
    canvas.m_Scaler.mode = CanvasScaler::Mode::ConstantPixelSize;
    // Anchors and pivot sit at the lower left corner, so the rectangle is an offset from the
    // parent's lower left and a plain size. The bar {20, 15, 140, 30} covers x 20..160 and y
    // 15..45.
    auto place = [&runtime](Object& parent, const char* name, Rect rect) -> RectTransform& {
        Object& object = runtime.CreateObject(name, &parent);
        object.SetLayer(Layers::UI);
        RectTransform& transform = RectTransform::Of(object);
        transform.SetAnchorMin({0, 0});
        transform.SetAnchorMax({0, 0});
        transform.SetPivot({0, 0});
        transform.SetAnchoredPosition({rect.x, rect.y});
        transform.SetSizeDelta({rect.width, rect.height});
        return transform;
    };
    place(canvas.GetObject(), "Bar", {20, 15, 140, 30}).GetObject().AddComponent<Image>().SetColor({1, 1, 0, 1});
    Label& label = place(canvas.GetObject(), "Title", {0, 60, 180, 40}).GetObject().AddComponent<Label>();
    label.SetText("Piecewise");
    label.SetFontSize(28);
    label.SetBold(true);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetWrap(false);
    RectTransform& viewport = place(canvas.GetObject(), "Scroll View", {40, 100, 100, 40});
    viewport.GetObject().AddComponent<Image>().SetColor({0, 0, 0.5f, 1});
    viewport.GetObject().AddComponent<Mask>();
    RectTransform& content = place(viewport.GetObject(), "Content", {0, 0, 300, 40});
    const Color panels[] = {{1, 0.5f, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};
    for (int i = 0; i < 3; ++i)
        place(content.GetObject(), "Panel", {100.0f * static_cast<float>(i), 0, 100, 40}).GetObject().AddComponent<Image>().SetColor(panels[i]);
    // The content is 200 pixels wider than the viewport, so position 0.5 shifts it 100 to the
    // left: orange goes to x -60..40, magenta to 40..140 and cyan to 140..240. The probes at x 30
    // and 150 lie on panels that would show without the mask.
    ScrollRect& scroll = viewport.GetObject().AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    scroll.m_Vertical = false;
    world.World().Step();
    scroll.SetHorizontalNormalizedPosition(0.5f);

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
    // At half opacity a channel is the mean of the glass and what lies behind it: over 0x33 (51),
    // blue becomes (255 + 51) / 2 = 153 = 0x99. The point (116, 175) is 26 right of and 15 above
    // the centre, the slope of 30 degrees; (116, 145) is its mirror image below.
    const Probe probes[] = {
        {"background", 5, 5, 0x333333},
        {"background", 170, 200, 0x333333},
        {"red square", 34, 256, 0xff0000},
        {"blue glass over red", 50, 256, 0x800080},
        {"blue glass over the background", 66, 256, 0x1a1a99},
        {"green bar centre", 90, 160, 0x00ff00},
        {"green bar along its turned axis", 116, 175, 0x00ff00},
        {"off the bar where an unturned or clockwise bar would be", 116, 145, 0x333333},
        {"yellow bar", 90, 30, 0xffff00},
        {"scroll view: the middle panel", 90, 120, 0xff00ff},
        {"scroll view: the left panel is masked away", 30, 120, 0x333333},
        {"scroll view: the right panel is masked away", 150, 120, 0x333333},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        const std::uint32_t pixel = picture.At(probe.x, probe.y);
        // Channels are compared one by one with room for rounding, such as 127.5 stored as 127 or
        // 128. Compared as whole pixels, a red value off by one would count as 65536.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xff), static_cast<int>((probe.expected >> shift) & 0xff), 2) << std::hex << pixel;
    }

    // The label: white strokes with the background between them, in the middle of its rectangle.
    int white = 0;
    int background = 0;
    // The bounds start crossed over, so a label without a white pixel gives right - left = -180
    // and fails the width check.
    int left = WIDTH;
    int right = 0;
    // These rows hold just the label and the background: the bar ends at 45 and the scroll view
    // starts at 100. Partly covered edge pixels count as neither colour.
    for (int y = 60; y < 100; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const std::uint32_t pixel = picture.At(x, y);
            white += pixel == 0xffffff;
            background += pixel == 0x333333;
            if (pixel == 0xffffff) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(background, white);
    EXPECT_GT(right - left, 100) << "the whole word is drawn";
    EXPECT_NEAR((left + right) / 2.0, 90, 4) << "centred";
}

} // namespace
