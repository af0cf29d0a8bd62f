/*
 * Checks where layout groups, grids and content size fitters put and size their children, by
 * building small UI trees and comparing world corners and rectangles with numbers worked out by
 * hand. A test builds its tree through a fixture helper, adjusts the returned component's fields,
 * then calls UiSystem's UpdateLayout, and reads positions and sizes after that pass. The fixtures
 * keep raw pointers to the objects they build, so a helper's pointers describe the tree built
 * last. Tests that loop over cases destroy the old tree and step the world before building the
 * next one.
 */
#include <array>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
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
    // Returns the group component so that a test can set more fields before the first layout pass.
    // Each call overwrites groupRect and children, so an earlier tree has to be destroyed through
    // groupRect before Build runs again.
    template <class Group>
    Group& Build()
    {
        Canvas& canvas = MakeCanvas("Canvas");
        groupRect = &MakeRect(canvas.GetObject(), "Group", {100, 100, 500, 300});
        Group& group = groupRect->GetObject().AddComponent<Group>();
        group.m_Spacing = 10;
        // The order is left, right, top, bottom. In screen terms the children get x from 120 to
        // 595 and y from 125 to 385, an area of 475 × 260, and the expected values below are built
        // on those edges.
        group.m_Padding = {20, 5, 15, 25};
        const Vec2 sizes[] = {{100, 50}, {150, 80}, {50, 40}};
        for (int i = 0; i < 3; ++i) {
            RectTransform& child = RectTransform::Of(runtime.CreateObject("Child", &groupRect->GetObject()));
            child.SetSizeDelta(sizes[i]);
            children[static_cast<size_t>(i)] = &child;
            // The hidden object has no place in the expected numbers: the second child starts at
            // 120 + 100 + 10 = 230. A group that counted it would add at least one more spacing
            // and shift the later children.
            if (i == 0)
                RectTransform::Of(runtime.CreateObject("Hidden", &groupRect->GetObject())).GetObject().SetActive(false);
        }
        return group;
    }

    // Runs the layout pass itself, so fields set after Build take effect here. Corner 0 is the
    // lower left and corner 2 the upper right; their difference gives the size, so a child that
    // was moved correctly but resized still fails.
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
    // Holds the three visible children in creation order, which stays the same when a test changes
    // their sibling order. The hidden object is not kept here.
    std::array<RectTransform*, 3> children{};
};

// The expected rectangles are in screen units as x and y of the lower-left corner, then width and
// height, in the order of the children array.
struct AlignmentCase {
    const char* name;
    TextAnchor alignment;
    std::array<Rect, 3> expected;
};

TEST_F(Layout, ARowPlacesChildrenInOrderWithSpacingPaddingAndAlignment)
{
    // The row is 100 + 10 + 150 + 10 + 50 = 320 wide. Centred in 475 it starts at 120 + 155 / 2 =
    // 197.5, and right-aligned at 595 - 320 = 275. Vertically each child is aligned by its own
    // height, so a 50-high one in the middle sits at 255 - 25 = 230.
    const AlignmentCase cases[] = {
        {"upper left", TextAnchor::UpperLeft, {{{120, 335, 100, 50}, {230, 305, 150, 80}, {390, 345, 50, 40}}}},
        {"middle centre", TextAnchor::MiddleCenter, {{{197.5f, 230, 100, 50}, {307.5f, 215, 150, 80}, {467.5f, 235, 50, 40}}}},
        {"lower right", TextAnchor::LowerRight, {{{275, 125, 100, 50}, {385, 125, 150, 80}, {545, 125, 50, 40}}}},
    };
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build<HorizontalLayoutGroup>().m_ChildAlignment = c.alignment;
        ExpectPlaced(c.expected);
        // Destroying the root removes the whole tree, and the step gives the world a frame to deal
        // with that before the next case builds its own.
        groupRect->GetObject().Root().Destroy();
        world.Step();
    }
}

