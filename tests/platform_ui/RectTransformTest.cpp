/*
 * Checks how anchors, pivot, offsets and size turn into a rectangle, a local position and world
 * corners, and how screen points map back into a rectangle. The early tests set layout values and
 * read the results on a 720 × 1280 canvas whose units match screen pixels, while two of them also
 * check that the layout pass follows a resized parent and keeps a move made through the transform.
 * The last test repeats one widget under several render modes and cameras, and compares point
 * conversion with the quad handed to a fake device, so that input and drawing agree.
 */
#include <optional>

#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/ui/UiSystem.h"
#include "UiTestSupport.h"

using namespace Engine;
using Testing::FakeRenderDevice;
using Testing::UiFixture;

namespace {

// The label goes into the failure message, since one test calls this several times. The tolerance
// can be widened for values that pass through a camera, where rounding adds up.
void ExpectVec(Vec2 actual, Vec2 expected, const char* what, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
}

void ExpectRect(const Rect& actual, const Rect& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << " y";
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what << " width";
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what << " height";
}

// Adds nothing to the fixture; it gives these tests their own suite name.
class RectTransformMath : public UiFixture {};

// The canvas is 720 × 1280 with its pivot in the middle: its rect is (-360, -640, 720, 1280).
TEST_F(RectTransformMath, AnchorsPivotAndOffsetsPlaceTheRectangle)
{
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot;
        // Either an anchored position and size delta, or the two edge offsets.
        std::optional<Vec2> anchoredPosition, sizeDelta, offsetMin, offsetMax;
        // Relative to the object's own pivot, so x and y are minus the pivot times the size. The
        // local position is relative to the canvas's pivot in the middle.
        Rect rect;
        Vec2 localPosition;
        Vec2 expectedOffsetMin, expectedOffsetMax;
    };
    // The size is the anchor span times the parent's size, plus the size delta: the top bar is 720
    // - 20 = 700 wide. Offsets are the edges measured from the anchors: its lower one is 0 + 0.5 ×
    // 20 = 10 across and -10 - 100 = -110 down. Its pivot lands at 640 - 10 = 630.
    const Case cases[] = {
        {"centred, fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, Vec2{10, 20}, Vec2{100, 50}, {}, {},
         {-50, -25, 100, 50}, {10, 20}, {-40, -5}, {60, 45}},
        {"lower-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, Vec2{30, 40}, Vec2{100, 50}, {}, {},
         {0, 0, 100, 50}, {-330, -600}, {30, 40}, {130, 90}},
        {"stretched, overhanging 2 per side", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, Vec2{-2, -2}, Vec2{2, 2},
         {-362, -642, 724, 1284}, {0, 0}, {-2, -2}, {2, 2}},
        {"bar stretched along the top", {0, 1}, {1, 1}, {0.5f, 1}, Vec2{0, -10}, Vec2{-20, 100}, {}, {},
         {-350, -100, 700, 100}, {0, 630}, {10, -110}, {-10, -10}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, Vec2{-5, -5}, Vec2{50, 50}, {}, {},
         {-50, -50, 50, 50}, {355, 635}, {-55, -55}, {-5, -5}},
        {"offsets around a centre anchor, off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {}, {}, Vec2{-100, -50},
         Vec2{60, 30}, {-40, -60, 160, 80}, {-60, 10}, {-100, -50}, {60, 30}},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = RectTransform::Of(runtime.CreateObject(c.name, &canvas.GetObject()));
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        if (c.anchoredPosition)
            rect.SetAnchoredPosition(*c.anchoredPosition);
        if (c.sizeDelta)
            rect.SetSizeDelta(*c.sizeDelta);
        // The two offsets together fix both position and size, so whatever size the new object
        // started with drops out. In the last case the edges -100 and 60 give a width of 160, and
        // the pivot at a quarter of it lies at -100 + 40 = -60.
        if (c.offsetMin)
            rect.SetOffsetMin(*c.offsetMin);
        if (c.offsetMax)
            rect.SetOffsetMax(*c.offsetMax);

        // Read straight after the setters, with no layout pass in between, so the values must
        // already be up to date.
        ExpectRect(rect.GetRect(), c.rect, "rect");
        ExpectVec(rect.GetTransform().LocalPosition().XY(), c.localPosition, "local position");
        ExpectVec(rect.GetOffsetMin(), c.expectedOffsetMin, "offset min");
        ExpectVec(rect.GetOffsetMax(), c.expectedOffsetMax, "offset max");
        // The world corners are the rect moved to the object's place.
        const auto corners = rect.GetWorldCorners();
        // The object's position is its pivot, and the rect is measured from there. A plain sum is
        // enough because no case turns or scales the object.
        const Vec2 world = rect.GetTransform().Position().XY();
        ExpectVec(corners[0].XY(), world + Vec2{c.rect.x, c.rect.y}, "lower-left corner");
        ExpectVec(corners[2].XY(), world + Vec2{c.rect.XMax(), c.rect.YMax()}, "upper-right corner");
    }
}

