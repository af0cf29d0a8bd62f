/*
 * Checks how an animation component turns clip time into values on its own object and its
 * children. Each test starts with one clip that moves a grandchild and fades the root, then reads
 * the results from the title's local x and the alpha field. Time moves in two ways: states are set
 * by hand and applied with Sample, or Play lets the stepped world advance them. Later tests cover
 * wrapping, blending by weight, replacing a clip under its name and tracks whose path leads
 * nowhere.
 */
#include <memory>

#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Object.h"

namespace {

using namespace Engine;

constexpr double QUARTER = 0.25;

/// Stands in for a component with a float that a generic track animates.
struct Faded : Component {
    float alpha = 0.5f;
};

/// A 2-second clip: the child "Panel/Title" moves on x from 0 to 10 and back
/// to 4; the object's own alpha goes from 0 to 1 over the first second.
std::shared_ptr<AnimationClip> ShowClip()
{
    auto clip = std::make_shared<AnimationClip>("Show", 2.0f);
    // Keys are pairs of time in seconds and value, with straight lines between them: at 1.5 s,
    // halfway from 10 to 4, x is 7.
    clip->AddTransformTrack("Panel/Title", TransformProperty::LocalPositionX, {{{0, 0}, {1, 10}, {2, 4}}});
    // Setter and getter use the Faded component without asking whether it is there, so an object
    // that plays this clip must have one. SetUp adds it before the clip.
    clip->AddFloatTrack(
        "", {{{0, 0}, {1, 1}}}, [](Object& target, float value) { target.GetComponent<Faded>()->alpha = value; },
        [](const Object& target) { return target.GetComponent<Faded>()->alpha; });
    return clip;
}

class AnimationTest : public testing::Test {
protected:
    // Builds Screen > Panel > Title. Track paths are resolved from the object that holds the
    // Animation, so these names must match the clip's "Panel/Title".
    void SetUp() override
    {
        Runtime& runtime = m_World.Runtime();
        m_Root = &runtime.CreateObject("Screen");
        m_Faded = &m_Root->AddComponent<Faded>();
        Object& panel = runtime.CreateObject("Panel", m_Root);
        m_Title = &runtime.CreateObject("Title", &panel);
        m_Animation = &m_Root->AddComponent<Animation>();
        m_Animation->AddClip(ShowClip());
    }

    float TitleX() const { return m_Title->GetTransform().LocalPosition().x; }

    Testing::TestWorld m_World;
    Object* m_Root = nullptr;
    Object* m_Title = nullptr;
    Faded* m_Faded = nullptr;
    Animation* m_Animation = nullptr;
};

TEST_F(AnimationTest, SamplesTheEnabledStateAtNormalizedTimes)
{
    struct Case {
        float normalizedTime;
        float titleX;
        float alpha;
    };
    // Normalized time is multiplied by the length of 2 s: 0.75 is 1.5 s and gives x 7. Beyond
    // either end the pose is held, so 1.5 (3 s) shows the last key and -1 the first. Alpha has no
    // key after 1 s and stays at 1.
    const Case cases[] = {{0, 0, 0}, {0.25f, 5, 0.5f}, {0.5f, 10, 1}, {0.75f, 7, 1}, {1, 4, 1}, {1.5f, 4, 1}, {-1, 0, 0}};
    AnimationState* state = m_Animation->GetState("Show");
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->GetLength(), 2);
    state->SetEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normalizedTime);
        state->SetNormalizedTime(c.normalizedTime);
        // The state keeps the time it was given, even outside the clip: 1.5 reads back as 3 s.
        // Only the sampled pose is limited to the clip.
        EXPECT_FLOAT_EQ(state->GetTime(), c.normalizedTime * 2);
        m_Animation->Sample();
        EXPECT_FLOAT_EQ(TitleX(), c.titleX);
        EXPECT_FLOAT_EQ(m_Faded->alpha, c.alpha);
    }
}