TEST_F(Layout, AColumnPlacesChildrenTopDownWithSpacingPaddingAndAlignment)
{
    // The column is 50 + 10 + 80 + 10 + 40 = 190 high in 260 free. In the middle its top is 385 -
    // 35 = 350, so the first child's lower edge is at 300. Across, each child is aligned by its
    // own width.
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
    // Two spacings come off the inner width before it is split in three, about 151.67 each. The
    // children's own sizes no longer matter, and each takes the full inner height of 260.
    const float width = (475.0f - 20.0f) / 3.0f;
    ExpectPlaced({{{120, 125, width, 260}, {120 + width + 10, 125, width, 260}, {120 + 2 * (width + 10), 125, width, 260}}});
}

TEST_F(Layout, AGroupThatFitsItsChildrenGrowsAndShrinksWithThem)
{
    HorizontalLayoutGroup& group = Build<HorizontalLayoutGroup>();
    // The width becomes 345 instead of 500. The expected y values are those of the 300-high group,
    // so fitting a row leaves its height alone, and its left edge stays at 100.
    group.m_FitToChildren = true;
    ExpectPlaced({{{120, 335, 100, 50}, {230, 305, 150, 80}, {390, 345, 50, 40}}});
    EXPECT_FLOAT_EQ(groupRect->GetRect().width, 20 + 100 + 10 + 150 + 10 + 50 + 5);

    // Hiding a child closes its gap and shrinks the group on the next pass.
    children[1]->GetObject().SetActive(false);
    UiSystem::Of(runtime).UpdateLayout();
    // The third child moves to where the second one started, 120 + 100 + 10.
    EXPECT_NEAR(children[2]->GetWorldCorners()[0].x, 230, 1e-3f);
    EXPECT_FLOAT_EQ(groupRect->GetRect().width, 20 + 100 + 10 + 50 + 5);
}

TEST_F(Layout, ChildrenFollowTheirSiblingOrder)
{
    Build<HorizontalLayoutGroup>();
    // The 50-wide child now comes first, at 120, and the 100-wide one follows at 120 + 50 + 10 =
    // 180. The remaining child keeps its place at the end.
    children[2]->GetObject().SetSiblingIndex(0);
    UiSystem::Of(runtime).UpdateLayout();
    EXPECT_NEAR(children[2]->GetWorldCorners()[0].x, 120, 1e-3f);
    EXPECT_NEAR(children[0]->GetWorldCorners()[0].x, 180, 1e-3f);
    // Local positions (pivot in the middle) are what list code reads.
    EXPECT_NEAR(children[0]->GetTransform().LocalPosition().x, 80 + 50, 1e-3f);
}

/// Five cards in a grid of two columns inside a 500-wide group at screen
/// (100, 100) whose top edge stays at y = 1100.
class Grid : public UiFixture {
protected:
    // Leaves the cell size, aspect, alignment and fitting to the test. No column count is set
    // either, so the two columns are the component's own default.
    GridLayoutGroup& Build(int cards = 5)
    {
        Canvas& canvas = MakeCanvas("Canvas");
        groupRect = &MakeRect(canvas.GetObject(), "Grid", {100, 100, 500, 1000});
        // With the pivot at the top left, a group that changes its height keeps its top edge and
        // grows or shrinks downwards. The anchored position has to be set again, as it places the
        // pivot, which has moved from the lower edge.
        groupRect->SetPivot({0, 1});
        groupRect->SetAnchoredPosition({100, 1100});
        GridLayoutGroup& grid = groupRect->GetObject().AddComponent<GridLayoutGroup>();
        // Left, right, top, bottom as above: 460 is left across, from x 120, and the rows start 30
        // below the top edge.
        grid.m_Padding = {20, 20, 30, 10};
        grid.m_Spacing = {20, 24};
        for (int i = 0; i < cards; ++i)
            cells.push_back(&RectTransform::Of(runtime.CreateObject("Card", &groupRect->GetObject())));
        return grid;
    }

    // Gives a card's rectangle in screen units with a lower-left origin. It reads whatever the
    // last layout pass left, so call UpdateLayout first.
    Rect Placed(size_t index) const
    {
        const auto corners = cells[index]->GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }

    RectTransform* groupRect = nullptr;
    std::vector<RectTransform*> cells;
};

