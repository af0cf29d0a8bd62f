#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "support/TestWorld.h"

using namespace Engine;
using Testing::TestWorld;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    TestWorld m_World;
    Runtime& m_Runtime = m_World.Runtime();
    Object& m_Hand = m_Runtime.CreateObject("Hand");
    Object& m_Other = m_Runtime.CreateObject("Other");
    Transform& m_HandTransform = m_Hand.GetTransform();
    std::vector<std::string> m_Calls;

    void Steps(int count, double seconds = 0.25) { m_World.StepFrames(count, seconds); }
    float HandX() const { return m_Hand.GetTransform().Position().x; }
    float HandScale() const { return m_Hand.GetTransform().LocalScale().x; }
    std::function<void()> Record(std::string name)
    {
        return [this, name] { m_Calls.push_back(name); };
    }
};

TEST_F(SequenceTest, AppendJoinAndIntervalPlaceTweensOnOneTimeline)
{
    // 0-1 s: x to 4, joined by the other object's x to 2; 1-1.5 s: a gap; 1.5-2.5 s: scale to 3.
    Sequence::Create()
        .Append(Tween::MoveX(m_HandTransform, 4, 1).SetEase(Ease::Linear).OnComplete(Record("move")))
        .Join(Tween::MoveX(m_Other.GetTransform(), 2, 0.5f).SetEase(Ease::Linear).OnComplete(Record("joined")))
        .AppendInterval(0.5f)
        .Append(Tween::Scale(m_HandTransform, 3, 1).SetEase(Ease::Linear).OnComplete(Record("scale")))
        .OnComplete(Record("sequence"));
    Steps(1);
    EXPECT_FLOAT_EQ(HandX(), 1);
    EXPECT_FLOAT_EQ(m_Other.GetTransform().Position().x, 1);
    EXPECT_EQ(HandScale(), 1);
    Steps(1);
    EXPECT_EQ(m_Other.GetTransform().Position().x, 2);
    EXPECT_EQ(m_Calls, std::vector<std::string>{"joined"});
    Steps(4);
    EXPECT_EQ(HandX(), 4);
    EXPECT_EQ(HandScale(), 1) << "still in the gap";
    Steps(1);
    EXPECT_FLOAT_EQ(HandScale(), 1.5f);
    Steps(3);
    EXPECT_EQ(HandScale(), 3);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"joined", "move", "scale", "sequence"}));
    EXPECT_EQ(m_Runtime.Service<TweenManager>().RunningCount(), 0);
}

TEST_F(SequenceTest, ANotANumberIntervalAddsNoTime)
{
    TweenHandle move = Tween::MoveX(m_HandTransform, 4, 0.5f).SetEase(Ease::Linear);
    Sequence::Create().AppendInterval(std::numeric_limits<float>::quiet_NaN()).Append(move).OnComplete(Record("sequence"));
    Steps(1);
    EXPECT_FLOAT_EQ(HandX(), 2);
    Steps(1);
    EXPECT_EQ(HandX(), 4);
    EXPECT_EQ(m_Calls, std::vector<std::string>{"sequence"});
}

TEST_F(SequenceTest, EachTweenReadsItsStartWhenItsTurnComes)
{
    Sequence::Create()
        .Append(Tween::MoveX(m_HandTransform, 1, 1).SetEase(Ease::Linear))
        .Append(Tween::MoveX(m_HandTransform, 3, 1).SetEase(Ease::Linear));
    Steps(6);
    EXPECT_FLOAT_EQ(HandX(), 2) << "the second move starts where the first ended";
}

TEST_F(SequenceTest, EndlessSequenceRestartsEveryTweenEachRoundWithoutDrift)
{
    struct Case {
        const char* name;
        double frame;
        int frames;
    };
    // Rounds of 3 s (a 2 s move, then a 1 s shrink); 30.5 s is 0.5 s into the 11th.
    const Case cases[] = {
        {"quarter-second steps", 0.25, 122},
        {"frames of 1/60 s", TestWorld::FRAME, 1830},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_HandTransform.SetLocalPosition({0, 0, 0});
        m_HandTransform.SetLocalScale({1, 1, 1});
        m_Calls.clear();
        Sequence sequence = Sequence::Create()
                                .Append(Tween::MoveX(m_HandTransform, 4, 2).SetEase(Ease::Linear).OnComplete(Record("move")))
                                .Append(Tween::Scale(m_HandTransform, 0, 1).SetEase(Ease::Linear))
                                .SetLoops(-1)
                                .OnComplete(Record("sequence"));
        Steps(c.frames, c.frame);
        EXPECT_NEAR(HandX(), 1, 1e-3f);
        EXPECT_EQ(HandScale(), 1) << "the shrink was put back at its start";
        EXPECT_EQ(m_Calls, std::vector<std::string>(10, "move")) << "a nested callback fires each round";
        EXPECT_TRUE(sequence.IsActive());
        sequence.Kill();
    }
}