TEST_F(RectTransformMath, StretchedShieldCoversItsParentPlusTwoUnitsPerSide)
{
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& shield = RectTransform::Of(runtime.CreateObject("Shield", &canvas.GetObject()));
    shield.SetAnchorMin({0, 0});
    shield.SetAnchorMax({1, 1});
    shield.SetPivot({0.5f, 0.5f});
    // The upper offset goes first here, the other way round from the table above; setting the
    // lower one afterwards must not disturb it.
    shield.SetOffsetMax({2, 2});
    shield.SetOffsetMin({-2, -2});
    // A whole frame runs before the checks, so the values must also survive the regular update.
    world.Step();

    const auto corners = shield.GetWorldCorners();
    ExpectVec(corners[0].XY(), {-2, -2}, "lower left in screen pixels");
    ExpectVec(corners[2].XY(), {722, 1282}, "upper right in screen pixels");
    // With stretched anchors the size delta is the excess over the parent, upper offset minus
    // lower offset: 2 - (-2) = 4.
    ExpectVec(shield.GetSizeDelta(), {4, 4}, "size delta");
}

TEST_F(RectTransformMath, FollowsItsAnchorsWhenTheParentResizes)
{
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = RectTransform::Of(runtime.CreateObject("Panel", &canvas.GetObject()));
    panel.SetSizeDelta({200, 100});
    RectTransform& badge = RectTransform::Of(runtime.CreateObject("Badge", &panel.GetObject()));
    badge.SetAnchorMin({1, 0.5f});
    badge.SetAnchorMax({1, 0.5f});
    badge.SetAnchoredPosition({-10, 0});
    // The panel's right edge is 100 from its middle, and the badge sits 10 inside it. At a width
    // of 300 the edge is at 150, which gives 140 below.
    EXPECT_FLOAT_EQ(badge.GetTransform().LocalPosition().x, 90);

    panel.SetSizeDelta({300, 100});
    // The badge itself is not touched when the panel is resized; this pass brings its local
    // position up to date.
    UiSystem::Of(runtime).UpdateLayout();
    EXPECT_FLOAT_EQ(badge.GetTransform().LocalPosition().x, 140);
    ExpectVec(badge.GetAnchoredPosition(), {-10, 0}, "anchored position kept");
}

TEST_F(RectTransformMath, MovesMadeThroughTheTransformBecomeTheAnchoredPosition)
{
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = RectTransform::Of(runtime.CreateObject("Panel", &canvas.GetObject()));
    panel.SetSizeDelta({200, 100});
    RectTransform& badge = RectTransform::Of(runtime.CreateObject("Badge", &panel.GetObject()));
    badge.SetAnchorMin({1, 0.5f});
    badge.SetAnchorMax({1, 0.5f});

    // A world move (what a position tween does): the panel sits at the screen centre.
    badge.GetTransform().SetPosition({360 + 50, 640 + 5, 0});
    ExpectVec(badge.GetAnchoredPosition(), {-50, 5}, "read back");
    // A pass that still worked from the old anchored position would put the badge back, so the
    // move has to be taken over first.
    UiSystem::Of(runtime).UpdateLayout();
    ExpectVec(badge.GetTransform().LocalPosition().XY(), {50, 5}, "kept by the layout pass");
    ExpectVec(badge.GetAnchoredPosition(), {-50, 5}, "after the layout pass");

    // Changing the anchors keeps the anchored position, so the rectangle moves.
    badge.SetAnchorMin({0, 0.5f});
    badge.SetAnchorMax({0, 0.5f});
    ExpectVec(badge.GetTransform().LocalPosition().XY(), {-150, 5}, "after re-anchoring");
}

