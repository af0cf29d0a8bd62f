/*
 * Steps a test world by exact amounts of real time and compares a journal of Tweener callbacks
 * with the expected one. The recorder turns progress values and the end call into text, so one
 * vector comparison checks values, order and number of calls together. A run starts with Play and
 * advances as the world is stepped.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/view/Tweener.h"
#include "platform/engine/Runtime.h"
#include "support/TestWorld.h"

using Orvel::View::Tweener;
using Testing::TestWorld;

namespace {

/// Writes every progress value and the end of each run into a journal.
class ProgressRecorder : public Tweener {
public:
    explicit ProgressRecorder(float durationSeconds) { m_AnimationDuration = durationSeconds; }
    std::vector<std::string> journal;

protected:
    void ApplyProgress(float progress) override { journal.push_back(std::to_string(progress)); }
    void OnEndAnimation() override { journal.push_back("end"); }
};

// Uses the same conversion as the recorder, so both sides round to six decimals and match as text.
std::string P(float progress)
{
    return std::to_string(progress);
}

class TweenerRun : public ::testing::Test {
protected:
    ProgressRecorder& Make(float duration)
    {
        return runtime.CreateObject("tweener").AddComponent<ProgressRecorder>(duration);
    }

    // Steps of 1/8 s keep real time exact in binary.
    static constexpr double STEP = 0.125;
    TestWorld world;
    Engine::Runtime& runtime = world.Runtime();
};

TEST_F(TweenerRun, ProgressGrowsWithRealTimeAndEndsWithExactlyOneThenTheEnd)
{
    ProgressRecorder& tweener = Make(0.5f);
    world.Step(STEP);
    tweener.Play();
    EXPECT_TRUE(tweener.journal.empty()) << "the first progress comes with the next frame hook";
    // One step adds 0.125 / 0.5 = 0.25, so four steps finish the run; the two spare ones would
    // reveal a second end.
    world.StepFrames(6, STEP);
    EXPECT_EQ(tweener.journal, (std::vector<std::string>{P(0.25f), P(0.5f), P(0.75f), P(1), "end"}));
    EXPECT_FALSE(tweener.IsPlaying());
}

TEST_F(TweenerRun, RunsOnRealTimeWhateverTheTimeScale)
{
    ProgressRecorder& tweener = Make(0.5f);
    runtime.GetTime().SetTimeScale(0);
    tweener.Play();
    world.StepFrames(2, STEP);
    EXPECT_EQ(tweener.journal, (std::vector<std::string>{P(0.25f), P(0.5f)}));
}

TEST_F(TweenerRun, PlayDuringARunRestartsItFromZero)
{
    ProgressRecorder& tweener = Make(0.5f);
    tweener.Play();
    world.StepFrames(3, STEP);
    tweener.Play();
    // Without the restart the first of these steps would record 1 instead of 0.25.
    world.StepFrames(5, STEP);
    EXPECT_EQ(tweener.journal,
              (std::vector<std::string>{P(0.25f), P(0.5f), P(0.75f), P(0.25f), P(0.5f), P(0.75f), P(1), "end"}));
}

TEST_F(TweenerRun, DurationWithoutLengthAppliesOneAndEndsAtOnce)
{
    // NaN needs its own case because a check such as duration <= 0 is false for it.
    for (const float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(duration);
        ProgressRecorder& tweener = Make(duration);
        tweener.Play();
        world.StepFrames(3, STEP);
        EXPECT_EQ(tweener.journal, (std::vector<std::string>{P(1), "end"}));
    }
}

TEST_F(TweenerRun, LongFrameClampsTheProgressToOne)
{
    ProgressRecorder& tweener = Make(0.5f);
    tweener.Play();
    world.Step(0.25);
    // Elapsed time is now 1.25 s, and 1.25 / 0.5 = 2.5 before clamping.
    world.Step(1.0);
    EXPECT_EQ(tweener.journal, (std::vector<std::string>{P(0.5f), P(1), "end"}));
}

} // namespace
