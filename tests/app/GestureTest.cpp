/*
 * Plays taps, drags and key presses into an input object frame by frame and checks what the game
 * would see. A gesture is fed the seconds since its start, queues its events and tells whether it
 * goes on; starting the input's frame then makes those events visible. Tests of a drag's shape ask
 * for its position at a given time instead, without feeding it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/play/Gesture.h"
#include "platform/engine/Input.h"

namespace {

using App::DragPath;
using App::Gesture;
using Engine::Vec2;

/// Feeds one frame of the gesture and applies it as the runtime's input pass does.
bool FeedFrame(Gesture& gesture, Engine::Input& input, double elapsed)
{
    // Feeding comes first, because BeginFrame is what turns the queued events into this frame's
    // state. In the other order the checks would lag one frame behind.
    const bool goesOn = gesture.Feed(input, elapsed);
    input.BeginFrame();
    return goesOn;
}

TEST(Gesture, ATapPressesHoldsAndReleasesOnItsPoint)
{
    Engine::Input input;
    Gesture tap = Gesture::Tap({100, 200}, 0.1);
    ASSERT_TRUE(FeedFrame(tap, input, 0));
    EXPECT_TRUE(input.RawPointer().pressed);
    EXPECT_EQ(input.RawPointer().position, (Vec2{100, 200}));
    ASSERT_TRUE(FeedFrame(tap, input, 0.05));
    EXPECT_TRUE(input.RawPointer().held);
    // The frame that releases already returns false, so a caller must still process the input
    // after the gesture says it has ended.
    EXPECT_FALSE(FeedFrame(tap, input, 0.1)) << "released once held for its time";
    EXPECT_TRUE(input.RawPointer().released);
    EXPECT_EQ(input.RawPointer().position, (Vec2{100, 200}));
    EXPECT_FALSE(FeedFrame(tap, input, 0.2)) << "an ended gesture queues nothing more";
    EXPECT_FALSE(input.RawPointer().pressed || input.RawPointer().released);
}

// Uses a level path of 400 pixels without tremble, so positions can be computed by hand: 0.1 s of
// pressing, 0.5 s of moving and 0.1 s of rest.
TEST(Gesture, ADragWaitsOnItsStartThenMovesEasedAlongItsBowAndLetsGoOnItsEnd)
{
    DragPath path;
    path.from = {0, 0};
    path.to = {400, 0};
    path.bow = 0.1f;
    path.pressSeconds = 0.1;
    path.moveSeconds = 0.5;
    path.restSeconds = 0.1;
    path.tremblePixels = 0;
    const Gesture drag = Gesture::Drag(path, 1);

    EXPECT_EQ(drag.PositionAt(0.05), path.from) << "still on the entry just pressed";
    EXPECT_EQ(drag.PositionAt(0.65), path.to) << "resting on its end";
    // Half of the moving time after the press, where the easing has covered half the way.
    const Vec2 middle = drag.PositionAt(0.1 + 0.25);
    EXPECT_NEAR(middle.x, 200, 1e-3);
    // A bow of 0.1 on 400 pixels is 40, and half of it is 20. The absolute value allows the curve
    // to bend to either side.
    EXPECT_NEAR(std::abs(middle.y), 0.5f * 0.1f * 400, 1e-3) << "the curve's middle stands off the line by half the bow";
    // A tenth of the moving time has passed, so even speed would give 40 pixels; easing must give
    // less.
    EXPECT_LT(drag.PositionAt(0.1 + 0.05).x, 0.1f * 400) << "slow at the start";
    EXPECT_GT(drag.PositionAt(0.1 + 0.25).x - drag.PositionAt(0.1 + 0.2).x, drag.PositionAt(0.1 + 0.05).x - drag.PositionAt(0.1).x)
        << "fastest in the middle";

    Gesture fed = Gesture::Drag(path, 1);
    Engine::Input input;
    int frames = 0;
    // The limit of 100 ends the loop if the gesture never finishes; about 42 frames are expected
    // for 0.7 s at 60 a second.
    for (double elapsed = 0; FeedFrame(fed, input, elapsed); elapsed += 1.0 / 60)
        ASSERT_LT(++frames, 100);
    EXPECT_TRUE(input.RawPointer().released);
    EXPECT_EQ(input.RawPointer().position, path.to);
    EXPECT_NEAR(frames, 0.7 * 60, 2) << "one event a frame for as long as the gesture lasts";
}

TEST(Gesture, ADragWithARiseLeavesItsStartHeadingUpAndStillEndsOnItsEnd)
{
    // A place far to the side and barely above: without the rise the drag would start sideways.
    DragPath path;
    // The straight way goes 550 pixels left and only 60 up, so the upward start has to come from
    // the rise.
    path.from = {600, 100};
    path.to = {50, 160};
    path.bow = 0.15f;
    path.rise = 120;
    path.pressSeconds = 0;
    path.moveSeconds = 0.6;
    path.tremblePixels = 0;
    const Gesture drag = Gesture::Drag(path, 1);
    double elapsed = 0;
    Vec2 moved{};
    // Steps by a millisecond to find the first point at least 10 pixels from the start, whatever
    // the easing.
    while ((moved = drag.PositionAt(elapsed) - path.from).Length() < 10)
        elapsed += 0.001;
    EXPECT_GT(moved.y, 2 * std::abs(moved.x)) << "past the event system's 10-pixel threshold it has moved up, not sideways";
    EXPECT_EQ(drag.PositionAt(path.moveSeconds), path.to);
}

TEST(Gesture, TrembleStaysWithinItsPixels)
{
    DragPath path;
    path.from = {0, 0};
    path.to = {300, 300};
    path.tremblePixels = 2;
    Gesture drag = Gesture::Drag(path, 7);
    Engine::Input input;
    for (double elapsed = 0; elapsed < path.pressSeconds + path.moveSeconds; elapsed += 1.0 / 60) {
        FeedFrame(drag, input, elapsed);
        // The pointer is compared with the path at the same moment, and each axis has its own
        // limit of 2 pixels, so the distance on the diagonal may be a little larger.
        const Vec2 offset = input.RawPointer().position - drag.PositionAt(elapsed);
        EXPECT_LE(std::abs(offset.x), 2.0f);
        EXPECT_LE(std::abs(offset.y), 2.0f);
    }
}

// Down and up need separate frames, or the game would never see the key as pressed; the second
// feed also ends the gesture.
TEST(Gesture, AKeyPressGoesDownAndUpOverTwoFrames)
{
    Engine::Input input;
    Gesture back = Gesture::KeyPress(Engine::Key::Escape);
    EXPECT_TRUE(FeedFrame(back, input, 0));
    EXPECT_TRUE(input.KeyDown(Engine::Key::Escape));
    EXPECT_FALSE(FeedFrame(back, input, 1.0 / 60));
    EXPECT_FALSE(input.KeyHeld(Engine::Key::Escape));
}

} // namespace
