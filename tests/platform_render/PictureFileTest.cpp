#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>

#include "RenderTestSupport.h"
#include "platform/backend/SdlRenderDevice.h"
#include "platform/engine/Log.h"

namespace {

using namespace Engine;
using RenderTesting::OffscreenWorld;

/// A 9:16 frame, as the offscreen picture always is.
constexpr int WIDTH = 36;
constexpr int HEIGHT = 64;

/// Writes a PNG of one colour (0x00RRGGBB).
void WritePicture(const std::filesystem::path& file, int width, int height, std::uint32_t rgb)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(surface, nullptr, rgb);
    IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
}

/// A picture file drawn over the whole offscreen frame by a sprite.
class PictureFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_World.Ready());
        Camera& camera = RenderTesting::AddCamera(m_World.Runtime(), 1);
        camera.m_ClearFlags = Camera::ClearFlags::SolidColor;
        camera.m_BackgroundColor = {0, 0, 0, 1};
        WritePicture(m_File, 8, 12, 0xff0000);
        m_Texture = m_World.Device().LoadTexture(m_File);
        ASSERT_NE(m_Texture, nullptr);
        // 64 pixels high, camera size 1: 32 pixels per unit; the sprite, 4 by 6 units, covers the frame.
        m_Renderer = &RenderTesting::AddSprite(m_World.Runtime(), Sprite::WholeTexture(m_Texture, "picture", 2));
    }
    /// The colour at the middle of the frame after one more frame.
    std::uint32_t Middle()
    {
        m_World.World().Step();
        return OffscreenWorld::PixelAt(m_World.Device().ReadPixels(), WIDTH, HEIGHT, WIDTH / 2, HEIGHT / 2);
    }

    OffscreenWorld m_World{WIDTH, HEIGHT};
    Testing::TempFolder m_Folder;
    std::filesystem::path m_File = m_Folder.Path() / "picture.png";
    std::shared_ptr<Texture> m_Texture;
    SpriteRenderer* m_Renderer = nullptr;
};

TEST_F(PictureFile, KnowsItsSizeAtOnceAndIsDecodedWhenFirstDrawn)
{
    EXPECT_EQ(m_Texture->Width(), 8);
    EXPECT_EQ(m_Texture->Height(), 12);
    // Changed before any draw: the picture is read only now.
    WritePicture(m_File, 8, 12, 0x0000ff);
    EXPECT_EQ(Middle(), 0x0000ffu);
    WritePicture(m_File, 8, 12, 0x00ff00);
    EXPECT_EQ(Middle(), 0x0000ffu) << "drawn since, the decoded picture stays";
}

TEST_F(PictureFile, LetsItsPixelsGoWhenUnseenForTwoSecondsAndReadsThemAgainWhenShown)
{
    EXPECT_EQ(Middle(), 0xff0000u);
    m_Renderer->GetObject().SetActive(false);
    m_World.World().StepFrames(60);
    WritePicture(m_File, 8, 12, 0x00ff00);
    m_Renderer->GetObject().SetActive(true);
    EXPECT_EQ(Middle(), 0xff0000u) << "a second unseen: still decoded";

    m_Renderer->GetObject().SetActive(false);
    m_World.World().StepFrames(160);
    m_Renderer->GetObject().SetActive(true);
    EXPECT_EQ(Middle(), 0x00ff00u) << "unseen long enough, it was let go and is read again";

    std::filesystem::remove(m_File);
    m_Renderer->GetObject().SetActive(false);
    m_World.World().StepFrames(160);
    m_Renderer->GetObject().SetActive(true);
    Log::Capture log;
    EXPECT_EQ(Middle(), 0u) << "a picture whose file went is drawn as nothing";
    EXPECT_EQ(log.Count(Log::Level::Error, "cannot read the image"), 1);
    m_World.World().StepFrames(3);
    EXPECT_EQ(log.Count(Log::Level::Error, "cannot read the image"), 1) << "said once";
}

TEST_F(PictureFile, StaysDecodedWhileInThePictureThoughNotDrawnAgain)
{
    struct Case {
        const char* name;
        /// Moves the marker, far below the picture, in the frames between.
        bool markerMoves;
    };
    const Case cases[] = {
        {"frames where nothing changes", false},
        {"partial frames that leave the picture as drawn", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WritePicture(m_File, 8, 12, 0xff0000);
        m_Texture = m_World.Device().LoadTexture(m_File);
        m_Renderer->SetSprite(Sprite::WholeTexture(m_Texture, "picture", 2));
        // The picture in the upper part of the frame: 0.8 by 1.2 units, 26 by 38 pixels.
        Transform& picture = m_Renderer->GetTransform();
        picture.SetPosition({0, 0.6f, 0});
        picture.SetLocalScale({0.2f, 0.2f, 1});
        SpriteRenderer& marker = RenderTesting::AddSprite(
            m_World.Runtime(), Sprite::WholeTexture(RenderTesting::SolidTexture(m_World.Device(), 2, 2, RenderTesting::Rgba(255, 255, 255)), "marker", 16));
        marker.GetTransform().SetPosition({0, -0.8f, 0});
        m_World.World().StepFrames(2);
        const Compositor::FrameCounts before = m_World.Runtime().Service<Compositor>().Counts();
        // The file changes: what is drawn from now on shows whether the picture was read again.
        WritePicture(m_File, 8, 12, 0x00ff00);
        for (int frame = 0; frame < 300; ++frame) {
            if (test.markerMoves)
                marker.GetTransform().SetPosition({frame % 2 == 0 ? -0.2f : 0.2f, -0.8f, 0});
            m_World.World().Step();
        }
        const Compositor::FrameCounts after = m_World.Runtime().Service<Compositor>().Counts();
        EXPECT_EQ(after.whole, before.whole) << "the picture was never drawn again";
        EXPECT_EQ(after.partial - before.partial, test.markerMoves ? 300 : 0);

        picture.SetPosition({0, 0.55f, 0});
        m_World.World().Step();
        EXPECT_EQ(OffscreenWorld::PixelAt(m_World.Device().ReadPixels(), WIDTH, HEIGHT, WIDTH / 2, HEIGHT * 3 / 4), 0xff0000u)
            << "still shown all along, it was kept decoded";
        marker.GetObject().Destroy();
        picture.SetPosition({0, 0, 0});
        picture.SetLocalScale({1, 1, 1});
        m_World.World().Step();
    }
}

TEST_F(PictureFile, DissolvesFromItsFileAndIsWholeAgainAfter)
{
    int shown = 0;
    int dark = 0;
    m_Renderer->GetMaterial().SetFloat(Material::DISSOLVE_PROPERTY, 0.5f);
    m_World.World().Step();
    const std::vector<std::uint32_t> pixels = m_World.Device().ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(WIDTH * HEIGHT));
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            (OffscreenWorld::PixelAt(pixels, WIDTH, HEIGHT, x, y) == 0xff0000u ? shown : dark) += 1;
    EXPECT_GT(shown, WIDTH * HEIGHT / 10) << "half dissolved: some of the picture shows";
    EXPECT_GT(dark, WIDTH * HEIGHT / 10) << "and some does not";
    m_Renderer->GetMaterial().SetFloat(Material::DISSOLVE_PROPERTY, 1);
    EXPECT_EQ(Middle(), 0xff0000u);
}

} // namespace
