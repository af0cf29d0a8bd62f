/*
 * Builds the completed screen's object tree in code and registers the builder under the scene's
 * name. One controller sits on the root; the builder creates the backdrop, panel, rows and buttons
 * beneath it and stores pointers to the parts in the controller's fields. Clicks travel back to
 * the controller through handles. Everything visible hangs under one fading group, so the screen
 * appears and goes as a whole.
 */
#include "content/CompletedScene.h"

#include <memory>

#include "content/CompletedPicture.h"
#include "content/FadeWith.h"
#include "content/PressedSprite.h"
#include "content/GameScene.h"
#include "content/MoneyCounter.h"
#include "content/ScreenKit.h"
#include "framework/view/SceneDefaultAnimation.h"
#include "gameplay/CompletedController.h"
#include "gameplay/DisplayScore.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Content {

namespace {

using namespace Kit;
using Orvel::View::SceneDefaultAnimation;

// Below 1, so the game screen underneath still shows through.
constexpr float BACKDROP_ALPHA = 0.72f;
/// The panel fills the canvas between the counter's row and the banner strip.
constexpr float PANEL_WIDTH = 560;
// Distance from the canvas's top edge; the counter, centred at 60, sits in the middle of the room
// this leaves.
constexpr float PANEL_TOP = 120;
/// The panel stands this far above the banner strip.
constexpr float PANEL_ABOVE_BANNER = 24;
constexpr float COUNTER_CENTRE = 60;
/// Rows of the panel, as distances of their centres from its top.
constexpr float HEADING_ROW = 64;
constexpr float PICTURE_TOP = 108;
constexpr float PICTURE_WIDTH = 380;
/// The finished pictures are 680 x 760.
constexpr float PICTURE_HEIGHT = PICTURE_WIDTH * 760 / 680;
// The picture ends near 532.7 (108 + 380 × 760 / 680) and the 84 high reward row starts at 584 -
// 42 = 542. A wider picture is also taller and would soon run into this row.
constexpr float REWARD_ROW = 584;
constexpr float CAPTION_ROW = 630;
constexpr float AD_CLAIM_ROW = 700;
// The claim button reaches down to 808 + 42 = 850, and rows do not shrink, so the panel must be at
// least that tall to hold them.
constexpr float CLAIM_ROW = 808;
constexpr Engine::Vec2 AD_CLAIM_SIZE{440, 102};
constexpr Engine::Vec2 CLAIM_SIZE{380, 84};
constexpr Engine::Vec2 COIN_SIZE{76, 76};
constexpr int REWARD_SIZE = 64;

/// A rectangle of `size` centred `fromTop` units below the top of its parent.
Placement Row(float fromTop, Engine::Vec2 size, float x = 0)
{
    // Anchored to the parent's top centre, where y grows upwards, hence the minus: a row 584 from
    // the top gets y = -584.
    return {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {x, -fromTop}, size};
}

/// A label that takes its text's width inside a row laid out by a group.
Engine::Label& AddFittedText(Engine::Object& parent, const char* name, const char* text, int size, float height)
{
    // The width of 10 is a starting value that the fitter replaces; the height stays as given.
    Engine::Object& object = AddUi(parent, name, Centred({0, 0}, {10, height}));
    Engine::Label& label = AddText(object, text, size, true);
    object.AddComponent<Engine::ContentSizeFitter>().m_HorizontalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    return label;
}

Engine::HorizontalLayoutGroup& AddRow(Engine::Object& parent, const char* name, const Placement& placement, float spacing)
{
    Engine::Object& row = AddUi(parent, name, placement);
    auto& group = row.AddComponent<Engine::HorizontalLayoutGroup>();
    group.m_ChildAlignment = Engine::TextAnchor::MiddleCenter;
    group.m_Spacing = spacing;
    return group;
}

void BuildCompleted(Engine::Scene& scene)
{
    auto root = std::make_unique<Engine::Object>(CompletedController::COMPLETED_SCENE_NAME);
    CompletedController& screen = root->AddComponent<CompletedController>();
    Engine::Object& canvas = AddScreenCanvas(*root);

    Engine::Object& fading = AddUi(canvas, "Screen", Stretched());
    fading.AddComponent<Engine::CanvasGroup>();
    auto& animation = fading.AddComponent<SceneDefaultAnimation>();
    animation.m_AnimationType = SceneDefaultAnimation::AnimationType::Fade;
    // The animation and the controller point at each other, so both links have to be set.
    animation.SetController(&screen);
    screen.Animation = &animation;

    // Takes every touch, so nothing of the game screen below can be pressed.
    Engine::Object& backdrop = AddUi(fading, "Backdrop", Stretched(-2, -2, -2, -2));
    backdrop.AddComponent<Engine::Image>().SetColor(Palette::INK_DEEP.WithAlpha(BACKDROP_ALPHA));

    const float panelBottom = BannerStripHeight() + PANEL_ABOVE_BANNER;
    // The panel stretches with the canvas's height, so its size is given as minus the two margins
    // and its centre moves by half their difference. With a banner strip of 100, panelBottom is
    // 124, the height is the canvas's less 244 and the centre rises by 2, leaving 124 below and
    // 120 above.
    Engine::Object& panel = AddUi(fading, "Panel", {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, (panelBottom - PANEL_TOP) / 2},
                                                    {PANEL_WIDTH, -(PANEL_TOP + panelBottom)}});
    AddArt(panel, "panel", Palette::CARD);
    AddText(AddUi(panel, "Heading", Row(HEADING_ROW, {PANEL_WIDTH - 2 * MARGIN, 56})), "Picture complete!", TextSize::HEADING, true);

