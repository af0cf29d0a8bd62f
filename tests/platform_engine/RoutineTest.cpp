/*
 * Pins down the life of coroutines started on a component: they run inside StartRoutine up to
 * their first wait, go on as the world is stepped, and end by finishing, throwing, being stopped
 * or losing their component. The routines report through pointers to the tests' own locals, so
 * those locals must outlive the frames that are stepped. The fixture gives every test a fresh
 * world with one host object, and the scheduler's running count shows whether anything is left
 * over.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "support/TestWorld.h"

using namespace Engine;
using Testing::TestWorld;

namespace {

struct Host : Component {};

Routine CountFrames(std::vector<std::int64_t>* frames, Time* time, int waits)
{
    for (int i = 0; i < waits; ++i) {
        co_await WaitFrames{1};
        frames->push_back(time->FrameCount());
    }
}

Routine WaitThen(float seconds, bool realTime, int* done)
{
    if (realTime)
        co_await WaitRealSeconds{seconds};
    else
        co_await WaitSeconds{seconds};
    ++*done;
}

Routine Leaf(int* counter)
{
    ++*counter;
    co_return;
}

// Runs one Leaf per level from depth down to 0, deepest first, so a depth of 500 raises the
// counter 501 times.
Routine Nested(int depth, int* counter)
{
    if (depth > 0)
        co_await Nested(depth - 1, counter);
    co_await Leaf(counter);
}

Routine ManyInstantChildren(int count, int* counter)
{
    for (int i = 0; i < count; ++i)
        co_await Leaf(counter);
}

Routine ChildThatWaits(std::vector<std::string>* log)
{
    log->push_back("child start");
    co_await WaitFrames{2};
    log->push_back("child end");
}

Routine ParentOfWaitingChild(std::vector<std::string>* log)
{
    log->push_back("parent start");
    co_await ChildThatWaits(log);
    log->push_back("parent end");
}

Routine Throws()
{
    co_await WaitFrames{1};
    throw std::runtime_error("broken step");
}

class Routines : public ::testing::Test {
protected:
    TestWorld world;
    Runtime& runtime = world.Runtime();
    Host& host = runtime.CreateObject("host").AddComponent<Host>();
};

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenOncePerFrame)
{
    std::vector<std::int64_t> frames;
    host.StartRoutine(CountFrames(&frames, &runtime.GetTime(), 3));
    EXPECT_TRUE(frames.empty());
    world.StepFrames(5);
    // The routine starts before frame 1 and each one-frame wait resumes in the next frame, giving
    // 1, 2, 3. The two further frames add nothing because the loop has ended.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(runtime.GetScheduler().RunningRoutineCount(), 0);
}

TEST_F(Routines, WaitsOnGameTimeFollowTheTimeScaleAndRealTimeDoesNot)
{
    int game = 0;
    int real = 0;
    runtime.GetTime().SetTimeScale(0.5f);
    host.StartRoutine(WaitThen(0.5f, false, &game));
    host.StartRoutine(WaitThen(0.5f, true, &real));
    // Two steps of 0.25 s give 0.5 s of real time but only 0.25 s of game time at scale 0.5, so
    // just the real-time wait is over. The second StepFor brings game time to 0.5 s.
    world.StepFor(0.5, 0.25);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    world.StepFor(0.5, 0.25);
    EXPECT_EQ(game, 1);
    EXPECT_FLOAT_EQ(runtime.GetTime().GameTime(), 0.5f);
    EXPECT_FLOAT_EQ(runtime.GetTime().UnscaledTime(), 1.0f);
}

TEST_F(Routines, ZeroSecondWaitStillWaitsAFrame)
{
    int done = 0;
    host.StartRoutine(WaitThen(0, false, &done));
    EXPECT_EQ(done, 0);
    world.Step();
    EXPECT_EQ(done, 1);
}

TEST_F(Routines, AwaitedRoutineThatWaitsHandsBackToItsParent)
{
    std::vector<std::string> log;
    host.StartRoutine(ParentOfWaitingChild(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    world.StepFrames(2);
    // The parent resumes in the same frame in which its child ends; no extra frame lies between
    // the two last entries.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(Routines, LongChainsOfInstantChildrenDoNotGrowTheStack)
{
    int counter = 0;
    // None of these children ever waits, so the whole loop runs inside StartRoutine. If each
    // child's return to its parent kept a stack frame, 200000 of them would overflow the stack.
    host.StartRoutine(ManyInstantChildren(200000, &counter));
    EXPECT_EQ(counter, 200000);
    counter = 0;
    host.StartRoutine(Nested(500, &counter));
    EXPECT_EQ(counter, 501);
}

TEST_F(Routines, EndWithTheirComponentAndWhenStopped)
{
    std::vector<std::int64_t> frames;
    const RoutineId stopped = host.StartRoutine(CountFrames(&frames, &runtime.GetTime(), 10));
    world.Step();
    host.StopRoutine(stopped);
    world.StepFrames(3);
    EXPECT_EQ(frames.size(), 1u);

    std::vector<std::int64_t> orphaned;
    host.StartRoutine(CountFrames(&orphaned, &runtime.GetTime(), 10));
    world.Step();
    host.GetObject().Destroy();
    world.StepFrames(3);
    EXPECT_EQ(orphaned.size(), 1u);
    EXPECT_EQ(runtime.GetScheduler().RunningRoutineCount(), 0);
}

TEST_F(Routines, HeldWhileTheirObjectIsHidden)
{
    std::vector<std::int64_t> frames;
    host.StartRoutine(CountFrames(&frames, &runtime.GetTime(), 2));
    host.GetObject().SetActive(false);
    // Frames spent hidden do not count towards the wait. Both one-frame waits are still to come
    // when the object is shown again, and three frames are enough for them.
    world.StepFrames(3);
    EXPECT_TRUE(frames.empty());
    host.GetObject().SetActive(true);
    world.StepFrames(3);
    EXPECT_EQ(frames.size(), 2u);
}

TEST_F(Routines, AnErrorEndsTheRoutineWithALogLine)
{
    Log::Capture log;
    host.StartRoutine(Throws());
    world.StepFrames(2);
    EXPECT_EQ(log.Count(Log::Level::Error, "broken step"), 1);
    EXPECT_EQ(runtime.GetScheduler().RunningRoutineCount(), 0);
}

} // namespace
