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

/// Writes a PNG with alpha whose left half is one colour and right half
/// another (0xAARRGGBB each).
void WriteHalves(const std::filesystem::path& file, int width, int height, std::uint32_t left, std::uint32_t right)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    const SDL_Rect leftHalf{0, 0, width / 2, height};
    const SDL_Rect rightHalf{width / 2, 0, width - width / 2, height};
    SDL_FillRect(surface, &leftHalf, left);
    SDL_FillRect(surface, &rightHalf, right);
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
    /// The colour at a point of the frame (a fraction of its size from the lower left).
    std::uint32_t At(float x, float y) const
    {
        return OffscreenWorld::PixelAt(m_World.Device().ReadPixels(), WIDTH, HEIGHT, static_cast<int>(x * WIDTH), static_cast<int>(y * HEIGHT));
    }
    /// The colour at the middle of the frame after one more frame.
    std::uint32_t Middle()
    {
        m_World.World().Step();
        return OffscreenWorld::PixelAt(m_World.Device().ReadPixels(), WIDTH, HEIGHT, WIDTH / 2, HEIGHT / 2);
    }

    mutable OffscreenWorld m_World{WIDTH, HEIGHT};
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

TEST_F(PictureFile, ReadsTheColoursOfPicturesWithAndWithoutAlpha)
{
    // Red and blue apart, so that channels read in the wrong order show.
    struct Case {
        const char* name;
        bool alpha;
    };
    for (const Case& test : {Case{"RGB", false}, Case{"RGBA", true}}) {
        SCOPED_TRACE(test.name);
        if (test.alpha)
            WriteHalves(m_File, 8, 12, 0xffff8000u, 0xff0040ffu);
        else
            WritePicture(m_File, 8, 12, 0xff8000u);
        m_Renderer->SetSprite(Sprite::WholeTexture(m_World.Device().LoadTexture(m_File), "picture", 2));
        m_World.World().Step();
        EXPECT_EQ(At(0.25f, 0.5f), 0xff8000u);
        if (test.alpha)
            EXPECT_EQ(At(0.75f, 0.5f), 0x0040ffu);
    }
}

TEST_F(PictureFile, LetsItsDecodedPictureGoWhileOnlyItsScaledCopyIsShown)
{
    // Drawn at 32 by 48 pixels in two frames: the second draws it from a copy scaled once.
    Compositor& compositor = m_World.Runtime().Service<Compositor>();
    WriteHalves(m_File, 8, 12, 0xffff0000u, 0xff0000ffu);
    m_Texture = m_World.Device().LoadTexture(m_File);
    m_Renderer->SetSprite(Sprite::WholeTexture(m_Texture, "picture", 2));
    m_Renderer->GetTransform().SetLocalScale({0.25f, 0.25f, 1});
    m_World.World().Step();
    compositor.Invalidate();
    m_World.World().Step();
    ASSERT_GT(m_World.Device().TextureMemory().scaled, 0) << "drawn from a scaled copy";
    const std::int64_t decoded = m_World.Device().TextureMemory().pictures;

    m_World.World().StepFrames(160);
    EXPECT_EQ(m_World.Device().TextureMemory().pictures, decoded - 4 * 8 * 12) << "only its copy shown, the decoded picture went";
    // The file changes: whatever is drawn from now on shows whether it was decoded again.
    WriteHalves(m_File, 8, 12, 0xff00ff00u, 0xff00ff00u);
    compositor.Invalidate();
    m_World.World().Step();
    EXPECT_EQ(At(0.25f, 0.5f), 0xff0000u) << "drawn again whole from the copy, without decoding";
    EXPECT_EQ(At(0.75f, 0.5f), 0x0000ffu);

    const std::int64_t oneCopy = m_World.Device().TextureMemory().scaled;
    m_Renderer->GetTransform().SetLocalScale({0.3f, 0.3f, 1});
    m_World.World().Step();
    compositor.Invalidate();
    m_World.World().Step();
    EXPECT_EQ(At(0.25f, 0.5f), 0x00ff00u) << "at another size it is decoded again";
    const std::int64_t twoCopies = m_World.Device().TextureMemory().scaled;
    EXPECT_GT(twoCopies, oneCopy);
    m_World.World().StepFrames(160);
    EXPECT_EQ(m_World.Device().TextureMemory().scaled, twoCopies - oneCopy) << "the copy at the size no longer shown went";
    EXPECT_EQ(At(0.25f, 0.5f), 0x00ff00u);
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
