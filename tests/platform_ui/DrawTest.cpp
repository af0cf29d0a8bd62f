#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "UiTestSupport.h"

using namespace Engine;
using Testing::DrawnQuad;
using Testing::FakeRenderDevice;
using Testing::Journal;
using Testing::PressRecorder;
using Testing::UiFixture;

namespace {

class Drawing : public UiFixture {
protected:
    const std::vector<DrawnQuad>& DrawNow()
    {
        device.draws.clear();
        UiSystem::Of(runtime).Draw(device);
        return device.draws;
    }

    FakeRenderDevice& device = UseFakeDevice();
};

TEST_F(Drawing, TheCanvasPassDrawsEachFrameThroughTheCompositor)
{
    Canvas& canvas = MakeCanvas("Canvas");
    MakeImage(canvas.GetObject(), "Panel", {10, 20, 100, 50}, {0, 1, 0, 1});
    world.Step();
    ASSERT_EQ(device.draws.size(), 1u);
    const DrawQuad& quad = device.draws[0].quad;
    EXPECT_EQ(quad.texture, nullptr);
    EXPECT_EQ(quad.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(quad.center, (Vec2{60, 45}));
    EXPECT_EQ(quad.size, (Vec2{100, 50}));
    EXPECT_FALSE(device.draws[0].clip.has_value());
}

TEST_F(Drawing, CanvasesDrawBySortingOrderThenGraphicsInHierarchyOrder)
{
    Canvas& top = MakeCanvas("Top", 2);
    MakeImage(top.GetObject(), "TopImage", {0, 0, 10, 10}, {0.2f, 0, 0, 1});
    Canvas& bottom = MakeCanvas("Bottom", 1);
    Object& parent = MakeImage(bottom.GetObject(), "Parent", {0, 0, 10, 10}, {0.1f, 0, 0, 1}).GetObject();
    MakeImage(parent, "Child", {0, 0, 10, 10}, {0.15f, 0, 0, 1});
    MakeImage(bottom.GetObject(), "Sibling", {0, 0, 10, 10}, {0.17f, 0, 0, 1});
    MakeImage(MakeCanvas("Hidden", 9).GetObject(), "Unseen", {0, 0, 10, 10}, {0.9f, 0, 0, 1}).GetObject().Parent()->SetActive(false);
    Canvas& off = MakeCanvas("Off", 8);
    MakeImage(off.GetObject(), "Unseen", {0, 0, 10, 10}, {0.8f, 0, 0, 1});
    off.SetEnabled(false);
    MakeImage(bottom.GetObject(), "SwitchedOff", {0, 0, 10, 10}, {0.7f, 0, 0, 1}).SetEnabled(false);

    std::vector<float> order;
    for (const DrawnQuad& drawn : DrawNow())
        order.push_back(drawn.quad.color.r);
    EXPECT_EQ(order, (std::vector<float>{0.1f, 0.15f, 0.17f, 0.2f}));
}

TEST_F(Drawing, CanvasGroupAlphaMultipliesEveryGraphicBelow)
{
    struct Case {
        const char* name;
        float outer;
        float inner;
        bool innerEnabled;
        float drawnAlpha; // negative: not drawn at all
    };
    const Case cases[] = {
        {"no effect at 1", 1, 1, true, 0.5f},
        {"outer group", 0.5f, 1, true, 0.25f},
        {"nested groups multiply", 0.5f, 0.4f, true, 0.1f},
        {"a switched-off group counts for nothing", 0.5f, 0.4f, false, 0.25f},
        {"fully transparent: nothing drawn", 0, 1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas& canvas = MakeCanvas("Canvas");
        Object& outer = MakeRect(canvas.GetObject(), "Outer", {0, 0, 300, 300}).GetObject();
        outer.AddComponent<CanvasGroup>().SetAlpha(c.outer);
        Object& inner = MakeRect(outer, "Inner", {0, 0, 300, 300}).GetObject();
        CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
        innerGroup.SetAlpha(c.inner);
        innerGroup.SetEnabled(c.innerEnabled);
        Label& label = MakeRect(inner, "Label", {0, 0, 300, 50}).GetObject().AddComponent<Label>();
        label.SetText("Hi");
        label.SetColor({1, 1, 1, 0.5f});
        MakeImage(inner, "Image", {0, 100, 10, 10}, {1, 1, 1, 0.5f});

        const auto& draws = DrawNow();
        if (c.drawnAlpha < 0) {
            EXPECT_TRUE(draws.empty());
        } else {
            ASSERT_EQ(draws.size(), 2u);
            for (const DrawnQuad& drawn : draws)
                EXPECT_NEAR(drawn.quad.color.a, c.drawnAlpha, 1e-6f);
        }
        canvas.GetObject().Destroy();
        world.Step();
    }
}

TEST_F(Drawing, MasksClipTheirSubtreeAndNestedMasksIntersect)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Image& outer = MakeImage(canvas.GetObject(), "Outer", {100, 100, 300, 300}, {0.1f, 0, 0, 1});
    outer.GetObject().AddComponent<Mask>();
    Image& child = MakeImage(outer.GetObject(), "Child", {0, 0, 50, 50}, {0.2f, 0, 0, 1});
    Image& inner = MakeImage(outer.GetObject(), "Inner", {150, 150, 300, 300}, {0.3f, 0, 0, 1});
    inner.GetObject().AddComponent<Mask>().m_ShowMaskGraphic = false;
    MakeImage(inner.GetObject(), "Deep", {0, 0, 400, 400}, {0.4f, 0, 0, 1});
    MakeImage(canvas.GetObject(), "After", {0, 0, 10, 10}, {0.5f, 0, 0, 1});

    struct Expected {
        float red;
        std::optional<Rect> clip;
    };
    const Expected expected[] = {
        {0.1f, std::nullopt},
        {0.2f, Rect{100, 100, 300, 300}},
        {0.4f, Rect{250, 250, 150, 150}},
        {0.5f, std::nullopt},
    };
    const auto& draws = DrawNow();
    ASSERT_EQ(draws.size(), std::size(expected));
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(draws[i].quad.color.r, expected[i].red);
        EXPECT_EQ(draws[i].clip, expected[i].clip);
    }

    // The pointer cannot reach what a mask cuts away.
    Journal journal;
    child.GetObject().AddComponent<PressRecorder>(journal, "Child");
    MakeImage(inner.GetObject(), "Hidden", {-140, -140, 10, 10}).GetObject().AddComponent<PressRecorder>(journal, "Cut");
    world.Tap({115, 115});
    EXPECT_EQ(journal, (Journal{"Child.Down", "Child.Up", "Child.Click"}));
}

TEST_F(Drawing, ImagesShowTheirSpriteRegion)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Image& image = MakeImage(canvas.GetObject(), "Picture", {0, 0, 64, 32});
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = device.CreateTexture(128, 128, {}, "atlas");
    sprite->rect = {32, 16, 64, 32};
    image.SetSprite(sprite);
    const auto& draws = DrawNow();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].quad.texture, sprite->texture.get());
    EXPECT_EQ(draws[0].quad.source, sprite->rect);
}

