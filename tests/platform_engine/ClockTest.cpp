/*
 * Checks the two sources of time behind Time: seconds that advance as the TestWorld steps frames,
 * and a wall clock that can be swapped for a manual one.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Clock.h"
#include "platform/engine/Runtime.h"
#include "support/TestWorld.h"

using namespace Engine;
using Testing::TestWorld;

namespace {

// Game time is scaled and capped per frame, unscaled time is neither. At half speed, 4 frames of
// 0.25 s give 1 s unscaled and 0.5 s of game time; one frame of 60 s adds 60 s unscaled but only
// MAXIMUM_DELTA_SECONDS to game time.
TEST(UnscaledTime, CountsRealSecondsWhateverTheTimeScaleAndTheLengthOfAFrame)
{
    struct Case {
        const char* name;
        float timeScale;
        double frame;
        int frames;
        float gameTime;
        float unscaledTime;
    };
    const Case cases[] = {
        {"plain frames", 1, 0.25, 4, 1, 1},
        {"half speed", 0.5f, 0.25, 4, 0.5f, 1},
        {"stopped", 0, 0.25, 4, 0, 1},
        {"a minute in the background", 1, 60, 1, static_cast<float>(Time::MAXIMUM_DELTA_SECONDS), 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Time& time = world.Runtime().GetTime();
        time.SetTimeScale(c.timeScale);
        world.StepFrames(c.frames, c.frame);
        EXPECT_FLOAT_EQ(time.GameTime(), c.gameTime) << "game time keeps its capped, scaled step";
        EXPECT_FLOAT_EQ(time.UnscaledTime(), c.unscaledTime);
        EXPECT_FLOAT_EQ(time.UnscaledTime(), time.RealtimeSinceStartup()) << "read at the start of the frame";
        EXPECT_LE(time.UnscaledDeltaTime(), static_cast<float>(Time::MAXIMUM_DELTA_SECONDS)) << "per-frame steps stay capped";
    }
}

TEST(WallClock, TheSystemClockServesUntilAManualOneReplacesIt)
{
    TestWorld world;
    Time& time = world.Runtime().GetTime();
    const auto before = std::chrono::system_clock::now();
    // The exact reading cannot be known, so it is bracketed by two readings of the system clock.
    const auto read = time.UtcNow();
    EXPECT_GE(read, before);
    EXPECT_LE(read, std::chrono::system_clock::now());

    ManualWallClock manual;
    time.SetWallClock(&manual);
    EXPECT_EQ(time.UtcNow(), ManualWallClock::DEFAULT_START);
    manual.Advance(std::chrono::hours(4));
    EXPECT_EQ(time.UtcNow(), ManualWallClock::DEFAULT_START + std::chrono::hours(4));
    world.StepFrames(10);
    EXPECT_EQ(time.UtcNow(), ManualWallClock::DEFAULT_START + std::chrono::hours(4)) << "frames do not move it";

    // Time refers to the manual clock by address, and that clock is destroyed before the world.
    // Null detaches it and brings the system clock back.
    time.SetWallClock(nullptr);
    EXPECT_GE(time.UtcNow(), before);
}

} // namespace
