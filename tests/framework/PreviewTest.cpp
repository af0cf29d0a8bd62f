/*
 * Runs the preview content up to one fixed frame and checks the state reached there: a popup
 * stacked on the main screen, partway through its show, with the popup's shield active beneath it.
 * The asserts go from stack to controller to animation, so each pointer is proven non-null before
 * it is read.
 */
#include <gtest/gtest.h>

#include "content/FrameworkPreview.h"
#include "framework/view/Controller.h"
#include "framework/view/Manager.h"
#include "framework/view/ManagerObject.h"
#include "framework/view/SceneDefaultAnimation.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

using Orvel::View::Manager;
using Orvel::View::SceneDefaultAnimation;

namespace {

TEST(FrameworkPreview, TheNamedFrameFallsInThePopupsShowOverItsShield)
{
    Testing::TestWorld world;
    Content::RegisterFrameworkPreview(world.Runtime());
    world.StepFrames(Content::PREVIEW_POPUP_TRANSITION_FRAME);

    ASSERT_EQ(Manager::stackCount(), 2);
    ASSERT_NE(Manager::MainController(), nullptr);
    EXPECT_EQ(Manager::MainController()->SceneName(), Content::PREVIEW_MAIN_SCENE_NAME);
    Orvel::View::Controller* popup = Manager::TopController();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SceneName(), Content::PREVIEW_POPUP_SCENE_NAME);

    // The cast gives null for an empty Animation or another transition type, so the assert below
    // also proves which kind the popup uses.
    auto* animation = dynamic_cast<SceneDefaultAnimation*>(popup->Animation.Get());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetState(), SceneDefaultAnimation::State::SHOW);
    // A scale run goes from 0 to 1, so 0.2 to 0.8 means mid-run, not either end.
    const float scale = animation->GetTransform().LocalScale().x;
    EXPECT_GT(scale, 0.2f);
    EXPECT_LT(scale, 0.8f);

    Engine::Object* shield = popup->GetShield();
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(shield->ActiveInHierarchy());
    EXPECT_EQ(shield->GetComponent<Engine::Image>()->GetColor(), Manager::GetShieldColor());
    EXPECT_EQ(Manager::Object()->GetState(), Orvel::View::ManagerObject::State::SHIELD_ON)
        << "the main screen's fade is over; only the transparent input shield of the Add is up";
}

} // namespace