    const Placement picture = {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -PICTURE_TOP}, {PICTURE_WIDTH, PICTURE_HEIGHT}};
    Engine::Object& pictureObject = AddUi(panel, COMPLETED_PICTURE_NAME, picture);
    AddArt(pictureObject, "card-inner-sky", Palette::PAPER);
    pictureObject.AddComponent<CompletedPicture>();
    // Shares the picture's placement so that the corners meet its edges; the two must change
    // together.
    AddArt(AddUi(panel, "Corners", picture), "picture-corners", Palette::CLEAR);

    Engine::HorizontalLayoutGroup& reward = AddRow(panel, "Reward", Row(REWARD_ROW, {PANEL_WIDTH, 84}), 12);
    Engine::Object& coin = AddUi(reward.GetObject(), "Coin", Centred({0, 0}, COIN_SIZE));
    AddArt(coin, "coin-large", Palette::SUN);
    Engine::Label& plus = AddFittedText(reward.GetObject(), "Plus", "+", REWARD_SIZE, 84);
    Engine::Label& run = AddFittedText(reward.GetObject(), "RunScore", "0", REWARD_SIZE, 84);
    // The fields take the parts of this layout that fill their roles: `m_BGScore` gets the whole
    // reward row and `m_LabelWhite` the plus sign.
    screen.m_BGScore = &RectOf(reward.GetObject());
    screen.m_Icon = &RectOf(coin);
    screen.m_LabelWhite = &RectOf(plus.GetObject());
    screen.m_RunScore = &run;
    Engine::Object& caption = AddUi(panel, "Caption", Row(CAPTION_ROW, {PANEL_WIDTH - 2 * MARGIN, 32}));
    screen.m_RunScoreText = &AddText(caption, "coins for this picture", TextSize::SMALL, false);

    Engine::Object& adClaim = AddUi(panel, COMPLETED_AD_CLAIM_NAME, Row(AD_CLAIM_ROW, AD_CLAIM_SIZE));
    // The listener keeps a handle and tests it on each click, so a click after the controller is
    // gone does nothing.
    PressedSprite& adLook = AddPressButton(adClaim, "button-sun", Palette::SUN, [self = Engine::Handle<CompletedController>(&screen)] {
        if (CompletedController* live = self.Get())
            live->OnButtonClaimWithAds();
    });
    Engine::HorizontalLayoutGroup& adRow = AddRow(adClaim, "Row", Stretched(16, 10, 16, 4), 14);
    adLook.m_Face = &RectOf(adRow.GetObject());
    AddArt(AddUi(adRow.GetObject(), "Video", Centred({0, 0}, {56, 42})), "video", Palette::CORAL);
    AddFittedText(adRow.GetObject(), "Text", "Claim", TextSize::BUTTON, 60);
    screen.m_AdsScore = &AddFittedText(adRow.GetObject(), "AdsScore", "0", TextSize::BUTTON, 60);
    // Zero scale hides the ad button, and nothing in this builder raises it again; whatever shows
    // the button has to scale it up.
    adClaim.GetTransform().SetLocalScale({0, 0, 1});
    screen.m_BtnAdClaim = &RectOf(adClaim);

    Engine::Object& claim = AddUi(panel, COMPLETED_CLAIM_NAME, Row(CLAIM_ROW, CLAIM_SIZE));
    PressedSprite& claimLook = AddPressButton(claim, "button-card", Palette::CARD, [self = Engine::Handle<CompletedController>(&screen)] {
        if (CompletedController* live = self.Get())
            live->OnButtonClaim();
    });
    Engine::Image& claimFace = *claimLook.m_Image;
    // The caption is empty here and is filled through `m_ClaimScore`.
    Engine::Label& claimText = AddText(AddUi(claim, "Text", Stretched(16, 8, 16, 2)), "", TextSize::BODY, true);
    claimLook.m_Face = &RectOf(claimText.GetObject());
    claimText.SetColor(Palette::INK.WithAlpha(0));
    // The face shows as its caption fades in; till then the claim is a clear button.
    auto& fade = claim.AddComponent<FadeWith>();
    fade.m_Leader = &claimText;
    fade.m_Follower = &claimFace;
    // Starts the face at the caption's own alpha of zero, so it is not seen before FadeWith first
    // runs; the colour itself is kept.
    claimFace.SetColor(claimFace.GetColor().WithAlpha(0));
    screen.m_ClaimScore = &claimText;
    screen.m_BtnClaim = &RectOf(claim);

    // Placed under the fading group and not the panel, so it fades with the screen yet sits at the
    // canvas's top right. The pivot is on its right edge, which puts that edge MARGIN in from the
    // side.
    DisplayScore& counter = AddMoneyCounter(fading, {{1, 1}, {1, 1}, {1, 0.5f}, {-MARGIN, -COUNTER_CENTRE}, MONEY_COUNTER_SIZE});
    screen.m_DisplayScore = counter.m_ScoreText;
    // Moving the pointer hands over ownership without moving the objects, so the addresses and
    // handles set above stay valid.
    scene.AddRoot(std::move(root));
}

} // namespace

// Stores the builder without running it, so this must be called before the scene is loaded by
// name.
void RegisterCompletedScene(Engine::Runtime& runtime)
{
    runtime.Scenes().RegisterScene(CompletedController::COMPLETED_SCENE_NAME, &BuildCompleted);
}

} // namespace Content
