#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/backend/SdlContext.h"
#include "platform/engine/Material.h"
#include "platform/tween/SpriteTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace {

using namespace Engine;
using RenderTesting::Place;

constexpr int WIDTH = 360;
constexpr int HEIGHT = 640;

/// A texture whose every pixel differs from its neighbours, with an alpha
/// that fades towards the edges: a picture moved by a pixel, or sampled a
/// pixel off, shows at once.
std::shared_ptr<Texture> PatternTexture(RenderDevice& device, int width, int height, std::uint8_t tint)
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
            const auto alpha = static_cast<std::uint8_t>(std::min(255, 60 + edge * 24));
            pixels[static_cast<size_t>(y * width + x)] = RenderTesting::Rgba(static_cast<std::uint8_t>(x * 13 + tint),
                                                                             static_cast<std::uint8_t>(y * 7), static_cast<std::uint8_t>((x ^ y) * 5), alpha);
        }
    return device.CreateTexture(width, height, pixels, "pattern");
}

/// A pattern texture whose middle (all but a border of `edge` pixels) is of one
/// colour, as a sliced panel's is; `odd` puts one pixel of another colour in it.
std::shared_ptr<Texture> PanelTexture(RenderDevice& device, int size, int edge, std::uint32_t middle, bool odd = false)
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool inside = x >= edge && y >= edge && x < size - edge && y < size - edge;
            pixels[static_cast<size_t>(y * size + x)]
                = inside ? middle : RenderTesting::Rgba(static_cast<std::uint8_t>(x * 29), static_cast<std::uint8_t>(y * 17), 90, static_cast<std::uint8_t>(120 + x * 7));
        }
    if (odd)
        pixels[static_cast<size_t>((size / 2) * size + size / 2)] = RenderTesting::Rgba(20, 200, 240, 255);
    return device.CreateTexture(size, size, pixels, "panel");
}

/// A headless SDL device drawing offscreen with the software renderer.
std::unique_ptr<SdlRenderDevice> OffscreenDevice()
{
    RenderTesting::UseHeadlessDrivers();
    SdlContextOptions options;
    options.headless = true;
    options.width = WIDTH;
    options.height = HEIGHT;
    std::string error;
    std::shared_ptr<SdlContext> context = SdlContext::Open(options, error);
    EXPECT_NE(context, nullptr) << error;
    return context ? std::make_unique<SdlRenderDevice>(context) : nullptr;
}

/// Drawn offscreen by SDL's software renderer, which keeps its picture, so
/// frames where little changes are drawn in regions: a stretched background,
/// overlapping scaled, turned and tinted sprites, and an interface with a
/// sliced panel, a tiled strip, text and a masked scroll view.
class PartialRedrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_World.Ready());
        Runtime& runtime = m_World.Runtime();
        RenderDevice& device = *runtime.GetRenderDevice();
        ASSERT_EQ(device.Retains(), RetainedPicture::Regions);
        Camera& camera = RenderTesting::AddCamera(runtime);
        camera.m_ClearFlags = Camera::ClearFlags::SolidColor;
        camera.m_BackgroundColor = {0.2f, 0.3f, 0.4f, 1};

        const auto pattern = [&](int width, int height, std::uint8_t tint, float pixelsPerUnit) {
            return Sprite::WholeTexture(PatternTexture(device, width, height, tint), "pattern", pixelsPerUnit);
        };
        SpriteRenderer& background = RenderTesting::AddSprite(runtime, pattern(37, 53, 0, 10), "background");
        background.GetTransform().SetLocalScale({1.3f, 1.7f, 1});
        for (int i = 0; i < 5; ++i) {
            SpriteRenderer& piece = RenderTesting::AddSprite(runtime, pattern(29 + 7 * i, 31 + 5 * i, static_cast<std::uint8_t>(40 * i), 23), "piece");
            piece.GetTransform().SetPosition({-2.0f + 1.1f * static_cast<float>(i), 1.5f - 0.7f * static_cast<float>(i), 0});
            piece.GetTransform().SetLocalScale({1.0f + 0.15f * static_cast<float>(i), 1.1f, 1});
            piece.SetColor({1, 1 - 0.1f * static_cast<float>(i), 1, 1 - 0.08f * static_cast<float>(i)});
            piece.SetSortingOrder(i % 3);
            m_Pieces.push_back(&piece);
        }
        m_Pieces[3]->GetTransform().SetLocalEulerAngles({0, 0, 17});

        Canvas& canvas = runtime.CreateObject("Canvas").AddComponent<Canvas>();
        // A panel whose stretched middle is of one colour, half see-through, over most of the picture.
        Image& panel = Place(runtime, canvas.GetObject(), "Panel", {15, 120, 320, 410}).GetObject().AddComponent<Image>();
        panel.SetSprite(Sprite::WholeTexture(PanelTexture(device, 24, 6, RenderTesting::Rgba(240, 220, 160, 110)), "panel", 2));
        panel.m_Type = Image::Type::Sliced;
        panel.GetSprite()->border = {6, 6, 6, 6};
        panel.SetColor({1, 0.9f, 1, 0.8f});
        Image& strip = Place(runtime, canvas.GetObject(), "Strip", {0, 0, WIDTH, 90}).GetObject().AddComponent<Image>();
        strip.SetSprite(pattern(16, 16, 90, 2));
        strip.m_Type = Image::Type::Tiled;
        Label& label = Place(runtime, canvas.GetObject(), "Label", {20, 560, 300, 60}).GetObject().AddComponent<Label>();
        label.SetText("Partial frames");
        label.SetColor({0.1f, 0.1f, 0.1f, 1});
        RectTransform& view = Place(runtime, canvas.GetObject(), "View", {200, 100, 140, 200});
        view.GetObject().AddComponent<Image>().SetColor({1, 1, 1, 0.3f});
        view.GetObject().AddComponent<Mask>();
        m_Scroll = &view.GetObject().AddComponent<ScrollRect>();
        m_Scroll->m_Horizontal = false;
        RectTransform& content = Place(runtime, view.GetObject(), "Content", {0, 0, 140, 500});
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 1});
        for (int i = 0; i < 5; ++i) {
            Image& entry = Place(runtime, content.GetObject(), "Entry", {7, 9 + 97.0f * static_cast<float>(i), 126, 83}).GetObject().AddComponent<Image>();
            entry.SetSprite(pattern(21, 19, static_cast<std::uint8_t>(30 * i), 3));
            // Sliced with borders: nine parts at uneven sizes.
            entry.m_Type = Image::Type::Sliced;
            entry.GetSprite()->border = {5, 4, 6, 3};
        }
        m_Scroll->SetContent(&content);
        m_World.World().StepFrames(2);
    }

    /// The picture as the last frames left it, then as a whole frame of the
    /// same moment draws it (no game code runs between the two); the number
    /// of pixels that differ.
    int PixelsUnlikeAWholeFrame()
    {
        const std::vector<std::uint32_t> kept = m_World.Device().ReadPixels();
        Compositor& compositor = m_World.Runtime().Service<Compositor>();
        const std::int64_t wholeFrames = compositor.Counts().whole;
        compositor.Invalidate();
        compositor.Render(m_World.Runtime(), *m_World.Runtime().GetRenderDevice());
        EXPECT_EQ(compositor.Counts().whole, wholeFrames + 1);
        const std::vector<std::uint32_t> whole = m_World.Device().ReadPixels();
        EXPECT_EQ(kept.size(), whole.size());
        int differing = 0;
        for (size_t i = 0; i < std::min(kept.size(), whole.size()); ++i)
            differing += kept[i] != whole[i];
        return differing;
    }

