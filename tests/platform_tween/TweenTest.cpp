#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "support/TestWorld.h"

using namespace Engine;
using Testing::TestWorld;

namespace {

constexpr double QUARTER = 0.25;

/// A component with a plain value, for the generic core.
struct Gauge : Component {
    float m_Level = 0;
};

/// Starts a linear move along x on its own object in its first Update.
struct StartsTweenInUpdate : Component {
    void Update() override
    {
        if (!m_Started) {
            m_Started = true;
            Tween::MoveX(GetTransform(), 14, 1).SetEase(Ease::Linear);
        }
    }
    bool m_Started = false;
};

class TweenTest : public ::testing::Test {
protected:
    TestWorld m_World;
    Runtime& m_Runtime = m_World.Runtime();
    Object& m_Parent = m_Runtime.CreateObject("Parent");
    Object& m_Object = m_Runtime.CreateObject("Target", &m_Parent);
    Transform& m_Transform = m_Object.GetTransform();

    void SetUp() override { m_Parent.GetTransform().SetLocalPosition({10, 0, 0}); }
    void Step(double seconds = QUARTER) { m_World.Step(seconds); }
    void Steps(int count, double seconds = QUARTER) { m_World.StepFrames(count, seconds); }
    TweenManager& Manager() { return m_Runtime.Service<TweenManager>(); }
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TweenTest, EveryKindReachesItsEndThroughTheDefaultEase)
{
    Camera& camera = m_Object.AddComponent<Camera>();
    Gauge& gauge = m_Object.AddComponent<Gauge>();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<TweenHandle()> start;
        std::function<Vec3()> read;
        Vec3 from;
        Vec3 to;
    };
    Transform& t = m_Transform;
    const Case cases[] = {
        {"Move (world, under a moved parent)", [&] { t.SetLocalPosition({1, 2, 3}); },
         [&] { return Tween::Move(t, {20, -2, 5}, 1); }, [&] { return t.Position(); }, {11, 2, 3}, {20, -2, 5}},
        {"MoveX", [&] { t.SetLocalPosition({1, 2, 3}); }, [&] { return Tween::MoveX(t, 15, 1); },
         [&] { return t.Position(); }, {11, 2, 3}, {15, 2, 3}},
        {"MoveY", [&] { t.SetLocalPosition({1, 2, 3}); }, [&] { return Tween::MoveY(t, -3.3f, 1); },
         [&] { return t.Position(); }, {11, 2, 3}, {11, -3.3f, 3}},
        {"MoveZ", [&] { t.SetLocalPosition({1, 2, 3}); }, [&] { return Tween::MoveZ(t, 7, 1); },
         [&] { return t.Position(); }, {11, 2, 3}, {11, 2, 7}},
        {"MoveLocal", [&] { t.SetLocalPosition({1, 2, 3}); }, [&] { return Tween::MoveLocal(t, {0, 0, 0}, 1); },
         [&] { return t.LocalPosition(); }, {1, 2, 3}, {0, 0, 0}},
        {"Scale (uniform)", [&] { t.SetLocalScale({0.1f, 0.1f, 0.1f}); }, [&] { return Tween::Scale(t, 1, 1); },
         [&] { return t.LocalScale(); }, {0.1f, 0.1f, 0.1f}, {1, 1, 1}},
        {"Rotate", [&] { t.SetLocalEulerAngles({0, 0, 10}); }, [&] { return Tween::Rotate(t, {0, 0, 2.7f}, 1); },
         [&] { return t.LocalEulerAngles(); }, {0, 0, 10}, {0, 0, 2.7f}},
        {"OrthoSize", [&] { camera.m_OrthographicSize = 5; }, [&] { return Tween::OrthoSize(camera, 17.8f, 1); },
         [&] { return Vec3{camera.m_OrthographicSize, 0, 0}; }, {5, 0, 0}, {17.8f, 0, 0}},
        {"To (generic)", [&] { gauge.m_Level = 0.3f; },
         [&] { return Tween::To(gauge, [](Gauge& g) { return g.m_Level; }, [](Gauge& g, float v) { g.m_Level = v; }, 0.1f, 1); },
         [&] { return Vec3{gauge.m_Level, 0, 0}; }, {0.3f, 0, 0}, {0.1f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        int completions = 0;
        c.start().OnComplete([&] { ++completions; });
        Step();
        // OutQuad at a quarter of the time: 1 - 0.75^2.
        ExpectNear(c.read(), Lerp(c.from, c.to, 0.4375f));
        Steps(2);
        EXPECT_EQ(completions, 0);
        Step();
        EXPECT_EQ(c.read(), c.to) << "the end value is set exactly";
        EXPECT_EQ(completions, 1);
        Steps(2);
        EXPECT_EQ(c.read(), c.to);
        EXPECT_EQ(completions, 1);
    }
    EXPECT_EQ(Manager().RunningCount(), 0);
}

TEST_F(TweenTest, TheChosenEaseShapesTheMiddle)
{
    Tween::MoveX(m_Transform, 11, 1).SetEase(Ease::InQuad);
    Steps(2);
    EXPECT_FLOAT_EQ(m_Transform.Position().x, 10.25f);
    Tween::KillAll();
    Tween::MoveX(m_Transform, 11.25f, 1).SetEase(Ease::OutBack);
    Steps(2);
    EXPECT_GT(m_Transform.Position().x, 11.25f) << "OutBack passes its end on the way";
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds)
{
    m_Transform.SetLocalPosition({0, 0, 0});
    int completions = 0;
    Tween::MoveX(m_Transform, 14, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Step();
    EXPECT_EQ(m_Transform.Position().x, 10) << "nothing moves during the delay";
    m_Transform.SetPosition({12, 0, 0});
    Step();
    EXPECT_EQ(m_Transform.Position().x, 12) << "the start is read at the end of the delay";
    Step();
    EXPECT_FLOAT_EQ(m_Transform.Position().x, 12.5f);
    Steps(2);
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(m_Transform.Position().x, 14);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CountedRepeatsRestartOrYoyoAndCompleteOnceAfterTheLast)
{
    struct Case {
        const char* name;
        LoopType loopType;
        float atOneAndAQuarter;
        float atEnd;
    };
    const Case cases[] = {
        {"restart", LoopType::Restart, 11, 14},
        {"yoyo", LoopType::Yoyo, 13, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Transform.SetLocalPosition({0, 0, 0});
        int completions = 0;
        TweenHandle tween =
            Tween::MoveX(m_Transform, 14, 1).SetEase(Ease::Linear).SetLoops(2, c.loopType).OnComplete([&] { ++completions; });
        Steps(4);
        EXPECT_EQ(m_Transform.Position().x, 14);
        EXPECT_EQ(completions, 0) << "not after the first round";
        Step();
        EXPECT_FLOAT_EQ(m_Transform.Position().x, c.atOneAndAQuarter);
        EXPECT_TRUE(tween.IsActive());
        Steps(3);
        EXPECT_EQ(m_Transform.Position().x, c.atEnd);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
        Steps(4);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, EndlessRepeatsCarryLeftoverTimeAndNeverDrift)
{
    struct Case {
        const char* name;
        double frame;
        int frames;
    };
    // 10 s of rounds of 0.3 s: the 34th round is a third in.
    const Case cases[] = {
        {"quarter-second steps", QUARTER, 40},
        {"frames of 1/60 s", TestWorld::FRAME, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Transform.SetLocalPosition({0, 0, 0});
        bool completed = false;
        TweenHandle tween = Tween::MoveX(m_Transform, 13, 0.3f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { completed = true; });
        Steps(c.frames, c.frame);
        EXPECT_NEAR(m_Transform.Position().x, 11, 1e-3f);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_FALSE(completed);
        tween.Kill();
    }
}

TEST_F(TweenTest, FollowsGameTimeAndItsScale)
{
    m_Transform.SetLocalPosition({0, 0, 0});
    Tween::MoveX(m_Transform, 14, 1).SetEase(Ease::Linear);
    m_Runtime.GetTime().SetTimeScale(0);
    Steps(4);
    EXPECT_EQ(m_Transform.Position().x, 10);
    m_Runtime.GetTime().SetTimeScale(0.5f);
    Steps(2);
    EXPECT_FLOAT_EQ(m_Transform.Position().x, 11);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsThereAndMovesFromTheNextFrame)
{
    m_Object.AddComponent<StartsTweenInUpdate>();
    Step();
    EXPECT_EQ(m_Transform.Position().x, 10);
    Step();
    EXPECT_FLOAT_EQ(m_Transform.Position().x, 11);
}

TEST_F(TweenTest, KillAllStopsEverythingWhereItIsAndCallsNothing)
{
    Object& other = m_Runtime.CreateObject("Other");
    int callbacks = 0;
    m_Transform.SetLocalPosition({0, 0, 0});
    TweenHandle move = Tween::MoveX(m_Transform, 14, 1).SetEase(Ease::Linear).OnComplete([&] { ++callbacks; });
    TweenHandle scale = Tween::Scale(other.GetTransform(), 3, 1).SetEase(Ease::Linear).OnComplete([&] { ++callbacks; });
    TweenHandle delayed = Tween::MoveY(other.GetTransform(), 5, 1).SetDelay(2).OnComplete([&] { ++callbacks; });
    Step();
    Tween::KillAll();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_EQ(Manager().RunningCount(), 0);
    Steps(16);
    EXPECT_FLOAT_EQ(m_Transform.Position().x, 11);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalScale().x, 1.5f);
    EXPECT_EQ(other.GetTransform().Position().y, 0);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, KillAllFromACallbackDropsTheCallbacksStillDue)
{
    std::vector<std::string> calls;
    Object& other = m_Runtime.CreateObject("Other");
    Tween::MoveX(m_Transform, 12, 1).OnComplete([&] {
        calls.push_back("first");
        Tween::KillAll();
    });
    Tween::MoveX(other.GetTransform(), 2, 1).OnComplete([&] { calls.push_back("second"); });
    TweenHandle longer = Tween::MoveY(other.GetTransform(), 4, 2).SetEase(Ease::Linear);
    Steps(4);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_FALSE(longer.IsActive());
    Steps(4);
    EXPECT_FLOAT_EQ(other.GetTransform().Position().y, 2);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsSilently)
{
    struct Case {
        const char* name;
        float delaySeconds;
        int stepsBeforeDestroy;
        bool destroyComponentOnly;
    };
    const Case cases[] = {
        {"object destroyed mid-tween", 0, 2, false},
        {"object destroyed during the delay", 1, 2, false},
        {"component target destroyed alone", 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& target = m_Runtime.CreateObject("Doomed");
        Camera& camera = target.AddComponent<Camera>();
        int callbacks = 0;
        TweenHandle move = Tween::Move(target.GetTransform(), {5, 5, 5}, 1).SetDelay(c.delaySeconds).OnComplete([&] { ++callbacks; });
        TweenHandle size = Tween::OrthoSize(camera, 9, 1).SetDelay(c.delaySeconds).OnComplete([&] { ++callbacks; });
        Steps(c.stepsBeforeDestroy);
        if (c.destroyComponentOnly)
            camera.Destroy();
        else
            target.Destroy();
        Steps(12);
        EXPECT_EQ(callbacks, c.destroyComponentOnly ? 1 : 0);
        EXPECT_FALSE(size.IsActive());
        EXPECT_EQ(move.IsActive(), false);
        EXPECT_EQ(Manager().RunningCount(), 0);
        if (c.destroyComponentOnly)
            target.Destroy();
        Step();
    }
}

TEST_F(TweenTest, ACallbackMayDestroyItsTargetOrStartANewTween)
{
    Object& piece = m_Runtime.CreateObject("Piece");
    Handle<Object> pieceHandle(&piece);
    int scaleCallbacks = 0;
    Tween::Move(piece.GetTransform(), {1, 1, 0}, 1).OnComplete([&] { pieceHandle->Destroy(); });
    Tween::Scale(piece.GetTransform(), 0.5f, 1).OnComplete([&] { ++scaleCallbacks; });
    int chained = 0;
    m_Transform.SetLocalPosition({0, 0, 0});
    Tween::MoveX(m_Transform, 14, 1).OnComplete([&] {
        Tween::MoveX(m_Transform, 18, 1).SetEase(Ease::Linear).OnComplete([&] { ++chained; });
    });
    Steps(4);
    EXPECT_FALSE(pieceHandle);
    EXPECT_EQ(scaleCallbacks, 0) << "its target went before its turn";
    EXPECT_EQ(m_Transform.Position().x, 14);
    Step();
    EXPECT_FLOAT_EQ(m_Transform.Position().x, 15) << "the chained tween plays a whole step in its first frame";
    Steps(3);
    EXPECT_EQ(m_Transform.Position().x, 18);
    EXPECT_EQ(chained, 1);
}

TEST_F(TweenTest, ShakeSwingsAroundTheStartAndEndsExactlyOnIt)
{
    struct Case {
        const char* name;
        Vec3 start;
        ShakeOptions options;
    };
    const Case cases[] = {
        {"fading", {1, 1, 1}, {0.3f, 10, 90, true}},
        {"steady, from a larger scale", {2, 2, 2}, {0.5f, 20, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Transform.SetLocalScale(c.start);
        int completions = 0;
        Tween::ShakeScale(m_Transform, 0.5f, c.options).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        float largest = 0;
        for (int frame = 0; frame < 29; ++frame) {
            Step(TestWorld::FRAME);
            const Vec3 offset = m_Transform.LocalScale() - c.start;
            largest = std::max(largest, offset.Length());
            EXPECT_EQ(offset.z, 0);
            EXPECT_LE(offset.Length(), c.options.strength + 1e-5f);
        }
        EXPECT_GT(largest, c.options.strength * 0.5f) << "it does shake";
        EXPECT_EQ(completions, 0);
        Step(TestWorld::FRAME);
        EXPECT_EQ(m_Transform.LocalScale(), c.start);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, HandleIsSafeAfterTheTweenIsGone)
{
    TweenHandle tween = Tween::MoveX(m_Transform, 12, 0.25f);
    TweenHandle empty;
    Steps(3);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(empty.IsActive());
    tween.Kill();
    empty.Kill();
    tween.SetDelay(1).SetLoops(-1).OnComplete([] { FAIL() << "a gone tween has no callback"; });
    Steps(4);
    EXPECT_EQ(m_Transform.Position().x, 12);
}

TEST_F(TweenTest, KillOneStopsOnlyIt)
{
    Object& other = m_Runtime.CreateObject("Other");
    bool called = false;
    TweenHandle killed = Tween::MoveX(m_Transform, 14, 1).SetEase(Ease::Linear).OnComplete([&] { called = true; });
    TweenHandle kept = Tween::MoveX(other.GetTransform(), 4, 1).SetEase(Ease::Linear);
    Step();
    killed.Kill();
    Steps(3);
    EXPECT_FLOAT_EQ(m_Transform.Position().x, 11);
    EXPECT_FALSE(called);
    EXPECT_EQ(other.GetTransform().Position().x, 4);
}

} // namespace

TEST(TweenDuration, ANegativeOrNotANumberDurationJumpsToTheEndAtOnce)
{
    struct Case {
        const char* name;
        float durationSeconds;
    };
    const Case cases[] = {
        {"negative", -1},
        {"not a number (a distance over a zero speed)", std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Transform& transform = world.Runtime().CreateObject("Target").GetTransform();
        int completions = 0;
        TweenHandle tween = Tween::MoveX(transform, 3, c.durationSeconds).OnComplete([&] { ++completions; });
        world.Step(QUARTER);
        EXPECT_EQ(transform.Position().x, 3);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}