TEST_F(SequenceTest, ASequenceNestsInsideAnotherAndRestartsWithIt)
{
    Sequence inner = Sequence::Create()
                         .Append(Tween::MoveX(m_HandTransform, 2, 1).SetEase(Ease::Linear))
                         .Append(Tween::MoveX(m_HandTransform, 4, 1).SetEase(Ease::Linear));
    Sequence outer = Sequence::Create()
                         .Append(inner)
                         .Append(Tween::Scale(m_HandTransform, 3, 1).SetEase(Ease::Linear))
                         .SetLoops(2)
                         .OnComplete(Record("outer"));
    Steps(10);
    EXPECT_EQ(HandX(), 4);
    EXPECT_FLOAT_EQ(HandScale(), 2);
    Steps(3);
    EXPECT_FLOAT_EQ(HandX(), 0.5f) << "the second round starts the nested sequence over";
    EXPECT_EQ(HandScale(), 1);
    Steps(11);
    EXPECT_EQ(HandX(), 4);
    EXPECT_EQ(HandScale(), 3);
    EXPECT_EQ(m_Calls, std::vector<std::string>{"outer"});
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, CountedRoundsEndWithTheSequenceCallbackOnce)
{
    Sequence sequence = Sequence::Create()
                            .Append(Tween::MoveX(m_HandTransform, 2, 0.5f).SetEase(Ease::Linear))
                            .SetLoops(3)
                            .SetDelay(0.5f)
                            .OnComplete(Record("sequence"));
    Steps(2);
    EXPECT_EQ(HandX(), 0) << "waits out its delay";
    Steps(3);
    EXPECT_FLOAT_EQ(HandX(), 1) << "half-way through the second round";
    Steps(3);
    EXPECT_EQ(HandX(), 2);
    EXPECT_EQ(m_Calls, std::vector<std::string>{"sequence"});
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, KillingANestedTweenOrAllStopsTheWholeSequence)
{
    struct Case {
        const char* name;
        bool killAll;
    };
    for (const Case& c : {Case{"kill through a nested handle", false}, Case{"kill all", true}}) {
        SCOPED_TRACE(c.name);
        m_HandTransform.SetLocalPosition({0, 0, 0});
        m_Calls.clear();
        TweenHandle move = Tween::MoveX(m_HandTransform, 4, 1).SetEase(Ease::Linear).OnComplete(Record("move"));
        Sequence sequence = Sequence::Create().Append(move).AppendInterval(1).SetLoops(-1).OnComplete(Record("sequence"));
        Steps(2);
        if (c.killAll)
            Tween::KillAll();
        else
            move.Kill();
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_FALSE(move.IsActive());
        Steps(8);
        EXPECT_EQ(HandX(), 2);
        EXPECT_TRUE(m_Calls.empty());
    }
}

TEST_F(SequenceTest, ALostTargetEndsTheSequenceSilently)
{
    Object& doomed = m_Runtime.CreateObject("Doomed");
    Sequence sequence = Sequence::Create()
                            .Append(Tween::MoveX(m_HandTransform, 4, 1).SetEase(Ease::Linear))
                            .Append(Tween::MoveX(doomed.GetTransform(), 4, 1))
                            .OnComplete(Record("sequence"));
    Steps(2);
    doomed.Destroy();
    Steps(8);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(HandX(), 4) << "the tween before the lost one played on";
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(m_Runtime.Service<TweenManager>().RunningCount(), 0);
}

TEST_F(SequenceTest, TweensThatCannotJoinAreRefusedWithAClearLine)
{
    Log::Capture log;
    TweenHandle running = Tween::MoveX(m_Other.GetTransform(), 4, 1).SetEase(Ease::Linear);
    Steps(1);
    Sequence late = Sequence::Create().Append(running);
    EXPECT_EQ(log.Count(Log::Level::Error, "it has started already"), 1);
    Steps(1);
    EXPECT_FLOAT_EQ(m_Other.GetTransform().Position().x, 2) << "the refused tween plays on by itself";
    EXPECT_TRUE(running.IsActive());

    late.Append(Tween::MoveX(m_Runtime.CreateObject("Spare").GetTransform(), 4, 1));
    EXPECT_EQ(log.Count(Log::Level::Error, "a sequence takes tweens only before it starts"), 1);

    Sequence itself = Sequence::Create();
    itself.Append(itself);
    EXPECT_EQ(log.Count(Log::Level::Error, "cannot contain itself"), 1);

    Sequence endlessInside = Sequence::Create().Append(Tween::MoveX(m_HandTransform, 4, 0.5f).SetEase(Ease::Linear).SetLoops(-1));
    EXPECT_EQ(log.Count(Log::Level::Error, "repeats without end"), 1);
    Steps(3);
    EXPECT_EQ(HandX(), 4);
    EXPECT_FALSE(endlessInside.IsActive()) << "the nested tween played once";
}

TEST_F(SequenceTest, ATweenNestedFromASetterDuringThePassIsTakenSafely)
{
    // Made before the pass, in this order: the tween whose setter builds, the sequence, the tween it takes.
    std::optional<Sequence> sequence;
    TweenHandle taken;
    Tween::To(
        m_Other, [](Object& object) { return object.GetTransform().Position().y; },
        [&](Object& object, float y) {
            object.GetTransform().SetPosition({0, y, 0});
            if (taken.Node()) {
                sequence->Append(taken);
                taken = {};
            }
        },
        1.0f, 1);
    sequence = Sequence::Create().OnComplete(Record("sequence"));
    taken = Tween::MoveX(m_HandTransform, 4, 0.5f).SetEase(Ease::Linear);
    Steps(1);
    EXPECT_FLOAT_EQ(HandX(), 2) << "played once, by the sequence";
    Steps(1);
    EXPECT_EQ(HandX(), 4);
    EXPECT_EQ(m_Calls, std::vector<std::string>{"sequence"});
    EXPECT_EQ(m_Runtime.Service<TweenManager>().RunningCount(), 1) << "only the tween with the setter";
}

} // namespace