TEST_F(AnimationTest, HandDrivenStatesAreNotAdvancedOrSampledByTheComponent)
{
    AnimationState* state = m_Animation->GetState("Show");
    state->SetEnabled(true);
    state->SetTime(0.5f);
    m_World.StepFrames(4, QUARTER);
    EXPECT_FLOAT_EQ(state->GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(TitleX(), 0) << "nothing applied until Sample";
    // An enabled state counts as playing even though Play was never called and the component
    // leaves its time alone.
    EXPECT_TRUE(m_Animation->IsPlaying());
    m_Animation->Sample();
    EXPECT_FLOAT_EQ(TitleX(), 5);
    EXPECT_EQ(m_Animation->GetState("Hide"), nullptr);
}

TEST_F(AnimationTest, PlayAdvancesOnGameTimeAndAOnceClipEndsOnItsLastPose)
{
    EXPECT_FALSE(m_Animation->Play("Hide"));
    ASSERT_TRUE(m_Animation->Play("Show"));
    AnimationState* state = m_Animation->GetState("Show");
    state->SetSpeed(2);
    // A step of 0.25 s at speed 2 moves the state by 0.5 s, which is x 5 and a quarter of the 2 s
    // clip.
    m_World.Step(QUARTER);
    EXPECT_FLOAT_EQ(state->GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(TitleX(), 5);
    EXPECT_FLOAT_EQ(state->GetNormalizedTime(), 0.25f);

    // Playing what already plays goes on from where it is.
    ASSERT_TRUE(m_Animation->Play("Show"));
    // Two more steps add 1 s to the 0.5 s already played, giving 1.5 s. Had the second Play
    // started over, the time would be 1 s.
    m_World.StepFrames(2, QUARTER);
    EXPECT_FLOAT_EQ(state->GetTime(), 1.5f);
    EXPECT_FLOAT_EQ(TitleX(), 7);

    // 0.375 s at speed 2 adds 0.75 s and reaches 2.25 s, past the end. The last pose is still
    // applied before the state stops and rewinds.
    m_World.Step(QUARTER * 1.5);
    EXPECT_FLOAT_EQ(TitleX(), 4) << "the end pose is shown";
    EXPECT_FALSE(m_Animation->IsPlaying());
    EXPECT_FALSE(state->IsEnabled());
    EXPECT_FLOAT_EQ(state->GetTime(), 0) << "and the state rewound";

    // Moves the title away from the end pose, so that any further write by the stopped clip would
    // show.
    m_Title->GetTransform().SetLocalPosition({-1, 0, 0});
    m_World.Step(QUARTER);
    EXPECT_FLOAT_EQ(TitleX(), -1) << "a stopped clip leaves the object alone";
}

TEST_F(AnimationTest, WrapModesMapTimeIntoTheClip)
{
    struct Case {
        const char* name;
        WrapMode mode;
        float time;
        float clipTime;
        bool stillPlaying;
    };
    const Case cases[] = {
        {"loop wraps", WrapMode::Loop, 2.5f, 0.5f, true},
        {"ping-pong comes back", WrapMode::PingPong, 2.5f, 1.5f, true},
        {"clamp forever holds the end", WrapMode::ClampForever, 2.5f, 2, true},
        {"once stops", WrapMode::Once, 2.5f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first three cases leave the state playing, and Play would simply carry on with it.
        // Stopping gives each mode a fresh start.
        m_Animation->Stop();
        AnimationState* state = m_Animation->GetState("Show");
        state->SetWrapMode(c.mode);
        ASSERT_TRUE(m_Animation->Play("Show"));
        // Starts a quarter second early so that the step lands on 2.5 s. In a 2 s clip, Loop wraps
        // that to 0.5 and PingPong runs back from the end to 1.5.
        state->SetTime(c.time - 0.25f);
        m_World.Step(QUARTER);
        EXPECT_EQ(m_Animation->IsPlaying(), c.stillPlaying);
        // The Once case has stopped and rewound by now, so its clip time is not compared.
        if (c.stillPlaying) {
            EXPECT_FLOAT_EQ(state->ClipTime(), c.clipTime);
        }
    }
    // The clip's own mode applies when the state's is Default.
    AnimationState* state = m_Animation->GetState("Show");
    state->SetWrapMode(WrapMode::Default);
    EXPECT_EQ(state->GetWrapMode(), WrapMode::Once);
}

TEST_F(AnimationTest, PlayStopsTheOthersAndStatesBlendByWeight)
{
    auto hide = std::make_shared<AnimationClip>("Hide", 1.0f);
    hide->AddTransformTrack("Panel/Title", TransformProperty::LocalPositionX, {{{0, 20}, {1, 30}}});
    m_Animation->AddClip(hide);
    AnimationState* show = m_Animation->GetState("Show");
    AnimationState* other = m_Animation->GetState("Hide");

    m_Animation->Play("Show");
    show->SetTime(1);
    m_Animation->Play("Hide");
    EXPECT_FALSE(show->IsEnabled());
    EXPECT_FLOAT_EQ(show->GetTime(), 0) << "a stopped state rewinds";

    struct Case {
        const char* name;
        float showWeight;
        float hideWeight;
        AnimationBlendMode hideMode;
        float startX;
        float expectedX;
    };
    // Show gives x 10 and Hide gives 25. Even weights: (10 + 25) / 2 = 17.5. Weights 3 and 1: (30
    // + 25) / 4 = 13.75. A lone weight of 0.5 keeps half of the present 8: 4 + 12.5 = 16.5.
    // Additive takes Hide's change from its first key, 25 - 20 = 5, and puts it on top of 10.
    const Case cases[] = {
        {"even weights average", 1, 1, AnimationBlendMode::Blend, 0, 17.5f},
        {"weights count", 3, 1, AnimationBlendMode::Blend, 0, 13.75f},
        {"a weight below one keeps part of the present value", 0, 0.5f, AnimationBlendMode::Blend, 8, 16.5f},
        {"additive adds its change from the first pose", 1, 1, AnimationBlendMode::Additive, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for every case, because a total weight below one mixes the present position
        // into the result.
        m_Title->GetTransform().SetLocalPosition({c.startX, 0, 0});
        show->SetEnabled(c.showWeight > 0);
        show->SetWeight(c.showWeight);
        show->SetTime(1); // x 10
        other->SetEnabled(true);
        other->SetWeight(c.hideWeight);
        other->SetBlendMode(c.hideMode);
        other->SetTime(0.5f); // x 25
        m_Animation->Sample();
        EXPECT_FLOAT_EQ(TitleX(), c.expectedX);
    }
    m_Animation->Stop();
    EXPECT_FALSE(m_Animation->IsPlaying());
}

TEST_F(AnimationTest, AClipAddedUnderATakenNameResetsTheStateInPlace)
{
    AnimationState* state = m_Animation->GetState("Show");
    m_Animation->Play("Show");
    m_World.Step(QUARTER);

    auto faster = std::make_shared<AnimationClip>("Show", 1.0f);
    faster->AddTransformTrack("Panel/Title", TransformProperty::LocalPositionX, {{{0, 0}, {1, 8}}});
    m_Animation->AddClip(faster);

    // Callers may keep a state pointer across AddClip: the same state object takes the new clip
    // and goes back to disabled at time 0. The new clip climbs to 8 in 1 s, so a quarter second of
    // play gives x 2.
    ASSERT_EQ(m_Animation->GetState("Show"), state);
    EXPECT_EQ(m_Animation->GetClipCount(), 1);
    EXPECT_FALSE(state->IsEnabled());
    EXPECT_FLOAT_EQ(state->GetTime(), 0);
    EXPECT_FLOAT_EQ(state->GetLength(), 1);
    m_Animation->Play("Show");
    m_World.Step(QUARTER);
    EXPECT_FLOAT_EQ(TitleX(), 2);
}

TEST_F(AnimationTest, MissingPathsAreSkipped)
{
    auto clip = std::make_shared<AnimationClip>("Broken", 1.0f);
    clip->AddTransformTrack("Panel/Nobody", TransformProperty::LocalScaleX, {{{0, 3}}});
    // This second track has a path that exists. It must still be applied although the track before
    // it found no object; scale x therefore keeps its 1 while y becomes 3.
    clip->AddTransformTrack("Panel", TransformProperty::LocalScaleY, {{{0, 3}}});
    m_Animation->AddClip(clip);
    ASSERT_TRUE(m_Animation->Play("Broken"));
    m_World.Step(QUARTER);
    EXPECT_FLOAT_EQ(m_Root->FindChild("Panel")->GetTransform().LocalScale().y, 3);
    EXPECT_FLOAT_EQ(m_Root->FindChild("Panel")->GetTransform().LocalScale().x, 1);
}

} // namespace