/// A quad's rectangle on screen (lower-left corner and size) and its source.
struct Placed {
    Rect onScreen;
    Rect source;
    friend bool operator==(const Placed&, const Placed&) = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& placed)
{
    const auto rect = [&](const Rect& r) { out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")"; };
    rect(placed.onScreen);
    out << " from ";
    rect(placed.source);
    return out;
}

std::vector<Placed> PlacedOf(const std::vector<DrawnQuad>& draws)
{
    std::vector<Placed> placed;
    for (const DrawnQuad& drawn : draws)
        placed.push_back({{drawn.quad.center.x - drawn.quad.size.x / 2, drawn.quad.center.y - drawn.quad.size.y / 2, drawn.quad.size.x, drawn.quad.size.y},
                          drawn.quad.source});
    return placed;
}

class ImageModes : public Drawing {
protected:
    /// A sprite of the given pixel size at 2 pixels per canvas unit.
    std::shared_ptr<Sprite> SpriteOf(float width, float height, SpriteBorder border = {})
    {
        auto sprite = Sprite::WholeTexture(device.CreateTexture(static_cast<int>(width), static_cast<int>(height), {}, "art"), "art", 2);
        sprite->border = border;
        return sprite;
    }

    /// An image at (100, 100) of the given size showing the sprite in a mode.
    std::vector<Placed> Draw(std::shared_ptr<Sprite> sprite, Image::Type type, Vec2 size, bool preserveAspect = false)
    {
        if (m_Canvas)
            m_Canvas->GetObject().Destroy();
        world.Step();
        m_Canvas = &MakeCanvas("Canvas");
        Image& image = MakeImage(m_Canvas->GetObject(), "Image", {100, 100, size.x, size.y});
        image.SetSprite(std::move(sprite));
        image.m_Type = type;
        image.m_PreserveAspect = preserveAspect;
        return PlacedOf(DrawNow());
    }

