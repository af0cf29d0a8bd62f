/*
 * Checks input edges, camera mapping, raycasts, random ranges and the frame clock against a
 * TestWorld without any game on top. Input events and destruction take effect when the world
 * steps, while moving, scaling or switching an object shows in the next camera or raycast query
 * without a step. Expected positions and distances are worked out by hand from the sizes given in
 * each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Runtime.h"
#include "support/TestWorld.h"

using namespace Engine;
using Testing::TestWorld;

namespace {

class Space : public ::testing::Test {
protected:
    Camera& MakeMainCamera(Vec3 position, float size)
    {
        Object& object = runtime.CreateObject("Main Camera");
        object.SetTag(Camera::MAIN_CAMERA_TAG);
        object.GetTransform().SetPosition(position);
        Camera& camera = object.AddComponent<Camera>();
        camera.m_OrthographicSize = size;
        return camera;
    }

    // The size is the full extent, centred on the position: a depth of 1 at z = 5 spans 4.5 to
    // 5.5.
    BoxCollider& MakeBox(const char* name, Vec3 position, Vec3 size)
    {
        Object& object = runtime.CreateObject(name);
        object.GetTransform().SetPosition(position);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.m_Size = size;
        return box;
    }

    // Declared before the reference below, which is initialised from it.
    TestWorld world;
    Runtime& runtime = world.Runtime();
};

TEST_F(Space, PointerAndKeyEdgesLastOneFrame)
{
    Input& input = runtime.GetInput();
    // Events given before a step are all read in the frame which that step runs.
    world.PointerDown({10, 20});
    world.KeyDown(Key::Escape);
    world.Step();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_TRUE(input.KeyDown(Key::Escape));
    EXPECT_EQ(input.PointerPosition(), (Vec2{10, 20}));

    world.PointerMove({30, 40});
    world.Step();
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_FALSE(input.KeyDown(Key::Escape));
    EXPECT_TRUE(input.KeyHeld(Key::Escape));
    EXPECT_EQ(input.PointerPosition(), (Vec2{30, 40}));

    world.PointerUp({30, 40});
    world.Step();
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());

    world.PointerDown({1, 1});
    world.PointerUp({1, 1});
    world.Step();
    EXPECT_TRUE(input.PointerPressed() && input.PointerReleased()) << "a tap inside one frame shows both edges";
}

TEST_F(Space, OrthographicCameraMapsScreenAndWorldBothWays)
{
    // 720 x 1280 screen, half-height 6.4 units: 100 pixels per unit.
    Camera& camera = MakeMainCamera({1, 2, -10}, 6.4f);
    EXPECT_EQ(Camera::Main(), &camera);
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 100);
    // The z given is the distance in front of the camera, so -10 + 10 lands on 0. The middle of
    // the screen, (360, 640), lands on the camera's own x and y.
    const Vec3 centre = camera.ScreenToWorldPoint({360, 640, 10});
    EXPECT_FLOAT_EQ(centre.x, 1);
    EXPECT_FLOAT_EQ(centre.y, 2);
    EXPECT_FLOAT_EQ(centre.z, 0);
    // x: (2.5 - 1) * 100 + 360 = 510. y: (0 - 2) * 100 + 640 = 440.
    const Vec3 screen = camera.WorldToScreenPoint({2.5f, 0, 0});
    EXPECT_FLOAT_EQ(screen.x, 510);
    EXPECT_FLOAT_EQ(screen.y, 440);

    camera.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // 100 pixels right of the centre is one unit along the camera's right, which after a quarter
    // turn is world +y: (1, 2 + 1).
    const Vec3 turned = camera.ScreenToWorldPoint({460, 640, 0});
    EXPECT_NEAR(turned.x, 1, 1e-5);
    EXPECT_NEAR(turned.y, 3, 1e-5);
    const Vec3 back = camera.WorldToScreenPoint(turned);
    EXPECT_NEAR(back.x, 460, 1e-3);
    EXPECT_NEAR(back.y, 640, 1e-3);
}

TEST_F(Space, RaycastFindsTheNearestActiveBoxWithinReach)
{
    MakeBox("far", {0, 0, 20}, {4, 4, 1});
    BoxCollider& near = MakeBox("near", {0, 0, 5}, {4, 4, 1});
    // Nearer to the ray's start along z, but 10 units to the side, so the ray must pass it by.
    MakeBox("aside", {10, 0, 1}, {1, 1, 1});
    const Ray ray{{0, 0, -10}, {0, 0, 1}};

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 500, hit));
    EXPECT_EQ(hit.collider, &near);
    // The near box's front face is at 5 - 0.5 = 4.5, and 4.5 - (-10) = 14.5. A reach of 14
    // therefore stops short of it.
    EXPECT_FLOAT_EQ(hit.distance, 14.5f);
    EXPECT_FLOAT_EQ(hit.point.z, 4.5f);

    EXPECT_FALSE(Physics::Raycast(ray, 14, hit)) << "beyond the maximum distance";

    near.GetObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, 500, hit));
    EXPECT_EQ(hit.collider->GetObject().Name(), "far");

    // Switched on again first, so that the next miss is due to the destruction and not to the box
    // being inactive.
    near.GetObject().SetActive(true);
    near.GetObject().Destroy();
    world.Step();
    ASSERT_TRUE(Physics::Raycast(ray, 500, hit));
    EXPECT_EQ(hit.collider->GetObject().Name(), "far");
}

TEST_F(Space, RaycastRespectsScaleAndRotationOfTheBox)
{
    BoxCollider& box = MakeBox("board", {0, 0, 0}, {1, 1, 1});
    box.GetTransform().SetLocalScale({10, 2, 1});
    // The scaled box is 10 by 2, and the quarter turn makes it reach 5 along y and 1 along x. So
    // 4.9 hits along y and misses along x.
    box.GetTransform().SetLocalEulerAngles({0, 0, 90});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({{0, 4.9f, -10}, {0, 0, 1}}, 100, hit)) << "rotated: long along y";
    EXPECT_FALSE(Physics::Raycast({{4.9f, 0, -10}, {0, 0, 1}}, 100, hit)) << "rotated: short along x";
}

TEST(RandomNumbers, RangeIsHalfOpenAndSeedRepeats)
{
    Random random(7);
    std::vector<int> first;
    bool sawLow = false;
    // With three possible values, 2000 draws leave practically no chance of never seeing the low
    // end. The first ten are kept to compare after reseeding.
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(3, 6);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 6);
        sawLow = sawLow || value == 3;
        if (i < 10)
            first.push_back(value);
    }
    EXPECT_TRUE(sawLow);
    // An empty range gives its lower bound.
    EXPECT_EQ(random.Range(4, 4), 4);
    random.Seed(7);
    for (int value : first)
        EXPECT_EQ(random.Range(3, 6), value);
}

TEST(GameTime, LongFramesAreCappedAndTheFrameCountGrows)
{
    TestWorld world;
    world.Step(5.0);
    EXPECT_FLOAT_EQ(world.Runtime().GetTime().DeltaTime(), static_cast<float>(Time::MAXIMUM_DELTA_SECONDS));
    EXPECT_EQ(world.Runtime().GetTime().FrameCount(), 1);
    EXPECT_FLOAT_EQ(world.Runtime().GetTime().RealtimeSinceStartup(), 5.0f) << "real time is not capped";
}

} // namespace
