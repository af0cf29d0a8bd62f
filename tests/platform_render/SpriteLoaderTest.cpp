/*
 * Loads small images through SpriteLoader and checks how sprites and textures are shared, when
 * they are released, what the JSON file beside an image changes and what is logged on failure. The
 * fixture writes its images into a temporary folder that serves as the asset root. Loaded assets
 * stay cached until they are unloaded, so a test that changes a file on disk has to unload before
 * it loads again.
 */
#include <fstream>
#include <optional>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "RenderTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteLoader.h"

namespace {

using namespace Engine;

/// Writes a PNG of one colour.
void WritePng(const std::filesystem::path& file, int width, int height)
{
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
    ASSERT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0);
    SDL_FreeSurface(surface);
}

/// An asset root with "Lines/Line 3.png" (12 x 7) and a damaged "Lines/Broken.png".
class SpriteLoaderTest : public testing::Test {
protected:
    // Static because it runs while the fixture's members are still being initialised.
    static Testing::TestWorldOptions Options(const Testing::TempFolder& folder)
    {
        Testing::TestWorldOptions options;
        options.assetRoot = folder.Path();
        return options;
    }
    void SetUp() override
    {
        // The size 12 x 7 is relied on below: the expected rectangle, the width in units and the
        // border limits follow from it.
        WritePng(m_Assets.Path() / "Lines" / "Line 3.png", 12, 7);
        std::ofstream(m_Assets.Path() / "Lines" / "Broken.png") << "not an image";
    }

    // Declared before the world, which needs the folder's path during its construction.
    // Destruction in reverse order also keeps the folder until the world is gone.
    Testing::TempFolder m_Assets;
    RenderTesting::RecordingWorld m_World{Options(m_Assets)};
    SpriteLoader& Loader() { return SpriteLoader::Of(m_World.Runtime()); }
};

TEST_F(SpriteLoaderTest, LoadsOnceAndHandsOutTheSameTexture)
{
    std::shared_ptr<Sprite> first = Loader().LoadSprite("Lines/Line 3");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Line 3");
    EXPECT_EQ(first->rect, (Rect{0, 0, 12, 7}));
    EXPECT_EQ(first->texture->Name(), "Line 3");
    EXPECT_EQ(Loader().LoadSprite("Lines/Line 3"), first);
    EXPECT_EQ(Loader().LoadTexture("Lines/Line 3"), first->texture);
    // Another density needs a sprite of its own, as its size in units differs (12 / 50 = 0.24
    // across), but the texture is shared. Four loads have therefore made one texture.
    std::shared_ptr<Sprite> denser = Loader().LoadSprite("Lines/Line 3", 50);
    EXPECT_EQ(denser->texture, first->texture);
    EXPECT_FLOAT_EQ(denser->SizeInUnits().x, 12.0f / 50);
    EXPECT_EQ(m_World.Device().Textures().size(), 1u);
}

TEST_F(SpriteLoaderTest, WhatCannotBeLoadedIsNullWithOneLogLine)
{
    struct Case {
        const char* name;
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"missing file", "Lines/Line 99", "Lines/Line 99"},
        {"outside the asset root", "../Lines/Line 3", "../Lines/Line 3"},
        {"damaged file", "Lines/Broken", "Broken.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps earlier cases out of the line count.
        Log::Capture capture;
        EXPECT_EQ(Loader().LoadSprite(c.path), nullptr);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Count(Log::Level::Error, c.logged), 1);
    }
}

TEST_F(SpriteLoaderTest, UnusedAssetsAreReleasedAndHeldOnesKept)
{
    // A weak pointer watches the texture without keeping it in use. The shared pointer returned by
    // the loader ends with this statement, so the unload may drop the texture.
    std::weak_ptr<Texture> released = Loader().LoadTexture("Lines/Line 3");
    EXPECT_FALSE(released.expired()) << "the cache holds it";
    m_World.Runtime().GetResources().UnloadUnusedAssets();
    EXPECT_TRUE(released.expired());

    std::shared_ptr<Sprite> held = Loader().LoadSprite("Lines/Line 3");
    std::shared_ptr<Texture> heldTexture = Loader().LoadTexture("Lines/Line 3");
    // With the sprite gone, heldTexture is what keeps the texture in use through the unload.
    held.reset();
    m_World.Runtime().GetResources().UnloadUnusedAssets();
    EXPECT_EQ(Loader().LoadTexture("Lines/Line 3"), heldTexture) << "a texture still held stays cached";
    // The device counts the texture released above and the one loaded after it. A third would mean
    // that the held one had been loaded again.
    EXPECT_EQ(m_World.Device().Textures().size(), 2u);
}

