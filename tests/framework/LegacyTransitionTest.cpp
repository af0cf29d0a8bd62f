/*
 * Checks a screen transition driven by "Show" and "Hide" animation clips, frame by frame. Each
 * test builds a live screen, starts a show or hide, steps the world, then reads the panel's x and
 * the journal the controller writes to. The frame counts rest on steps of 1/16 s, so the
 * half-second clips take eight frames at speed 1 and four at speed 2. Make has to run before X(),
 * because it sets the panel that X() reads.
 */
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "framework/view/SceneLegacyAnimation.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Log.h"

using namespace Testing;
using Orvel::View::SceneLegacyAnimation;

namespace {

/// A clip moving the object's local x between two values over half a second.
std::shared_ptr<Engine::AnimationClip> MoveClip(const char* name, float from, float to)
{
    auto clip = std::make_shared<Engine::AnimationClip>(name, 0.5f);
    clip->AddTransformTrack("", Engine::TransformProperty::LocalPositionX, {{{0, from}, {0.5f, to}}});
    return clip;
}

class LegacyMotion : public ::testing::Test, public ScreenWorld {
protected:
    /// A screen whose transition plays the given clips.
    SceneLegacyAnimation& Make(bool withClips, bool withPlayer = true)
    {
        // The tree is assembled before AddLive takes ownership of it. Moving a unique_ptr does not
        // relocate its object, so the panel pointer and the returned reference still refer to the
        // live screen. Without a player, withClips has no effect.
        auto root = std::make_unique<Engine::Object>("Screen");
        root->AddComponent<JournalController>(journal, "Screen", false);
        auto panelOwned = std::make_unique<Engine::Object>("Panel");
        if (withPlayer) {
            auto& player = panelOwned->AddComponent<Engine::Animation>();
            if (withClips) {
                player.AddClip(MoveClip("Show", 100, 0));
                player.AddClip(MoveClip("Hide", 0, 100));
            }
        }
        auto& animation = panelOwned->AddComponent<SceneLegacyAnimation>();
        panel = &root->AddChild(std::move(panelOwned));
        runtime.AddLive(std::move(root));
        return animation;
    }

    float X() const { return panel->GetTransform().LocalPosition().x; }

    Engine::Object* panel = nullptr;
};

TEST_F(LegacyMotion, PlaysEachClipInTheAnimationDurationAndReportsOneFrameAfterItsEnd)
{
    UseExactDurations();
    SceneLegacyAnimation& animation = Make(true);
    // The speeds are in place before the first frame: 0.5 s of clip over a duration of 0.25 s
    // gives 2.
    EXPECT_FLOAT_EQ(animation.GetAnimation()->GetState("Show")->GetSpeed(), 2) << "half a second of clip in a quarter";
    EXPECT_FLOAT_EQ(animation.GetAnimation()->GetState("Hide")->GetSpeed(), 2);
    Step();
    EXPECT_FLOAT_EQ(X(), 100) << "first pose of the show clip";

    animation.StartShow();
    // The clip first moves in the fourth frame: 1/16 s at speed 2 is 0.125 s of clip, a quarter of
    // the way from 100 to 0.
    Step(4);
    EXPECT_FLOAT_EQ(X(), 75);
    Step(3);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal, (Journal{"Screen.OnShown"}));
    EXPECT_FALSE(animation.IsPlayingLegacyAnim());
    EXPECT_FALSE(animation.GetAnimation()->IsPlaying());

    animation.StartHide();
    // Hiding follows the same count as showing: three frames before movement, four of movement and
    // one more for the report.
    Step(8);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_EQ(journal, (Journal{"Screen.OnShown", "Screen.OnHidden"}));
}

TEST_F(LegacyMotion, ClipsKeepTheirOwnSpeedWithoutADuration)
{
    struct Case {
        const char* name;
        float duration;
    };
    // NaN is neither equal to zero nor below it, so it needs a case of its own.
    const Case cases[] = {{"zero", 0}, {"negative", -1}, {"not a number", std::numeric_limits<float>::quiet_NaN()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Manager::SetSceneAnimationDuration(c.duration);
        SceneLegacyAnimation& animation = Make(true);
        EXPECT_FLOAT_EQ(animation.GetAnimation()->GetState("Show")->GetSpeed(), 1);
        Step();
        animation.StartShow();
        // Movement fills frames 4 to 11, so the journal is still empty here and the report follows
        // within the next two frames.
        Step(4 + 7);
        EXPECT_TRUE(journal.empty()) << "a half-second clip at its own speed takes eight frames";
        Step(2);
        EXPECT_EQ(journal, (Journal{"Screen.OnShown"}));
        // The screen is removed before the next case builds another with the same name.
        animation.GetObject().Root().Destroy();
        Step();
    }
}

TEST_F(LegacyMotion, WithoutTheClipsOrThePlayerTheScreenChangesAtOnce)
{
    for (bool withPlayer : {true, false}) {
        SCOPED_TRACE(withPlayer ? "player without clips" : "no player");
        journal.clear();
        SceneLegacyAnimation& animation = Make(false, withPlayer);
        Step();
        // Capturing starts after the screen is built, so the counts cover just the errors from
        // this case's show and hide.
        Engine::Log::Capture capture;
        animation.StartShow();
        Step(4);
        EXPECT_EQ(journal, (Journal{"Screen.OnShown"}));
        animation.StartHide();
        Step(4);
        EXPECT_EQ(journal, (Journal{"Screen.OnShown", "Screen.OnHidden"}));
        EXPECT_EQ(capture.Count(Engine::Log::Level::Error, "\"Show\""), 1);
        EXPECT_EQ(capture.Count(Engine::Log::Level::Error, "\"Hide\""), 1);
    }
}

} // namespace