TEST_F(Grid, CellsFillRowsLeftToRightThenTopToBottom)
{
    GridLayoutGroup& grid = Build();
    // The second column starts at 120 + 200 + 20 = 340. Rows go down by 250 + 24 = 274, so the
    // lower edges are 820, 546 and 272.
    grid.m_CellSize = {200, 250};
    UiSystem::Of(runtime).UpdateLayout();
    // Inside the padding the block starts at x 120 and under y 1070.
    const Rect expected[] = {{120, 820, 200, 250}, {340, 820, 200, 250}, {120, 546, 200, 250}, {340, 546, 200, 250}, {120, 272, 200, 250}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        EXPECT_EQ(Placed(i), expected[i]);
    }
}

TEST_F(Grid, AlignmentMovesTheBlockAndAShortLastRowStartsAtItsLeft)
{
    GridLayoutGroup& grid = Build(3);
    // Four cells of 100 with three gaps of 20 would fill the 460 exactly, yet the third card
    // starts a new row: the column count does not follow from the free width.
    grid.m_CellSize = {100, 100};
    grid.m_ChildAlignment = TextAnchor::UpperCenter;
    UiSystem::Of(runtime).UpdateLayout();
    // The block of two columns is 220 wide in 460 free: 120 from the padding's left edge.
    EXPECT_EQ(Placed(0), (Rect{240, 970, 100, 100}));
    EXPECT_EQ(Placed(1), (Rect{360, 970, 100, 100}));
    // The single card of the last row lines up with the first column at 240; centred by itself it
    // would be at 300.
    EXPECT_EQ(Placed(2), (Rect{240, 846, 100, 100}));
}

TEST_F(Grid, CellsCanShareTheWidthAtAnAspectAndTheGroupFitsItsRows)
{
    GridLayoutGroup& grid = Build();
    // The aspect is width over height, so the shared width of 220 gives a height of 220 / 0.8 =
    // 275.
    grid.m_CellAspect = 0.8f;
    grid.m_FitToChildren = true;
    UiSystem::Of(runtime).UpdateLayout();
    // (500 - 40 - 20) / 2 = 220 wide, 275 high: three rows.
    EXPECT_EQ(Placed(0), (Rect{120, 795, 220, 275}));
    EXPECT_EQ(Placed(4), (Rect{120, 1070 - 3 * 275 - 2 * 24, 220, 275}));
    EXPECT_FLOAT_EQ(groupRect->GetRect().height, 30 + 3 * 275 + 2 * 24 + 10);
    EXPECT_FLOAT_EQ(groupRect->GetRect().width, 500) << "the width stays";

    // Four cards need two rows, so the height drops from 913 to 614, by one row and one gap.
    cells[4]->GetObject().SetActive(false);
    UiSystem::Of(runtime).UpdateLayout();
    EXPECT_FLOAT_EQ(groupRect->GetRect().height, 30 + 2 * 275 + 24 + 10) << "a hidden card frees its row";
}

class SizeFitting : public UiFixture {
protected:
    // The default size of 60 × 10 matches no fitted size in these tests on both axes, so an axis
    // left unconstrained shows up as the old 60 or 10.
    Label& MakeFittedLabel(Object& parent, const char* text, ContentSizeFitter::FitMode across, ContentSizeFitter::FitMode down,
                           Vec2 size = {60, 10})
    {
        RectTransform& rect = MakeRect(parent, "Label", {0, 0, size.x, size.y});
        Label& label = rect.GetObject().AddComponent<Label>();
        label.SetFontSize(20);
        label.SetText(text);
        ContentSizeFitter& fitter = rect.GetObject().AddComponent<ContentSizeFitter>();
        fitter.m_HorizontalFit = across;
        fitter.m_VerticalFit = down;
        return label;
    }
    static Vec2 SizeOf(const Component& component)
    {
        const Rect rect = component.GetObject().GetComponent<RectTransform>()->GetRect();
        return {rect.width, rect.height};
    }

    // Being a member initialiser, this runs before each test's body, so the labels have a device
    // to measure text with.
    Testing::FakeRenderDevice& device = UseFakeDevice();
};

