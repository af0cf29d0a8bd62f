/*
 * Checks the dissolve effect at two levels. The mask tests call the plain functions directly: one
 * makes a noise level per pixel, one turns a dissolve value into a table of alpha shares by noise
 * level, and one applies both to pixels. The offscreen tests then draw a real sprite at a given
 * dissolve value and read the picture back, to show that the same rules survive the whole path
 * from material to screen.
 */
#include <algorithm>
#include <cstdlib>

#include "RenderTestSupport.h"
#include "platform/backend/DissolveMask.h"

namespace {

using namespace Engine;
using RenderTesting::OffscreenWorld;

TEST(DissolveMaskTest, ThresholdsAreFixedEvenAndSmooth)
{
    const int width = 96;
    const int height = 96;
    const std::vector<std::uint8_t> noise = MakeDissolveNoise(width, height);
    ASSERT_EQ(noise.size(), static_cast<size_t>(width * height));
    // A second call must give the same noise, or the pattern would change between frames.
    EXPECT_EQ(noise, MakeDissolveNoise(width, height));

    // Evenly spread: each quarter of the levels holds about a quarter of the pixels.
    int quarters[4] = {};
    // Dividing a level from 0 to 255 by 64 gives a quarter from 0 to 3. Of 9216 pixels each should
    // hold 2304, give or take 184.
    for (std::uint8_t level : noise)
        ++quarters[level / 64];
    for (int count : quarters)
        EXPECT_NEAR(count, width * height / 4, width * height / 50);

    // Blobs, not static: neighbours are far closer than independent values (about 85 apart).
    long difference = 0;
    // Starts at x 1 because each pixel is compared with its left neighbour, which makes 95 pairs a
    // row.
    for (int y = 0; y < height; ++y)
        for (int x = 1; x < width; ++x)
            difference += std::abs(noise[static_cast<size_t>(y * width + x)] - noise[static_cast<size_t>(y * width + x - 1)]);
    EXPECT_LT(difference / (height * (width - 1)), 30);
}

TEST(DissolveMaskTest, CoverageRisesFromNothingToEverything)
{
    const std::array<std::uint8_t, 256> none = DissolveCoverage(0);
    const std::array<std::uint8_t, 256> all = DissolveCoverage(1);
    for (int level = 0; level < 256; ++level) {
        EXPECT_EQ(none[static_cast<size_t>(level)], 0) << level;
        EXPECT_EQ(all[static_cast<size_t>(level)], 255) << level;
    }
    std::array<std::uint8_t, 256> previous = none;
    // No level may lose coverage as the value rises. Rounding in the repeated float additions may
    // skip the step at 1, but that table is checked above.
    for (float dissolve = 0.05f; dissolve <= 1.0f; dissolve += 0.05f) {
        const std::array<std::uint8_t, 256> next = DissolveCoverage(dissolve);
        for (size_t level = 0; level < 256; ++level)
            ASSERT_GE(next[level], previous[level]) << "dissolve " << dissolve << " level " << level;
        previous = next;
    }
    // About half the levels show at one half.
    const std::array<std::uint8_t, 256> half = DissolveCoverage(0.5f);
    int shown = 0;
    for (std::uint8_t share : half)
        shown += share;
    // Dividing the sum by 255 counts partly shown levels by their share: a level at 51 adds 0.2.
    EXPECT_NEAR(shown / 255.0, 128, 8);
}

TEST(DissolveMaskTest, ScalesOnlyAlpha)
{
    const std::vector<std::uint32_t> pixels{0x80ff2010u, 0xffffffffu};
    const std::vector<std::uint8_t> noise{10, 200};
    // The table is indexed by noise level, not by pixel: level 10 keeps its pixel as it was, level
    // 200 takes the alpha to 0 and leaves the colour bits alone.
    std::array<std::uint8_t, 256> coverage{};
    coverage[10] = 255;
    coverage[200] = 0;
    std::vector<std::uint32_t> out(2);
    ApplyDissolve(pixels, noise, 2, 1, coverage, out.data(), 2);
    EXPECT_EQ(out[0], 0x80ff2010u);
    EXPECT_EQ(out[1], 0x00ffffffu);
}

/// A red 40 x 40 sprite in the middle of a 90 x 160 picture cleared blue.
class OffscreenDissolveTest : public testing::Test {
protected:
    static constexpr int WIDTH = 90;
    static constexpr int HEIGHT = 160;

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so m_Renderer is not used while
        // still null.
        ASSERT_TRUE(m_World.Ready());
        Runtime& runtime = m_World.Runtime();
        Camera& camera = RenderTesting::AddCamera(runtime, 5); // 16 pixels per unit
        camera.m_ClearFlags = Camera::ClearFlags::SolidColor;
        camera.m_BackgroundColor = {0, 0, 1, 1};
        auto texture = RenderTesting::SolidTexture(m_World.Device(), 40, 40, RenderTesting::Rgba(255, 0, 0));
        // The sprite and the camera both use 16 pixels per unit, so one texture pixel covers one
        // screen pixel.
        m_Renderer = &RenderTesting::AddSprite(runtime, Sprite::WholeTexture(texture, "red", 16));
    }

