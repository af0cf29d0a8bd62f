#include <array>
#include <functional>

#include <gtest/gtest.h>

#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "UiTestSupport.h"

using namespace Engine;
using Testing::UiFixture;

namespace {

/// A 500 × 300 group at screen (100, 100) with three children of 100 × 50,
/// 150 × 80 and 50 × 40, and a hidden one between the first two.
class Layout : public UiFixture {
protected:
    template <class Group>
    Group& Build()
    {
        Canvas& canvas = MakeCanvas("Canvas");
        groupRect = &MakeRect(canvas.GetObject(), "Group", {100, 100, 500, 300});
        Group& group = groupRect->GetObject().AddComponent<Group>();
        group.m_Spacing = 10;
        group.m_Padding = {20, 5, 15, 25};
        const Vec2 sizes[] = {{100, 50}, {150, 80}, {50, 40}};
        for (int i = 0; i < 3; ++i) {
            RectTransform& child = RectTransform::Of(runtime.CreateObject("Child", &groupRect->GetObject()));
            child.SetSizeDelta(sizes[i]);
            children[static_cast<size_t>(i)] = &child;
            if (i == 0)
                RectTransform::Of(runtime.CreateObject("Hidden", &groupRect->GetObject())).GetObject().SetActive(false);
        }
        return group;
    }

    void ExpectPlaced(const std::array<Rect, 3>& expected)
    {
        UiSystem::Of(runtime).UpdateLayout();
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("child " + std::to_string(i));
            const auto corners = children[i]->GetWorldCorners();
            EXPECT_NEAR(corners[0].x, expected[i].x, 1e-3f);
            EXPECT_NEAR(corners[0].y, expected[i].y, 1e-3f);
            EXPECT_NEAR(corners[2].x - corners[0].x, expected[i].width, 1e-3f);
            EXPECT_NEAR(corners[2].y - corners[0].y, expected[i].height, 1e-3f);
        }
    }

    RectTransform* groupRect = nullptr;
    std::array<RectTransform*, 3> children{};
};

struct AlignmentCase {
    const char* name;
    TextAnchor alignment;
    std::array<Rect, 3> expected;
};

TEST_F(Layout, ARowPlacesChildrenInOrderWithSpacingPaddingAndAlignment)
{
    const AlignmentCase cases[] = {
        {"upper left", TextAnchor::UpperLeft, {{{120, 335, 100, 50}, {230, 305, 150, 80}, {390, 345, 50, 40}}}},
        {"middle centre", TextAnchor::MiddleCenter, {{{197.5f, 230, 100, 50}, {307.5f, 215, 150, 80}, {467.5f, 235, 50, 40}}}},
        {"lower right", TextAnchor::LowerRight, {{{275, 125, 100, 50}, {385, 125, 150, 80}, {545, 125, 50, 40}}}},
    };
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build<HorizontalLayoutGroup>().m_ChildAlignment = c.alignment;
        ExpectPlaced(c.expected);
        groupRect->GetObject().Root().Destroy();
        world.Step();
    }
}

TEST_F(Layout, AColumnPlacesChildrenTopDownWithSpacingPaddingAndAlignment)
{
    const AlignmentCase cases[] = {
        {"upper left", TextAnchor::UpperLeft, {{{120, 335, 100, 50}, {120, 245, 150, 80}, {120, 195, 50, 40}}}},
        {"middle centre", TextAnchor::MiddleCenter, {{{307.5f, 300, 100, 50}, {282.5f, 210, 150, 80}, {332.5f, 160, 50, 40}}}},
        {"lower right", TextAnchor::LowerRight, {{{495, 265, 100, 50}, {445, 175, 150, 80}, {545, 125, 50, 40}}}},
    };
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build<VerticalLayoutGroup>().m_ChildAlignment = c.alignment;
        ExpectPlaced(c.expected);
        groupRect->GetObject().Root().Destroy();
        world.Step();
    }
}

TEST_F(Layout, ControlledChildrenShareTheFreeSpace)
{
    HorizontalLayoutGroup& group = Build<HorizontalLayoutGroup>();
    group.m_ChildControlWidth = true;
    group.m_ChildControlHeight = true;
    const float width = (475.0f - 20.0f) / 3.0f;
    ExpectPlaced({{{120, 125, width, 260}, {120 + width + 10, 125, width, 260}, {120 + 2 * (width + 10), 125, width, 260}}});
}

TEST_F(Layout, AGroupThatFitsItsChildrenGrowsAndShrinksWithThem)
{
    HorizontalLayoutGroup& group = Build<HorizontalLayoutGroup>();
    group.m_FitToChildren = true;
    ExpectPlaced({{{120, 335, 100, 50}, {230, 305, 150, 80}, {390, 345, 50, 40}}});
    EXPECT_FLOAT_EQ(groupRect->GetRect().width, 20 + 100 + 10 + 150 + 10 + 50 + 5);

    // Hiding a child closes its gap and shrinks the group on the next pass.
    children[1]->GetObject().SetActive(false);
    UiSystem::Of(runtime).UpdateLayout();
    EXPECT_NEAR(children[2]->GetWorldCorners()[0].x, 230, 1e-3f);
    EXPECT_FLOAT_EQ(groupRect->GetRect().width, 20 + 100 + 10 + 50 + 5);
}

TEST_F(Layout, ChildrenFollowTheirSiblingOrder)
{
    Build<HorizontalLayoutGroup>();
    children[2]->GetObject().SetSiblingIndex(0);
    UiSystem::Of(runtime).UpdateLayout();
    EXPECT_NEAR(children[2]->GetWorldCorners()[0].x, 120, 1e-3f);
    EXPECT_NEAR(children[0]->GetWorldCorners()[0].x, 180, 1e-3f);
    // Local positions (pivot in the middle) are what list code reads.
    EXPECT_NEAR(children[0]->GetTransform().LocalPosition().x, 80 + 50, 1e-3f);
}

} // namespace
