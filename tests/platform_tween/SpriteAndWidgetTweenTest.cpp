#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Material.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/SpriteTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "support/TestWorld.h"

using namespace Engine;
using Testing::TestWorld;

namespace {

class SpriteAndWidgetTweenTest : public ::testing::Test {
protected:
    TestWorld m_World;
    Runtime& m_Runtime = m_World.Runtime();

    /// A 200 x 100 view over content of the given size hanging from its upper-left corner.
    ScrollRect& MakeScrollView(Vec2 contentSize)
    {
        Object& view = m_Runtime.CreateObject("View");
        RectTransform::Of(view).SetSizeDelta({200, 100});
        ScrollRect& scroll = view.AddComponent<ScrollRect>();
        RectTransform& content = RectTransform::Of(m_Runtime.CreateObject("Content", &view));
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 1});
        content.SetSizeDelta(contentSize);
        scroll.SetContent(&content);
        return scroll;
    }
};

TEST_F(SpriteAndWidgetTweenTest, EveryKindReachesItsEndThroughTheDefaultEase)
{
    SpriteRenderer& sprite = m_Runtime.CreateObject("Sprite").AddComponent<SpriteRenderer>();
    Image& image = m_Runtime.CreateObject("Image").AddComponent<Image>();
    Label& label = m_Runtime.CreateObject("Label").AddComponent<Label>();
    CanvasGroup& group = m_Runtime.CreateObject("Group").AddComponent<CanvasGroup>();
    RectTransform& rect = RectTransform::Of(m_Runtime.CreateObject("Rect"));
    ScrollRect& row = MakeScrollView({1000, 100});
    ScrollRect& column = MakeScrollView({200, 500});
    const auto colourOf = [](Color c) { return Vec3{c.r, c.g, c.a}; };

    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<TweenHandle()> start;
        std::function<Vec3()> read;
        Vec3 from;
        Vec3 to;
    };
    const Case cases[] = {
        {"sprite alpha", [&] { sprite.SetColor({0.2f, 0.4f, 0.6f, 1}); }, [&] { return Tween::Fade(sprite, 0, 1); },
         [&] { return colourOf(sprite.GetColor()); }, {0.2f, 0.4f, 1}, {0.2f, 0.4f, 0}},
        {"material float, never set", [] {}, [&] { return Tween::MaterialFloat(sprite, Material::DISSOLVE_PROPERTY, 1, 1); },
         [&] { return Vec3{sprite.GetMaterial().GetFloat(Material::DISSOLVE_PROPERTY), 0, 0}; }, {0, 0, 0}, {1, 0, 0}},
        {"image alpha", [&] { image.SetColor({1, 0.5f, 0, 0}); }, [&] { return Tween::Fade(image, 1, 1); },
         [&] { return colourOf(image.GetColor()); }, {1, 0.5f, 0}, {1, 0.5f, 1}},
        {"label alpha", [&] { label.SetColor({0, 0, 0, 0.2f}); }, [&] { return Tween::Fade(label, 1, 1); },
         [&] { return colourOf(label.GetColor()); }, {0, 0, 0.2f}, {0, 0, 1}},
        {"canvas group alpha", [&] { group.SetAlpha(1); }, [&] { return Tween::Fade(group, 0, 1); },
         [&] { return Vec3{group.GetAlpha(), 0, 0}; }, {1, 0, 0}, {0, 0, 0}},
        {"rectangle size", [&] { rect.SetSizeDelta({0, 0}); }, [&] { return Tween::Size(rect, {120, 80}, 1); },
         [&] { return Vec3{rect.GetSizeDelta()}; }, {0, 0, 0}, {120, 80, 0}},
        {"anchored position", [&] { rect.SetAnchoredPosition({10, -20}); },
         [&] { return Tween::AnchoredPosition(rect, {-30, 60}, 1); }, [&] { return Vec3{rect.GetAnchoredPosition()}; },
         {10, -20, 0}, {-30, 60, 0}},
        {"horizontal scroll", [&] { row.SetHorizontalNormalizedPosition(0); }, [&] { return Tween::ScrollHorizontal(row, 1, 1); },
         [&] { return Vec3{row.GetHorizontalNormalizedPosition(), 0, 0}; }, {0, 0, 0}, {1, 0, 0}},
        {"vertical scroll", [&] { column.SetVerticalNormalizedPosition(1); }, [&] { return Tween::ScrollVertical(column, 0, 1); },
         [&] { return Vec3{column.GetVerticalNormalizedPosition(), 0, 0}; }, {1, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        int completions = 0;
        c.start().OnComplete([&] { ++completions; });
        m_World.Step(0.25);
        const Vec3 middle = c.read();
        const Vec3 expected = Lerp(c.from, c.to, 0.4375f);
        EXPECT_NEAR(middle.x, expected.x, 1e-4f);
        EXPECT_NEAR(middle.y, expected.y, 1e-4f);
        EXPECT_NEAR(middle.z, expected.z, 1e-4f);
        m_World.StepFrames(3, 0.25);
        const Vec3 end = c.read();
        EXPECT_NEAR(end.x, c.to.x, 1e-5f);
        EXPECT_NEAR(end.y, c.to.y, 1e-5f);
        EXPECT_NEAR(end.z, c.to.z, 1e-5f);
        EXPECT_EQ(completions, 1);
    }
}

} // namespace