public:
    RenderTesting::OffscreenWorld m_World{WIDTH, HEIGHT};
    std::vector<SpriteRenderer*> m_Pieces;
    ScrollRect* m_Scroll = nullptr;
};

TEST_F(PartialRedrawTest, FramesDrawnInRegionsLeaveThePictureAWholeFrameDraws)
{
    const Compositor::FrameCounts before = m_World.Runtime().Service<Compositor>().Counts();
    // A piece dragged in small uneven steps over the others, one turning, one
    // fading, the list scrolling: each frame a few regions.
    SpriteRenderer& dragged = *m_Pieces[1];
    const Vec3 start = dragged.GetTransform().Position();
    Tween::Rotate(m_Pieces[3]->GetTransform(), {0, 0, 80}, 0.5f);
    Tween::Fade(*m_Pieces[4], 0.2f, 0.5f);
    Tween::ScrollVertical(*m_Scroll, 0.3f, 0.5f);
    for (int frame = 0; frame < 40; ++frame) {
        const float t = static_cast<float>(frame) * 0.137f;
        dragged.GetTransform().SetPosition(start + Vec3{1.6f * std::sin(t), 1.1f * std::sin(1.7f * t), 0});
        m_World.World().Step();
        if (frame % 10 == 9)
            EXPECT_EQ(PixelsUnlikeAWholeFrame(), 0) << "after frame " << frame;
    }
    const Compositor::FrameCounts after = m_World.Runtime().Service<Compositor>().Counts();
    EXPECT_GE(after.partial - before.partial, 30) << "the frames were drawn in regions";
}