// At size 20 text is 10 units per character and 25 high.
TEST_F(SizeFitting, ALabelsRectangleFitsItsText)
{
    using Mode = ContentSizeFitter::FitMode;
    struct Case {
        const char* name;
        const char* text;
        Mode across;
        Mode down;
        Vec2 size;
    };
    // Eleven characters are 110 wide on one line. At a fixed width of 60 the text breaks after the
    // 50-wide "Hello", giving two lines of 25. In the third case "there" is the widest line at 5 ×
    // 10, while the height stays 10.
    const Case cases[] = {
        {"both axes: the text on one line", "Hello world", Mode::PreferredSize, Mode::PreferredSize, {110, 25}},
        {"height only: wrapped at its width", "Hello world", Mode::Unconstrained, Mode::PreferredSize, {60, 50}},
        {"width only: the widest line", "Hi\nthere", Mode::PreferredSize, Mode::Unconstrained, {50, 10}},
        {"neither: as set", "Hello world", Mode::Unconstrained, Mode::Unconstrained, {60, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas& canvas = MakeCanvas("Canvas");
        Label& label = MakeFittedLabel(canvas.GetObject(), c.text, c.across, c.down);
        UiSystem::Of(runtime).UpdateLayout();
        EXPECT_EQ(SizeOf(label), c.size);
        canvas.GetObject().Destroy();
        world.Step();
    }
}

TEST_F(SizeFitting, AColumnPlacesFittedLabelsAtTheirNewSizesInTheSamePass)
{
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& column = MakeRect(canvas.GetObject(), "Column", {100, 100, 300, 500});
    auto& layout = column.GetObject().AddComponent<VerticalLayoutGroup>();
    layout.m_Spacing = 5;
    // Group and fitter share one object: the fitter takes its size from what the layout group
    // wants, which in turn depends on the fitted sizes of the labels.
    ContentSizeFitter& groupFitter = column.GetObject().AddComponent<ContentSizeFitter>();
    groupFitter.m_HorizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    groupFitter.m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    using Mode = ContentSizeFitter::FitMode;
    Label& first = MakeFittedLabel(column.GetObject(), "Hello world", Mode::Unconstrained, Mode::PreferredSize);
    Label& second = MakeFittedLabel(column.GetObject(), "Hi", Mode::PreferredSize, Mode::PreferredSize);
    // One pass has to settle the labels first and the column after them. Working from the old
    // label heights of 10 would give a column of 10 + 5 + 10.
    UiSystem::Of(runtime).UpdateLayout();

    EXPECT_EQ(SizeOf(first), (Vec2{60, 50}));
    EXPECT_EQ(SizeOf(second), (Vec2{20, 25}));
    EXPECT_EQ(SizeOf(layout), (Vec2{60, 50 + 5 + 25})) << "the group fits its fitted children";
    const auto corners = second.GetObject().GetComponent<RectTransform>()->GetWorldCorners();
    const auto groupCorners = column.GetWorldCorners();
    EXPECT_FLOAT_EQ(groupCorners[1].y - corners[1].y, 55) << "placed under the first label's fitted height";

    // "Hello" is 50 wide and fits on one line in 60, so the first label drops to 25. The column
    // stays 60 wide, as that label's width is unconstrained.
    first.SetText("Hello");
    UiSystem::Of(runtime).UpdateLayout();
    EXPECT_EQ(SizeOf(layout), (Vec2{60, 25 + 5 + 25}));
}

// Uses a bare world instead of the fixture, because SizeFitting installs a fake device. Without
// one the text cannot be measured, and the fitter must leave the size alone instead of collapsing
// it to zero.
TEST(SizeFittingWithoutDevice, ALabelKeepsItsSize)
{
    Testing::TestWorld bare;
    Engine::Runtime& rt = bare.Runtime();
    Canvas& canvas = rt.CreateObject("Canvas").AddComponent<Canvas>();
    Object& object = rt.CreateObject("Label", &canvas.GetObject());
    RectTransform::Of(object).SetSizeDelta({60, 10});
    object.AddComponent<Label>().SetText("Hello world");
    object.AddComponent<ContentSizeFitter>().m_HorizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    UiSystem::Of(rt).UpdateLayout();
    EXPECT_EQ(RectTransform::Of(object).GetSizeDelta(), (Vec2{60, 10}));
}

} // namespace
