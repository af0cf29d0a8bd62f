/*
 * Checks tiled drawing at two levels: the block of repeated tiles that MakeTileBlock builds in
 * memory, and a tiled Image drawn offscreen and read back pixel by pixel. The block tests cover
 * how many tiles fit, refused input and the colour of blended edges. The drawing test then shows
 * that the pattern runs on without a seam past one block and stops exactly at the image's edges.
 */
#include "RenderTestSupport.h"
#include "platform/backend/TileBlock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace Engine;

// Written as 0xAARRGGBB, the layout of the block's pixels. The drawing test compares colours
// without the alpha byte.
constexpr std::uint32_t RED = 0xffff0000u;
constexpr std::uint32_t BLUE = 0xff0000ffu;

TEST(TileBlockTest, RepeatsTheRegionAsOftenAsFitsAndAtLeastOnce)
{
    // A 3 x 1 image; its two right pixels are the tile.
    const std::vector<std::uint32_t> image = {0xff00ff00u, RED, BLUE};
    struct Case {
        const char* name;
        int maxEdge;
        int columns;
        int rows;
    };
    // The tile is 2 x 1, so an edge of 10 holds 10 / 2 = 5 columns and 10 rows. An edge of 1 holds
    // no whole tile, yet one is made and the block is 2 wide, beyond the limit.
    const Case cases[] = {{"five across, ten down", 10, 5, 10}, {"a tile larger than the block", 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TileBlock block = MakeTileBlock(image, 3, 1, {1, 0, 2, 1}, 2, 1, c.maxEdge);
        EXPECT_EQ(block.columns, c.columns);
        EXPECT_EQ(block.rows, c.rows);
        ASSERT_EQ(block.argb.size(), static_cast<size_t>(block.width * block.height));
        EXPECT_EQ(block.width, 2 * c.columns);
        // The image's green pixel lies outside the region, so a wrong starting column shows up as
        // green or as swapped colours.
        for (int y = 0; y < block.height; ++y)
            for (int x = 0; x < block.width; ++x)
                ASSERT_EQ(block.argb[static_cast<size_t>(y * block.width + x)], x % 2 == 0 ? RED : BLUE) << x << ", " << y;
    }
    // The region asks for columns 2 and 3, but the image ends with column 2.
    EXPECT_TRUE(MakeTileBlock(image, 3, 1, {2, 0, 2, 1}, 2, 1, 10).argb.empty()) << "a region outside the image";
    EXPECT_TRUE(MakeTileBlock(image, 3, 1, {0, 0, 1, 1}, 0, 1, 10).argb.empty()) << "an empty tile";
}

TEST(TileBlockTest, ScaledTilesLeaveNoDarkFringeAtTransparentPixels)
{
    // An opaque red pixel beside a transparent black one, scaled to four pixels.
    const TileBlock block = MakeTileBlock({RED, 0x00000000u}, 2, 1, {0, 0, 2, 1}, 4, 1, 4);
    ASSERT_EQ(block.width, 4);
    ASSERT_GE(block.argb.size(), 4u);
    EXPECT_EQ(block.argb[0], RED);
    // Blended pixels may be partly transparent, but their colour has to stay pure red. Averaging
    // in the transparent pixel's black would give about 0x7f0000, a dark edge once drawn.
    for (std::uint32_t pixel : block.argb)
        if (pixel >> 24 != 0)
            EXPECT_EQ(pixel & 0xffffffu, 0xff0000u) << std::hex << pixel;
    EXPECT_EQ(block.argb[3] >> 24, 0u);
}

TEST(TiledDrawTest, TheDeviceRepeatsTheTileFromTheLowerLeftAndCutsTheLast)
{
    RenderTesting::OffscreenWorld world(720, 1280);
    ASSERT_TRUE(world.Ready());
    Runtime& runtime = world.Runtime();
    RenderDevice& device = world.Device();
    Camera& camera = RenderTesting::AddCamera(runtime);
    camera.m_ClearFlags = Camera::ClearFlags::SolidColor;
    camera.m_BackgroundColor = {0, 0, 0, 1};
    // A tile of 4 x 2 pixels, red on the left half and blue on the right.
    const std::uint32_t red = RenderTesting::Rgba(255, 0, 0);
    const std::uint32_t blue = RenderTesting::Rgba(0, 0, 255);
    auto tile = Sprite::WholeTexture(device.CreateTexture(4, 2, {red, red, blue, blue, red, red, blue, blue}, "tile"), "tile", 1);

    struct Case {
        const char* name;
        Rect rect;
    };
    // Wider than one block of tiles, with a cut tile at the right and top edges.
    const Case cases[] = {{"a few tiles", {10, 10, 10, 5}}, {"more than one block", {10, 10, 601, 300}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& canvasObject = runtime.CreateObject("Canvas");
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        canvas.m_Scaler.mode = CanvasScaler::Mode::ConstantPixelSize;
        Object& object = runtime.CreateObject("Dots", &canvasObject);
        RectTransform& rect = RectTransform::Of(object);
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({c.rect.x, c.rect.y});
        rect.SetSizeDelta({c.rect.width, c.rect.height});
        Image& image = object.AddComponent<Image>();
        image.SetSprite(tile);
        image.m_Type = Image::Type::Tiled;
        world.World().Step();

        const std::vector<std::uint32_t> pixels = world.Device().ReadPixels();
        const auto at = [&](int x, int y) { return RenderTesting::OffscreenWorld::PixelAt(pixels, 720, 1280, x, y); };
        const int left = static_cast<int>(c.rect.x);
        const int bottom = static_cast<int>(c.rect.y);
        const int width = static_cast<int>(c.rect.width);
        const int height = static_cast<int>(c.rect.height);
        // Both rows of the tile are alike, so the colour depends on x alone. It is counted from
        // the image's left edge, not the screen's: at screen column 10 the pattern starts with
        // red.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(at(left + x, bottom + y), x % 4 < 2 ? 0xff0000u : 0x0000ffu) << x << ", " << y;
        EXPECT_EQ(at(left + width, bottom), 0u) << "nothing past the right edge";
        EXPECT_EQ(at(left, bottom + height), 0u) << "nothing past the top edge";
        EXPECT_EQ(at(left - 1, bottom), 0u);
        // Takes this case's image out of the scene before the next case builds its own canvas.
        canvasObject.Destroy();
    }
}

} // namespace