TEST_F(PartialRedrawTest, WhatGoesAwayLeavesNoTrace)
{
    struct Case {
        const char* name;
        std::function<void(PartialRedrawTest&)> change;
    };
    const Case cases[] = {
        {"a piece hidden", [](PartialRedrawTest& t) { t.m_Pieces[2]->GetObject().SetActive(false); }},
        {"a piece destroyed", [](PartialRedrawTest& t) { t.m_Pieces[0]->GetObject().Destroy(); }},
        {"a piece moved off the picture", [](PartialRedrawTest& t) { t.m_Pieces[4]->GetTransform().SetPosition({40, 0, 0}); }},
        {"a piece sent below the others", [](PartialRedrawTest& t) { t.m_Pieces[2]->SetSortingOrder(-1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        m_World.World().Step();
        EXPECT_EQ(PixelsUnlikeAWholeFrame(), 0);
    }
}

TEST(ScaledQuadTest, ACutQuadDrawsInsideTheClipWhatItDrawsUncut)
{
    // Two pictures: one draws every quad whole, the other draws each of them
    // for the first time under a clip that cuts it.
    std::unique_ptr<SdlRenderDevice> devices[2] = {OffscreenDevice(), OffscreenDevice()};
    ASSERT_TRUE(devices[0] && devices[1]);
    struct Case {
        const char* name;
        Vec2 center;
        Vec2 size;
        Color color;
        float dissolve;
    };
    const Case cases[] = {
        {"grown", {101.3f, 207.6f}, {143, 131}, {1, 1, 1, 1}, 1},
        {"shrunk and tinted", {230.5f, 300.2f}, {23, 61}, {1, 0.6f, 0.8f, 0.7f}, 1},
        {"dissolving", {180, 420.4f}, {97.5f, 88}, {1, 1, 1, 1}, 0.6f},
    };
    const Rect clip{120, 150, 100, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> pictures[2];
        for (int i = 0; i < 2; ++i) {
            RenderDevice& device = *devices[i];
            const std::shared_ptr<Texture> texture = PatternTexture(device, 41, 37, 20);
            DrawQuad quad;
            quad.texture = texture.get();
            quad.source = {2, 3, 36, 31};
            quad.center = c.center;
            quad.size = c.size;
            quad.color = c.color;
            quad.dissolve = c.dissolve;
            device.BeginFrame();
            device.SetClip(i == 0 ? std::nullopt : std::optional<Rect>(clip));
            device.Draw(quad);
            device.SetClip(std::nullopt);
            device.EndFrame();
            pictures[i] = devices[i]->ReadPixels();
        }
        int differing = 0;
        for (int y = static_cast<int>(clip.y); y < static_cast<int>(clip.YMax()); ++y)
            for (int x = static_cast<int>(clip.x); x < static_cast<int>(clip.XMax()); ++x)
                differing += RenderTesting::OffscreenWorld::PixelAt(pictures[0], WIDTH, HEIGHT, x, y)
                    != RenderTesting::OffscreenWorld::PixelAt(pictures[1], WIDTH, HEIGHT, x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST(ScaledQuadTest, ARegionOfOneColourStretchesToThatColourUnderAnyClip)
{
    struct Case {
        const char* name;
        bool oddPixel;
    };
    const Case cases[] = {
        {"one colour", false},
        {"one pixel unlike the rest", true},
    };
    // The middle of a panel stretched and tinted over a background, whole on
    // one picture and under a clip that cuts it on the other, and beside it at
    // its own size, which SDL draws as it is.
    const std::uint32_t middle = RenderTesting::Rgba(200, 90, 30, 180);
    const Color tint{1, 0.7f, 1, 0.9f};
    const Rect clip{60, 250, 90, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> pictures[2];
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<SdlRenderDevice> device = OffscreenDevice();
            ASSERT_NE(device, nullptr);
            const std::shared_ptr<Texture> texture = PanelTexture(*device, 16, 4, middle, c.oddPixel);
            DrawQuad quad;
            quad.texture = texture.get();
            quad.source = {4, 4, 8, 8};
            quad.center = {120.4f, 300.3f};
            quad.size = {151, 173};
            quad.color = tint;
            DrawQuad unscaled = quad;
            unscaled.center = {300, 100};
            unscaled.size = {8, 8};
            device->BeginFrame();
            device->Clear({0.1f, 0.4f, 0.3f, 1});
            device->Draw(unscaled);
            device->SetClip(i == 0 ? std::nullopt : std::optional<Rect>(clip));
            device->Draw(quad);
            device->SetClip(std::nullopt);
            device->EndFrame();
            pictures[i] = device->ReadPixels();
            if (i == 1)
                EXPECT_EQ(device->TextureMemory().scaled > 0, c.oddPixel) << "only a region of more than one colour needs a scaled copy when cut";
        }
        const auto at = [&](int picture, int x, int y) { return RenderTesting::OffscreenWorld::PixelAt(pictures[picture], WIDTH, HEIGHT, x, y); };
        int differing = 0;
        int unlikeTheFirst = 0;
        for (int y = static_cast<int>(clip.y); y < static_cast<int>(clip.YMax()); ++y)
            for (int x = static_cast<int>(clip.x); x < static_cast<int>(clip.XMax()); ++x) {
                differing += at(0, x, y) != at(1, x, y);
                unlikeTheFirst += at(0, x, y) != at(0, static_cast<int>(clip.x), static_cast<int>(clip.y));
            }
        EXPECT_EQ(differing, 0) << "cut, it draws what it draws whole";
        if (c.oddPixel) {
            EXPECT_GT(unlikeTheFirst, 0) << "the odd pixel is stretched with the rest";
            continue;
        }
        EXPECT_EQ(unlikeTheFirst, 0) << "nothing of the edge around the region bleeds in";
        // Up to the last step of rounding, the colour the texture itself draws in.
        const std::uint32_t stretched = at(0, 100, 300);
        const std::uint32_t own = at(0, 300, 100);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(static_cast<int>((stretched >> shift) & 0xffu), static_cast<int>((own >> shift) & 0xffu), 1) << "channel at bit " << shift;
    }
}

} // namespace