    /// Red levels of the sprite's 40 x 40 pixels after a frame at the dissolve value.
    std::vector<int> RedsAt(float dissolve)
    {
        m_Renderer->GetMaterial().SetFloat(Material::DISSOLVE_PROPERTY, dissolve);
        m_World.World().Step();
        const std::vector<std::uint32_t> pixels = m_World.Device().ReadPixels();
        std::vector<int> reds;
        // The sprite is centred, so it starts at (160 - 40) / 2 = 60 down and (90 - 40) / 2 = 25
        // across. The fixed scan order lets tests compare two results index by index.
        for (int y = 60; y < 100; ++y)
            for (int x = 25; x < 65; ++x) {
                // Red is taken by a shift without a mask, which relies on the top byte being zero.
                const std::uint32_t pixel = OffscreenWorld::PixelAt(pixels, WIDTH, HEIGHT, x, y);
                // Every pixel is red over blue in some share: the two add to 255.
                EXPECT_NEAR(static_cast<int>(pixel >> 16) + static_cast<int>(pixel & 0xff), 255, 2);
                reds.push_back(static_cast<int>(pixel >> 16));
            }
        return reds;
    }

    OffscreenWorld m_World{WIDTH, HEIGHT};
    // Points to the renderer added to m_World in SetUp; it is not owned here.
    SpriteRenderer* m_Renderer = nullptr;
};

TEST_F(OffscreenDissolveTest, ShowsNothingAtZeroEverythingAtOneAndAStableGrowingMixBetween)
{
    const std::vector<int> none = RedsAt(0);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](int red) { return red == 0; }));
    const std::vector<int> all = RedsAt(1);
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](int red) { return red == 255; }));

    const std::vector<int> half = RedsAt(0.5f);
    const auto mostlyRed = std::count_if(half.begin(), half.end(), [](int red) { return red >= 128; });
    // Of 1600 pixels, between 480 and 1120 must be mostly red; the wide band allows for the
    // unevenness of a small patch of noise.
    EXPECT_GT(mostlyRed, static_cast<long>(half.size() * 3 / 10));
    EXPECT_LT(mostlyRed, static_cast<long>(half.size() * 7 / 10));
    EXPECT_EQ(RedsAt(0.5f), half) << "the same value shows the same pattern";

    // Rising values only add to what is shown.
    const std::vector<int> less = RedsAt(0.3f);
    const std::vector<int> more = RedsAt(0.6f);
    EXPECT_LT(std::count(less.begin(), less.end(), 255), std::count(more.begin(), more.end(), 255));
    for (size_t i = 0; i < less.size(); ++i)
        ASSERT_GE(more[i], less[i]) << "pixel " << i;
    // Going back to 1 after lower values must restore the full sprite, so dissolving may not wear
    // away the texture.
    EXPECT_EQ(RedsAt(1), all);
}

} // namespace
