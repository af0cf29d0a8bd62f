/*
 * Drives a scroll view both from code, through normalized positions, and with simulated pointer
 * drags, then checks where its content ends up. Build makes a view with one scrolling axis and
 * content larger than the view; the tests read the content's anchored position as the scroll
 * state. Drags go through the test world frame by frame, and stepping on afterwards lets coasting
 * or springing back play out. The limits follow from the sizes: a row can move from 0 to -800, a
 * column from 0 to 400.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/ui/ScrollRect.h"
#include "UiTestSupport.h"

using namespace Engine;
using Testing::UiFixture;

namespace {

/// A 200 × 100 view at the screen's lower-left corner over a 1000 × 100 row
/// of content (or, for vertical lists, a 200 × 500 column hanging from the top).
class ScrollView : public UiFixture {
protected:
    /// With a camera the canvas is drawn through it (the camera off the origin and turned).
    void Build(bool vertical, bool throughCamera = false)
    {
        // The fixture's pointers are overwritten here, so a test that builds repeatedly must
        // destroy the previous tree first.
        Canvas& canvas = MakeCanvas("Canvas");
        if (throughCamera) {
            Object& cameraObject = runtime.CreateObject("Camera");
            cameraObject.GetTransform().SetPosition({2, 1, -10});
            cameraObject.GetTransform().SetLocalEulerAngles({0, 0, 20});
            Camera& camera = cameraObject.AddComponent<Camera>();
            camera.m_OrthographicSize = 6.4f;
            canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
            canvas.SetWorldCamera(&camera);
        }
        RectTransform& view = MakeRect(canvas.GetObject(), "View", {0, 0, 200, 100});
        view.GetObject().AddComponent<Image>();
        scroll = &view.GetObject().AddComponent<ScrollRect>();
        scroll->m_Horizontal = !vertical;
        scroll->m_Vertical = vertical;
        content = &RectTransform::Of(runtime.CreateObject("Content", &view.GetObject()));
        // Anchor and pivot both sit at the upper left, so an anchored position of zero shows the
        // start of the content. Scrolling right makes x negative, and scrolling down makes y
        // positive.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta(vertical ? Vec2{200, 500} : Vec2{1000, 100});
        scroll->SetContent(content);
        world.Step();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollView, NormalizedPositionsMoveTheContentAndAreClamped)
{
    struct Case {
        const char* name;
        bool vertical;
        float set;
        float contentPosition;
        float readBack;
    };
    // A row has 1000 - 200 = 800 to travel, so 0.25 gives x = -200. A column has 500 - 100 = 400
    // and counts from the bottom: 1 is the top, and 0.5 gives y = 200. Values outside 0 to 1 stop
    // at the nearer end, and a NaN is ignored so that it cannot spoil the position.
    const Case cases[] = {
        {"left end", false, 0, 0, 0},
        {"a quarter across", false, 0.25f, -200, 0.25f},
        {"right end", false, 1, -800, 1},
        {"past the right end", false, 1.5f, -800, 1},
        {"before the left end", false, -0.3f, 0, 0},
        {"not a number leaves it", false, std::nanf(""), 0, 0},
        {"top", true, 1, 0, 1},
        {"half way down", true, 0.5f, 200, 0.5f},
        {"bottom", true, 0, 400, 0},
        {"below the bottom", true, -2, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.vertical);
        if (c.vertical) {
            // A freshly built column rests at its top, which reads as 1 and not 0.
            EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1, 1e-5f);
            scroll->SetVerticalNormalizedPosition(c.set);
            EXPECT_NEAR(content->GetAnchoredPosition().y, c.contentPosition, 1e-3f);
            EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), c.readBack, 1e-5f);
        } else {
            scroll->SetHorizontalNormalizedPosition(c.set);
            EXPECT_NEAR(content->GetAnchoredPosition().x, c.contentPosition, 1e-3f);
            EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), c.readBack, 1e-5f);
        }
        world.Step();
        scroll->GetObject().Root().Destroy();
        world.Step();
    }
}

TEST_F(ScrollView, ContentSmallerThanTheViewRestsAtItsPivotEnd)
{
    Build(false);
    // At 150 in a view of 200 there is nothing to scroll. The range would be negative, and the
    // normalized position reads 0.
    content->SetSizeDelta({150, 100});
    EXPECT_EQ(scroll->GetHorizontalNormalizedPosition(), 0);
    content->SetAnchoredPosition({30, 0});
    // Content pushed away by code returns as well, without any drag, and two seconds are enough
    // for it to settle.
    world.StepFor(2);
    EXPECT_NEAR(content->GetAnchoredPosition().x, 0, 0.01f);
}

TEST_F(ScrollView, DraggingMovesTheContentByThePointersWay)
{
    for (const bool throughCamera : {false, true}) {
        SCOPED_TRACE(throughCamera ? "canvas seen through a camera" : "canvas in screen pixels");
        Build(false, throughCamera);
        // Without inertia the content stays where the pointer left it, so the distance can be
        // checked to a hundredth.
        scroll->m_Inertia = false;
        // Four steps of 25 pixels. The first one starts the drag and the other three move the
        // content, so 75 of the 100 pixels count. Through the turned camera the result must be the
        // same, as pointer positions are converted into the canvas's own space.
        world.Drag({150, 50}, {50, 50}, 4);
        // The drag begins once the threshold is passed, at the first 25-pixel step.
        EXPECT_NEAR(content->GetAnchoredPosition().x, -75, 1e-2f);
        EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 75.0f / 800.0f, 1e-4f);
        world.StepFor(1);
        EXPECT_NEAR(content->GetAnchoredPosition().x, -75, 1e-2f);
        // The camera is a separate root, so destroying the view's tree would leave it behind. The
        // event system is spared because the next case's drag still needs it.
        for (Object* root : runtime.Scenes().ActiveScene()->RootObjects())
            if (root->Name() != "EventSystem")
                root->Destroy();
        world.Step();
    }
}

TEST_F(ScrollView, AFlungListCoastsToRestInsideItsLimits)
{
    Build(false);
    // Steps of 60 pixels per frame are fast enough to leave a high speed on release; the negative
    // sign means towards the end of the row.
    world.Drag({190, 50}, {10, 50}, 3);
    const float released = content->GetAnchoredPosition().x;
    EXPECT_LT(scroll->GetVelocity().x, -1000);
    world.StepFor(5);
    // Compared with exactly zero: the speed must be cut off at some point instead of shrinking for
    // ever, and the extra second below shows that the position no longer creeps.
    EXPECT_EQ(scroll->GetVelocity(), Vec2{});
    const float rest = content->GetAnchoredPosition().x;
    EXPECT_LT(rest, released - 100);
    EXPECT_GE(rest, -800.01f);
    world.StepFor(1);
    EXPECT_EQ(content->GetAnchoredPosition().x, rest);
}

TEST_F(ScrollView, PulledPastAnEdgeItLagsThePointerAndSpringsBack)
{
    Build(false);
    world.PointerDown({50, 50});
    world.Step();
    // A frame runs after each move, so the moves are handled one by one as a real drag would be.
    for (float x : {75.0f, 100.0f, 150.0f}) {
        world.PointerMove({x, 50});
        world.Step();
    }
    // Pulled 75 past the left edge (the drag began at the first move): shown less.
    const float pulled = content->GetAnchoredPosition().x;
    EXPECT_GT(pulled, 0);
    // The content follows, but by less than the 75 the pointer has travelled since the drag began.
    EXPECT_LT(pulled, 75);
    world.PointerUp({150, 50});
    world.StepFor(2);
    EXPECT_NEAR(content->GetAnchoredPosition().x, 0, 0.01f);
    EXPECT_EQ(scroll->GetVelocity(), Vec2{});
}

TEST_F(ScrollView, ClampedContentNeverPassesAnEdge)
{
    Build(false);
    scroll->m_MovementType = ScrollRect::MovementType::Clamped;
    // The row already rests at its left edge, so pulling right must not move it, unlike the
    // elastic pull in the test above.
    world.Drag({50, 50}, {150, 50}, 4);
    EXPECT_NEAR(content->GetAnchoredPosition().x, 0, 1e-3f);
    world.Drag({190, 50}, {0, 50}, 2);
    world.StepFor(3);
    EXPECT_GE(content->GetAnchoredPosition().x, -800.001f);
    EXPECT_LE(content->GetAnchoredPosition().x, 0);
    // Each of these drags moves the content by 95 at most, as its first step starts the drag. Five
    // of them make 475, so coasting has to cover the rest of the way to -800.
    world.Drag({190, 50}, {0, 50}, 2);
    world.Drag({190, 50}, {0, 50}, 2);
    world.Drag({190, 50}, {0, 50}, 2);
    world.Drag({190, 50}, {0, 50}, 2);
    world.StepFor(3);
    EXPECT_NEAR(content->GetAnchoredPosition().x, -800, 1e-3f);
}

TEST_F(ScrollView, ContentDestroyedWhileCoastingStopsTheList)
{
    // The content need not sit inside the view: here it is the view's sibling.
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& view = MakeRect(canvas.GetObject(), "View", {0, 0, 200, 100});
    view.GetObject().AddComponent<Image>();
    scroll = &view.GetObject().AddComponent<ScrollRect>();
    scroll->m_Vertical = false;
    content = &MakeRect(canvas.GetObject(), "Content", {0, 0, 1000, 100});
    scroll->SetContent(content);
    world.Drag({190, 50}, {10, 50}, 3);
    EXPECT_LT(content->GetAnchoredPosition().x, -100);

    // The list is still coasting at this moment, so the following frames update a view whose
    // content is gone. The fixture's content pointer must not be used from here on; the checks ask
    // the scroll view instead.
    content->GetObject().Destroy();
    world.StepFor(1);
    EXPECT_EQ(scroll->GetContent(), nullptr);
    EXPECT_EQ(scroll->GetHorizontalNormalizedPosition(), 0);
    world.Drag({190, 50}, {10, 50}, 3);
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollView, SwitchingSidewaysScrollingOffFreezesDragsButNotTheCode)
{
    Build(false);
    // The flag governs pointer input. Setting the position from code still works below: half of
    // the 800 range is -400.
    scroll->m_Horizontal = false;
    world.Drag({190, 50}, {10, 50}, 3);
    world.StepFor(1);
    EXPECT_EQ(content->GetAnchoredPosition().x, 0);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->GetAnchoredPosition().x, -400, 1e-3f);
}

} // namespace
