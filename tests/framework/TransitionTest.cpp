/*
 * Checks screen transitions from the request to the notification. A request first waits some
 * frames, then the show or hide step runs, and its end reaches the screen's controller as OnShown
 * or OnHidden. The tests start with the waiting in the base class, go on to each kind of motion
 * with its start and end values, and finish with screens opened through the manager. Durations
 * that frames of 1/16 s divide exactly let most of them count frames instead of allowing a
 * tolerance.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "ScreenWorld.h"

using namespace Testing;
using Orvel::View::SceneAnimation;
using Type = SceneDefaultAnimation::AnimationType;
using EaseType = Orvel::View::Tweener::EaseType;

namespace {

/// Writes the frame in which each step of the base begins.
class FrameRecorder : public SceneAnimation {
public:
    Journal steps;

protected:
    // The overrides don't call the base, so a step leaves only its name and frame number and
    // nothing is reported to a controller.
    void HideBeforeShowing() override { steps.push_back("HideBeforeShowing@" + Frame()); }
    void Show() override { steps.push_back("Show@" + Frame()); }
    void Hide() override { steps.push_back("Hide@" + Frame()); }

private:
    std::string Frame() const { return std::to_string(GetRuntime().GetTime().FrameCount()); }
};

/// A screen object made outside the manager: root controller, then whatever the case adds.
JournalController& MakeScreenRoot(ScreenWorld& screens, std::unique_ptr<Engine::Object>& root)
{
    // The returned reference points into the object that root owns. The caller finishes the tree
    // and then moves root into the runtime, which keeps the reference valid.
    root = std::make_unique<Engine::Object>("Screen");
    return root->AddComponent<JournalController>(screens.journal, "Screen", false);
}

TEST(SceneAnimationWait, ShowOrHideBeginsInTheFourthFrameAfterTheRequest)
{
    struct Case {
        const char* name;
        std::function<void(SceneAnimation&)> request;
        const char* step;
    };
    const Case cases[] = {
        {"show", [](SceneAnimation& a) { a.StartShow(); }, "Show"},
        {"hide", [](SceneAnimation& a) { a.StartHide(); }, "Hide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenWorld screens;
        FrameRecorder& recorder = screens.runtime.CreateObject("transition").AddComponent<FrameRecorder>();
        screens.Step();
        EXPECT_EQ(recorder.steps, (Journal{"HideBeforeShowing@1"})) << "not the main screen: out of view at its first frame";
        // The request falls between frames 1 and 2. Frames 2, 3 and 4 pass without a step, and the
        // step runs in frame 5.
        c.request(recorder);
        screens.Step(3);
        EXPECT_EQ(recorder.steps.size(), 1u);
        screens.Step();
        EXPECT_EQ(recorder.steps.back(), std::string(c.step) + "@5");
        EXPECT_EQ(recorder.GetStartState(), SceneAnimation::StartState::IDLE);
        // Further frames must not repeat the step, since the request was used up when it began.
        screens.Step(8);
        EXPECT_EQ(recorder.steps.size(), 2u);
    }
}

TEST(SceneAnimationWait, ANewRequestReplacesThePendingOneAndRestartsTheCount)
{
    ScreenWorld screens;
    FrameRecorder& recorder = screens.runtime.CreateObject("transition").AddComponent<FrameRecorder>();
    screens.Step();
    recorder.StartShow();
    screens.Step(2);
    // The show requested after frame 1 would have begun in frame 5. Replacing it after frame 3
    // starts a new count, so frames 4 to 6 stay quiet and the hide begins in frame 7.
    recorder.StartHide();
    screens.Step(3);
    EXPECT_EQ(recorder.steps, (Journal{"HideBeforeShowing@1"}));
    screens.Step();
    EXPECT_EQ(recorder.steps, (Journal{"HideBeforeShowing@1", "Hide@7"}));
}

TEST(SceneAnimationWait, BaseReportsToTheManagerAtOnce)
{
    ScreenWorld screens;
    std::unique_ptr<Engine::Object> root;
    JournalController& controller = MakeScreenRoot(screens, root);
    // The plain base has no motion to run, so OnShown comes in the same frame in which the show
    // begins. No controller is set, which leaves it to be found on the root.
    auto& animation = root->AddComponent<SceneAnimation>();
    Engine::Object& live = screens.runtime.AddLive(std::move(root));
    EXPECT_EQ(animation.GetController(), &controller) << "taken from the root when the scene sets none";
    screens.Step();
    animation.StartShow();
    screens.Step(4);
    EXPECT_EQ(screens.journal, (Journal{"Screen.OnShown"}));
    EXPECT_TRUE(live.IsLive());
}

/// One kind of motion: where HideBeforeShowing puts the panel, the show and
/// hide runs, and how to read the moved value.
struct MotionCase {
    Type type;
    const char* name;
    // Where the panel stands after its first frame, before any request. It was placed at {0, 50},
    // so for None this is simply the untouched position.
    Engine::Vec2 hidden;
    Engine::Vec2 showStart, showEnd, hideStart, hideEnd;
};

/// The value a kind of motion moves: group alpha, scale, or anchored position.
Engine::Vec2 Moved(Type type, Engine::Object& panel)
{
    switch (type) {
    case Type::Fade: {
        // Alpha is a single number, repeated in both parts so that every kind of motion can be
        // compared as a Vec2.
        const float alpha = panel.GetComponent<Engine::CanvasGroup>()->GetAlpha();
        return {alpha, alpha};
    }
    case Type::Scale:
        return panel.GetTransform().LocalScale().XY();
    default:
        return panel.GetComponent<Engine::RectTransform>()->GetAnchoredPosition();
    }
}

class DefaultMotion : public ::testing::TestWithParam<MotionCase> {};

TEST_P(DefaultMotion, StartsOutOfViewThenShowsAndHidesBetweenItsValues)
{
    const MotionCase& c = GetParam();
    TestWorldOptions options;
    options.device.screenWidth = 1080;
    options.device.screenHeight = 1920;
    options.device.safeArea = {0, 0, 1080, 1920};
    ScreenWorld screens(options);
    screens.UseExactDurations();

    std::unique_ptr<Engine::Object> root;
    JournalController& controller = MakeScreenRoot(screens, root);
    auto canvasObject = std::make_unique<Engine::Object>("Canvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    auto& canvas = canvasObject->AddComponent<Engine::Canvas>();
    // Constant pixel size keeps one canvas unit per screen pixel, so the slide distances are 1080
    // and 1920. The assert on the canvas size below guards this assumption.
    canvas.m_Scaler.mode = Engine::CanvasScaler::Mode::ConstantPixelSize;
    auto panelOwned = std::make_unique<Engine::Object>("Panel");
    auto& rect = panelOwned->AddComponent<Engine::RectTransform>();
    // The y of 50 shows which part of the position a slide keeps: the horizontal slides stay at y
    // 50, while the vertical ones come to rest at y 0.
    rect.SetAnchoredPosition({0, 50});
    panelOwned->AddComponent<Engine::CanvasGroup>();
    auto& animation = panelOwned->AddComponent<SceneDefaultAnimation>();
    animation.m_AnimationType = c.type;
    // Linear easing ends on the exact end value, so the checks below can use plain equality.
    animation.m_ShowEaseType = EaseType::linear;
    animation.m_HideEaseType = EaseType::linear;
    animation.SetController(&controller);
    Engine::Object& panel = canvasObject->AddChild(std::move(panelOwned));
    root->AddChild(std::move(canvasObject));
    screens.runtime.AddLive(std::move(root));
    ASSERT_EQ(canvas.GetObject().GetComponent<Engine::RectTransform>()->GetSizeDelta(), (Engine::Vec2{1080, 1920}));

    screens.Step();
    EXPECT_EQ(Moved(c.type, panel), c.hidden);

    animation.StartShow();
    // The wait ends in the fourth frame, and the start and end values can be read from then on.
    // That frame adds no progress to the run: the motion needs four more.
    screens.Step(4);
    EXPECT_EQ(animation.GetStartValue(), c.showStart);
    EXPECT_EQ(animation.GetEndValue(), c.showEnd);
    if (c.type != Type::None) {
        EXPECT_EQ(animation.GetState(), SceneDefaultAnimation::State::SHOW);
        EXPECT_TRUE(screens.journal.empty());
        screens.Step(3);
        EXPECT_TRUE(screens.journal.empty()) << "a run of 0.25 s takes four frames of 1/16 s";
        screens.Step();
    }
    EXPECT_EQ(screens.journal, (Journal{"Screen.OnShown"}));
    // None never moves the panel, neither out of view nor back, so it is compared with its
    // original position.
    EXPECT_EQ(Moved(c.type, panel), c.type == Type::None ? c.hidden : c.showEnd);
    EXPECT_EQ(animation.GetState(), SceneDefaultAnimation::State::IDLE);

    animation.StartHide();
    screens.Step(4);
    EXPECT_EQ(animation.GetStartValue(), c.hideStart);
    EXPECT_EQ(animation.GetEndValue(), c.hideEnd);
    // None reports OnHidden in the frame in which the hide begins, so it needs no further frames.
    screens.Step(c.type == Type::None ? 0 : 4);
    EXPECT_EQ(screens.journal, (Journal{"Screen.OnShown", "Screen.OnHidden"}));
    if (c.type != Type::None) {
        EXPECT_EQ(Moved(c.type, panel), c.hideEnd);
    }
}

// After the name come the hidden position, the show's start and end, and the hide's start and end.
// SlideFromLeft, for example, waits at -1080, shows by moving to 0 and hides by going back to
// -1080. The name also becomes the test's suffix, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, DefaultMotion,
    ::testing::Values(MotionCase{Type::None, "None", {0, 50}, {}, {}, {}, {}},
                      MotionCase{Type::Fade, "Fade", {0, 0}, {0, 0}, {1, 1}, {1, 1}, {0, 0}},
                      MotionCase{Type::Scale, "Scale", {0, 0}, {0, 0}, {1, 1}, {1, 1}, {0, 0}},
                      MotionCase{Type::SlideFromBottom, "SlideFromBottom", {0, -1920}, {0, -1920}, {0, 0}, {0, 0}, {0, -1920}},
                      MotionCase{Type::SlideFromTop, "SlideFromTop", {0, 1920}, {0, 1920}, {0, 0}, {0, 0}, {0, 1920}},
                      MotionCase{Type::SlideFromLeft, "SlideFromLeft", {-1080, 50}, {-1080, 50}, {0, 50}, {0, 50}, {-1080, 50}},
                      MotionCase{Type::SlideFromRight, "SlideFromRight", {1080, 50}, {1080, 50}, {0, 50}, {0, 50}, {1080, 50}}),
    [](const ::testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

TEST(DefaultMotionSize, WithoutACanvasAboveSlidesUseTheDisplaySize)
{
    struct Case {
        Type type;
        Engine::Vec2 hidden;
    };
    // With no canvas to measure, the distance is the 720 x 1280 display. The slide from the right
    // keeps y 30, while the slide from the top replaces it with 1280.
    for (const Case& c : {Case{Type::SlideFromRight, {720, 30}}, Case{Type::SlideFromTop, {0, 1280}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ScreenWorld screens;
        Engine::Object& panel = screens.runtime.CreateObject("Panel");
        panel.AddComponent<Engine::RectTransform>().SetAnchoredPosition({0, 30});
        panel.AddComponent<SceneDefaultAnimation>().m_AnimationType = c.type;
        screens.Step();
        EXPECT_EQ(panel.GetComponent<Engine::RectTransform>()->GetAnchoredPosition(), c.hidden);
    }
}

TEST(DefaultMotionDuration, IsFixedAtCreationWithAFallbackForZero)
{
    struct Case {
        float managerDuration;
        float expected;
    };
    // Zero and negative durations both give the fallback of 0.283 s; a positive one is taken as it
    // is.
    for (const Case& c : {Case{0, 0.283f}, Case{-1, 0.283f}, Case{0.25f, 0.25f}}) {
        SCOPED_TRACE(c.managerDuration);
        ScreenWorld screens;
        Manager::SetSceneAnimationDuration(c.managerDuration);
        auto& animation = screens.runtime.CreateObject("Panel").AddComponent<SceneDefaultAnimation>();
        // Changed after the component exists: the duration was read at creation, so 0.5 must not
        // show up in the result.
        Manager::SetSceneAnimationDuration(0.5f);
        EXPECT_FLOAT_EQ(animation.GetAnimationDuration(), c.expected);
    }
}

TEST(DefaultMotionThroughTheManager, OnlyAStackedScreenStartsOutOfView)
{
    ScreenWorld screens;
    screens.UseExactDurations();
    screens.RegisterScreen("Main", {.animationType = Type::SlideFromRight});
    screens.RegisterScreen("Top", {.animationType = Type::SlideFromRight});
    // The lookup dereferences the screen at once, so it may only be used after that screen has
    // loaded. The assert on StepUntilJournal stops the test first if "Main" never opens.
    auto panelOf = [&](const char* name) {
        return screens.Screen(name)->GetCanvas()->GetObject().FindChild("Panel")->GetComponent<Engine::RectTransform>();
    };
    Manager::Load("Main");
    ASSERT_GT(screens.StepUntilJournal("Main.OnActive()"), 0);
    EXPECT_EQ(panelOf("Main")->GetAnchoredPosition(), (Engine::Vec2{0, 0}));
    // 64 frames are 4 s, long enough for the main screen's fades to finish before the next screen
    // is added.
    screens.Settle();
    Manager::Add("Top");
    screens.Step();
    const float width = screens.Screen("Top")->GetCanvas()->GetObject().GetComponent<Engine::RectTransform>()->GetSizeDelta().x;
    EXPECT_EQ(width, 720);
    EXPECT_EQ(panelOf("Top")->GetAnchoredPosition(), (Engine::Vec2{width, 0}));
    // The frame stepped just after Add is not in this count; the helper counts from its own first
    // step.
    EXPECT_EQ(screens.StepUntilJournal("Top.OnShown"), 7) << "three more frames of waiting, then four of motion";
    // The default easing may stop slightly short of its end, so the tolerance is 720 / 2048, about
    // 0.35 units, plus a small rounding margin.
    EXPECT_NEAR(panelOf("Top")->GetAnchoredPosition().x, 0, width * std::pow(2.0f, -11.0f) + 1e-3f);
}

} // namespace