    Canvas* m_Canvas = nullptr;
};

TEST_F(ImageModes, SimpleStretchesOrKeepsThePicturesAspect)
{
    struct Case {
        const char* name;
        Vec2 spriteSize;
        bool preserveAspect;
        Rect expected;
    };
    const Case cases[] = {
        {"stretched", {200, 100}, false, {100, 100, 100, 100}},
        {"wide picture keeps its aspect, centred", {200, 100}, true, {100, 125, 100, 50}},
        {"tall picture keeps its aspect, centred", {50, 100}, true, {125, 100, 50, 100}},
        {"same aspect fills", {20, 20}, true, {100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Placed> placed = Draw(SpriteOf(c.spriteSize.x, c.spriteSize.y), Image::Type::Simple, {100, 100}, c.preserveAspect);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].onScreen, c.expected);
        EXPECT_EQ(placed[0].source, (Rect{0, 0, c.spriteSize.x, c.spriteSize.y}));
    }
}

TEST_F(ImageModes, SlicedKeepsTheBorderAtItsOwnSizeAndStretchesTheMiddle)
{
    // 40 x 40 pixels at 2 per unit; borders of 8 pixels left and right (4 units), 4 below and above (2 units).
    const SpriteBorder border{8, 4, 8, 4};
    const std::vector<Placed> placed = Draw(SpriteOf(40, 40, border), Image::Type::Sliced, {100, 50});
    const std::vector<Placed> expected = {
        {{100, 100, 4, 2}, {0, 0, 8, 4}},    {{104, 100, 92, 2}, {8, 0, 24, 4}},    {{196, 100, 4, 2}, {32, 0, 8, 4}},
        {{100, 102, 4, 46}, {0, 4, 8, 32}},  {{104, 102, 92, 46}, {8, 4, 24, 32}},  {{196, 102, 4, 46}, {32, 4, 8, 32}},
        {{100, 148, 4, 2}, {0, 36, 8, 4}},   {{104, 148, 92, 2}, {8, 36, 24, 4}},   {{196, 148, 4, 2}, {32, 36, 8, 4}},
    };
    EXPECT_EQ(placed, expected);
}

TEST_F(ImageModes, SlicedBordersThatDoNotFitShrinkTogetherAndNoBorderStretches)
{
    // Borders of 4 + 4 units across a 6-unit image, 2 + 2 up a 3-unit one: each shrinks to 3 and 1.5.
    const std::vector<Placed> corners = Draw(SpriteOf(40, 40, {8, 4, 8, 4}), Image::Type::Sliced, {6, 3});
    const std::vector<Placed> expected = {
        {{100, 100, 3, 1.5f}, {0, 0, 8, 4}},
        {{103, 100, 3, 1.5f}, {32, 0, 8, 4}},
        {{100, 101.5f, 3, 1.5f}, {0, 36, 8, 4}},
        {{103, 101.5f, 3, 1.5f}, {32, 36, 8, 4}},
    };
    EXPECT_EQ(corners, expected);

    const std::vector<Placed> plain = Draw(SpriteOf(40, 40), Image::Type::Sliced, {100, 50});
    EXPECT_EQ(plain, (std::vector<Placed>{{{100, 100, 100, 50}, {0, 0, 40, 40}}}));
}