/// A canvas drawn straight in pixels, with a camera (also turned), and in the
/// world: a widget drawn at a screen point converts that point back to the
/// same local point, and its quad lands where the conversion says.
TEST_F(RectTransformMath, ScreenPointsMapToLocalPointsThroughTheCanvasCamera)
{
    struct Case {
        const char* name;
        Canvas::RenderMode mode;
        bool withCamera;
        Vec3 cameraPosition;
        float cameraTurnDegrees;
    };
    const Case cases[] = {
        {"overlay", Canvas::RenderMode::ScreenSpaceOverlay, false, {}, 0},
        {"screen space, camera off the origin", Canvas::RenderMode::ScreenSpaceCamera, true, {3, -2, -10}, 0},
        {"screen space, turned camera", Canvas::RenderMode::ScreenSpaceCamera, true, {1, 4, -10}, 30},
        {"world space", Canvas::RenderMode::WorldSpace, true, {0, 0, -10}, 0},
    };
    // One device serves all cases and records the draws, so its list has to be emptied before each
    // count.
    FakeRenderDevice& device = UseFakeDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays null for the overlay case, where the conversion works on screen pixels directly.
        Camera* camera = nullptr;
        Object* cameraObject = nullptr;
        if (c.withCamera) {
            cameraObject = &runtime.CreateObject("Camera");
            cameraObject->SetTag(Camera::MAIN_CAMERA_TAG);
            cameraObject->GetTransform().SetPosition(c.cameraPosition);
            cameraObject->GetTransform().SetLocalEulerAngles({0, 0, c.cameraTurnDegrees});
            camera = &cameraObject->AddComponent<Camera>();
            // The size is half the view's height: 12.8 units over 1280 pixels.
            camera->m_OrthographicSize = 6.4f; // 100 pixels per unit on 1280 pixels
        }
        Canvas& canvas = MakeCanvas("Canvas");
        canvas.SetRenderMode(c.mode);
        canvas.SetWorldCamera(camera);
        if (c.mode == Canvas::RenderMode::WorldSpace) {
            // 720 × 1280 units of 0.01: the canvas fills the camera's view.
            RectTransform::Of(canvas.GetObject()).SetSizeDelta({720, 1280});
            canvas.GetTransform().SetLocalPosition({0, 0, 0});
            // At this scale the canvas measures 7.2 × 12.8 units. One canvas unit is then one
            // pixel again, so the same expected numbers hold in this mode too.
            canvas.GetTransform().SetLocalScale({0.01f, 0.01f, 1});
        }
        RectTransform& widget = RectTransform::Of(runtime.CreateObject("Widget", &canvas.GetObject()));
        widget.SetAnchoredPosition({100, 50});
        widget.SetSizeDelta({200, 100});
        widget.GetObject().AddComponent<Image>();

        // The widget is anchored at the canvas centre, (360, 640) on screen, and moved by (100,
        // 50).
        const Vec2 screenCentre{360 + 100, 640 + 50};
        Vec2 point;
        ASSERT_TRUE(ScreenPointToLocalPointInRectangle(widget, screenCentre + Vec2{30, -20}, camera, point));
        ExpectVec(point, {30, -20}, "local point", 0.02f);

        device.draws.clear();
        UiSystem::Of(runtime).Draw(device);
        // A failed assertion leaves the test here, so the first draw is not read from an empty
        // list.
        ASSERT_EQ(device.draws.size(), 1u);
        ExpectVec(device.draws[0].quad.center, screenCentre, "drawn centre", 0.02f);
        ExpectVec(device.draws[0].quad.size, {200, 100}, "drawn size", 0.02f);
        // Zero also for the camera turned by 30 degrees: the canvas turns with its camera, so the
        // widget looks upright on screen.
        EXPECT_NEAR(device.draws[0].quad.rotationDegrees, 0, 1e-3f);

        // The camera is a root of its own and does not go away with the canvas. Left behind, it
        // would be a second main camera in the next case.
        canvas.GetObject().Destroy();
        if (cameraObject)
            cameraObject->Destroy();
        world.Step();
    }
}

} // namespace