TEST_F(SpriteLoaderTest, MetadataBesideTheImageGivesPixelsPerUnitAndBorder)
{
    struct Case {
        const char* name;
        std::optional<std::string> metadata;
        float pixelsPerUnit;
        SpriteBorder border;
        const char* logged;
    };
    // The border's first and third numbers share the width, the other two the height: 6 + 6 = 12
    // and 0 + 7 = 7 just fit, 6 + 7 = 13 does not. Bad metadata is dropped as a whole, so the case
    // with 0 pixels per unit loses its valid border too.
    const Case cases[] = {
        {"no metadata", std::nullopt, 100, {}, nullptr},
        {"both members", R"({"pixelsPerUnit": 2, "border": [1, 2, 3, 4]})", 2, {1, 2, 3, 4}, nullptr},
        {"border alone, other members ignored", R"({"border": [6, 0, 6, 7], "note": "x"})", 100, {6, 0, 6, 7}, nullptr},
        {"not JSON", "{\"pixelsPerUnit\": ", 100, {}, "parse error"},
        {"not an object", "[2]", 100, {}, "not a JSON object"},
        {"pixels per unit of zero", R"({"pixelsPerUnit": 0, "border": [1, 1, 1, 1]})", 100, {}, "pixelsPerUnit"},
        {"pixels per unit as text", R"({"pixelsPerUnit": "2"})", 100, {}, "pixelsPerUnit"},
        {"three border numbers", R"({"border": [1, 2, 3]})", 100, {}, "four numbers"},
        {"negative border", R"({"border": [1, -2, 3, 0]})", 100, {}, "0 or more"},
        {"border wider than the image", R"({"border": [6, 0, 7, 0]})", 100, {}, "12 x 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path sidecar = m_Assets.Path() / "Lines" / "Line 3.json";
        std::filesystem::remove(sidecar);
        if (c.metadata)
            std::ofstream(sidecar) << *c.metadata;
        // Without this the sprite cached by the previous case would come back and the new metadata
        // would go unread. That case's own pointer is already out of scope, so nothing here holds
        // the sprite.
        m_World.Runtime().GetResources().UnloadUnusedAssets();
        Log::Capture capture;
        std::shared_ptr<Sprite> sprite = Loader().LoadSprite("Lines/Line 3");
        ASSERT_NE(sprite, nullptr) << "the image loads with or without its metadata";
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, c.pixelsPerUnit);
        EXPECT_EQ(sprite->border, c.border);
        EXPECT_EQ(capture.Lines().size(), c.logged ? 1u : 0u);
        if (c.logged)
            EXPECT_EQ(capture.Count(Log::Level::Error, c.logged), 1);
    }
}

TEST_F(SpriteLoaderTest, PixelsPerUnitAskedForWinOverTheMetadataAndKeepTheBorder)
{
    std::ofstream(m_Assets.Path() / "Lines" / "Line 3.json") << R"({"pixelsPerUnit": 2, "border": [1, 2, 3, 4]})";
    std::shared_ptr<Sprite> asked = Loader().LoadSprite("Lines/Line 3", 50);
    ASSERT_NE(asked, nullptr);
    EXPECT_FLOAT_EQ(asked->pixelsPerUnit, 50);
    EXPECT_EQ(asked->border, (SpriteBorder{1, 2, 3, 4}));
    std::shared_ptr<Sprite> own = Loader().LoadSprite("Lines/Line 3");
    EXPECT_FLOAT_EQ(own->pixelsPerUnit, 2);
    EXPECT_EQ(own->texture, asked->texture);
    // Asking for 2 finds the sprite that took 2 from its metadata: the resulting density decides
    // which sprite is shared, not where the number came from.
    EXPECT_EQ(Loader().LoadSprite("Lines/Line 3", 2), own);
}

TEST(SpriteLoaderWithoutDeviceTest, ReportsTheMissingDevice)
{
    // This world comes without a render device, and the error has to name that cause.
    Testing::TestWorld world;
    Log::Capture capture;
    EXPECT_EQ(SpriteLoader::Of(world.Runtime()).LoadSprite("Lines/Line 3"), nullptr);
    EXPECT_EQ(capture.Count(Log::Level::Error, "no render device"), 1);
}

} // namespace