TEST_F(ImageModes, TiledRepeatsTheSpriteAtItsOwnSizeOnScreen)
{
    struct Case {
        const char* name;
        float scaleFactor;
        Vec2 tile;
    };
    const Case cases[] = {{"canvas units are pixels", 1, {8, 6}}, {"two pixels per canvas unit", 2, {16, 12}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_Canvas)
            m_Canvas->GetObject().Destroy();
        world.Step();
        m_Canvas = &MakeCanvas("Canvas");
        m_Canvas->m_Scaler.mode = CanvasScaler::Mode::ConstantPixelSize;
        m_Canvas->m_Scaler.scaleFactor = c.scaleFactor;
        Image& image = MakeImage(m_Canvas->GetObject(), "Dots", {0, 0, 100, 50});
        image.SetSprite(SpriteOf(16, 12));
        image.m_Type = Image::Type::Tiled;
        const std::vector<DrawnQuad>& draws = DrawNow();
        ASSERT_EQ(draws.size(), 1u) << "one quad: the device repeats the tile";
        EXPECT_EQ(draws[0].quad.tile, c.tile);
        EXPECT_EQ(draws[0].quad.size, (Vec2{100 * c.scaleFactor, 50 * c.scaleFactor}));
        EXPECT_EQ(draws[0].quad.source, (Rect{0, 0, 16, 12}));
    }
}

TEST_F(Drawing, SliderFillSpansTheValue)
{
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& bar = MakeRect(canvas.GetObject(), "Bar", {100, 100, 400, 20});
    Slider& slider = bar.GetObject().AddComponent<Slider>();
    Image& fill = MakeImage(bar.GetObject(), "Fill", {0, 0, 0, 0});
    RectTransform& fillRect = *fill.GetObject().GetComponent<RectTransform>();
    fillRect.SetSizeDelta({0, 0});
    slider.SetFillRect(&fillRect);

    const struct {
        float value;
        float width;
    } cases[] = {{0.25f, 100}, {1, 400}, {1.5f, 400}, {0, 0}, {0.5f, 200}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        slider.SetValue(c.value);
        EXPECT_FLOAT_EQ(fillRect.GetRect().width, c.width);
        const auto& draws = DrawNow();
        if (c.width == 0) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_FLOAT_EQ(draws[0].quad.center.x - draws[0].quad.size.x / 2, 100);
        EXPECT_FLOAT_EQ(draws[0].quad.size.x, c.width);
    }
}

TEST_F(Drawing, TheCanvasFollowsTheScreenThroughItsScaler)
{
    struct Case {
        const char* name;
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {"reference screen", 720, 1280, 0, 1},
        {"larger screen of the same shape", 1080, 1920, 0, 1.5f},
        {"narrow screen, matching width", 360, 1280, 0, 0.5f},
        {"narrow screen, matching height", 360, 1280, 1, 1},
        {"narrow screen, half way", 360, 1280, 0.5f, 0.70710678f},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    Image& corner = MakeImage(canvas.GetObject(), "Corner", {0, 0, 100, 100});
    RectTransform& cornerRect = *corner.GetObject().GetComponent<RectTransform>();
    cornerRect.SetAnchorMin({1, 1});
    cornerRect.SetAnchorMax({1, 1});
    cornerRect.SetPivot({1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.Device().screenWidth = c.width;
        runtime.Device().screenHeight = c.height;
        canvas.m_Scaler.matchWidthOrHeight = c.match;
        const auto& draws = DrawNow();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        const Rect rect = RectTransform::Of(canvas.GetObject()).GetRect();
        EXPECT_NEAR(rect.width, static_cast<float>(c.width) / c.scale, 1e-2f);
        EXPECT_NEAR(rect.height, static_cast<float>(c.height) / c.scale, 1e-2f);
        // A widget pinned to the upper-right corner stays there on every screen.
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_NEAR(draws[0].quad.center.x + draws[0].quad.size.x / 2, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(draws[0].quad.center.y + draws[0].quad.size.y / 2, static_cast<float>(c.height), 1e-2f);
        EXPECT_NEAR(draws[0].quad.size.x, 100 * c.scale, 1e-3f);
    }
}

} // namespace
