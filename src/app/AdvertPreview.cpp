/*
 * Builds a screen with three buttons for trying the test adverts, and can press one of them by
 * itself after a delay. StartAdvertPreview registers the scene's builder and creates a director,
 * which loads the scene by name and, when a moment was chosen, runs a routine that waits and then
 * calls the same method as the matching button. The two advert requests write their outcome to the
 * status line. Button clicks and advert callbacks hold the screen by handle, so they do nothing
 * once it is gone.
 */
#include "app/AdvertPreview.h"

#include <memory>
#include <string>

#include "framework/utils/Screen.h"
#include "framework/view/Controller.h"
#include "framework/view/Manager.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/TestAdvertLayout.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "services/MaxManager.h"

namespace App {

namespace {

using namespace Ads::Layout;

constexpr Engine::Vec2 TOP{0.5f, 1};
constexpr Engine::Vec2 MIDDLE{0.5f, 0.5f};
constexpr Engine::Vec2 BUTTON_SIZE_UNITS{528, 102};
/// Buttons draw a flat shadow in their bottom 6 units.
constexpr float SHADOW = 6;
/// Real seconds from start to a staged moment.
constexpr float STAGED_SECONDS = 2.5f;
// Must stay shorter than the time an advert takes to load: with a later request the rewarded video
// would open instead of the not-ready popup.
constexpr float STAGED_POPUP_SECONDS = 1.5f;
/// The dimming shield of stacked screens, as the start-up screen sets it.
constexpr Engine::Color SHIELD_COLOR{0, 0, 0, 0.85f};

/// The preview's screen: three buttons and a line about the last request.
class AdvertPreviewScreen : public Orvel::View::Controller {
public:
    std::string SceneName() const override { return ADVERT_PREVIEW_SCENE_NAME; }

    void ShowInterstitial()
    {
        // The 45 s gap is skipped: the preview is for looking at adverts.
        const bool shown = MaxManager::ShowInterstitialAds(1, [self = Self()] {
            if (AdvertPreviewScreen* screen = self.Get())
                screen->Say("The interstitial is over.");
        }, true);
        if (shown)
            Say("An interstitial is on the screen.");
        else
            Say("No interstitial was ready.");
    }
    void WatchRewarded()
    {
        const bool shown = MaxManager::ShowRewardAds([self = Self()](bool) {
            if (AdvertPreviewScreen* screen = self.Get()) {
                // The count lives in the screen, so it starts at 0 with each new one; the first
                // reward shows "Rewards so far: 1."
                ++screen->m_Rewards;
                screen->Say("Reward earned. Rewards so far: " + std::to_string(screen->m_Rewards) + ".");
            }
        });
        Say(shown ? "A rewarded video is on the screen: watch it to the end for the reward." : "No rewarded video was ready.");
    }
    void OpenDebugger() { Ads::MediationSdk::Current().ShowMediationDebugger(); }

    // Public because BuildPreview fills it in, after the buttons are made; until then Say finds no
    // label and drops its text.
    Engine::Handle<Engine::Label> m_Status;

private:
    Engine::Handle<AdvertPreviewScreen> Self() { return Engine::Handle<AdvertPreviewScreen>(this); }
    void Say(const std::string& text)
    {
        if (Engine::Label* status = m_Status.Get())
            status->SetText(text);
    }

    int m_Rewards = 0;
};

/// A pill button with a label that calls action on the screen.
void AddButton(Engine::Object& canvas, const char* name, const char* text, const char* art, Engine::Color tint, Engine::Color fallback,
               float y, AdvertPreviewScreen& screen, void (AdvertPreviewScreen::*action)())
{
    Engine::Object& button = AddUiObject(canvas, name);
    Place(button, TOP, {0, y}, BUTTON_SIZE_UNITS);
    ApplyArt(button.AddComponent<Engine::Image>(), art, tint, fallback);
    // The label is centred on the button's face, not on the whole art: the bottom 6 of the 102
    // units are shadow, so the middle of the face is 3 higher. Its box is 528 - 48 = 480 wide and
    // 102 - 6 - 16 = 80 high.
    AddLabel(button, "Text", text, {.size = BUTTON_SIZE, .bold = true, .color = INK}, MIDDLE, {0, SHADOW / 2},
             {BUTTON_SIZE_UNITS.x - 48, BUTTON_SIZE_UNITS.y - SHADOW - 16});
    button.AddComponent<Engine::Button>().AddClickListener([self = Engine::Handle<AdvertPreviewScreen>(&screen), action] {
        if (AdvertPreviewScreen* live = self.Get())
            (live->*action)();
    });
}

void BuildPreview(Engine::Scene& scene)
{
    auto root = std::make_unique<Engine::Object>(ADVERT_PREVIEW_SCENE_NAME);
    // The reference stays valid after the move below, since only the pointer to the object changes
    // hands.
    AdvertPreviewScreen& screen = root->AddComponent<AdvertPreviewScreen>();
    Engine::Object& live = scene.AddRoot(std::move(root));

    Engine::Object& canvasObject = AddUiObject(live, "Canvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
    canvas.m_Scaler.referenceResolution = REFERENCE_CANVAS;
    canvas.m_Scaler.matchWidthOrHeight = Orvel::Utils::Screen::GetCanvasScalerMatch();

    Engine::Object& background = AddUiObject(canvasObject, "Background");
    Stretch(background, -2);
    Engine::Image& paper = background.AddComponent<Engine::Image>();
    if (ApplyArt(paper, "UI/paper-dots", WHITE, PAPER)) {
        paper.m_Type = Engine::Image::Type::Tiled;
        paper.m_PreserveAspect = false;
    }

    AddLabel(canvasObject, "Title", "Test adverts", {.size = TITLE_SIZE, .bold = true, .color = INK}, TOP, {0, -112}, {576, 80});
    AddLabel(canvasObject, "About",
             "Every advert in this build is a test advert. The banner sits in the strip at the bottom; full-screen adverts close with "
             "their button, or Esc, once allowed.",
             {.size = BODY_SIZE, .color = INK, .wrap = true}, TOP, {0, -236}, {576, 140});
    // The button rows are 120 units apart; at 102 high that leaves 18 between them. A fourth row
    // at -760 would run into the status line at -780.
    AddButton(canvasObject, "Interstitial", "Show an interstitial", "UI/button-sun", WHITE, SUN, -400, screen,
              &AdvertPreviewScreen::ShowInterstitial);
    AddButton(canvasObject, "Rewarded", "Watch a rewarded video", "UI/button-sun", WHITE, SUN, -520, screen,
              &AdvertPreviewScreen::WatchRewarded);
    AddButton(canvasObject, "Debugger", "Mediation debugger", "UI/button-card", WHITE, CARD, -640, screen, &AdvertPreviewScreen::OpenDebugger);
    screen.m_Status = &AddLabel(canvasObject, "Status", "Adverts load a moment after the start.",
                                {.size = BODY_SIZE, .color = INK, .wrap = true}, TOP, {0, -780}, {576, 100});
}

/// Opens the preview's screen, then stages its moment.
class AdvertPreviewDirector : public Engine::Component {
public:
    explicit AdvertPreviewDirector(AdvertMoment moment) : m_Moment(moment) {}

    void Start() override
    {
        Orvel::View::Manager::SetShieldColor(SHIELD_COLOR);
        Orvel::View::Manager::Load(ADVERT_PREVIEW_SCENE_NAME);
        if (m_Moment != AdvertMoment::None)
            StartRoutine(coStage(this));
    }

private:
    static AdvertPreviewScreen* Screen()
    {
        return dynamic_cast<AdvertPreviewScreen*>(Orvel::View::Manager::MainController());
    }

    static Engine::Routine coStage(AdvertPreviewDirector* self)
    {
        // The moment is copied before the wait; after it the routine no longer touches the
        // director. The screen is looked up only then, as it may have opened or closed in the
        // meantime.
        const AdvertMoment moment = self->m_Moment;
        co_await Engine::WaitRealSeconds{moment == AdvertMoment::Popup ? STAGED_POPUP_SECONDS : STAGED_SECONDS};
        AdvertPreviewScreen* screen = Screen();
        if (!screen)
            co_return;
        switch (moment) {
        case AdvertMoment::Interstitial: screen->ShowInterstitial(); break;
        case AdvertMoment::Rewarded:
        // Both make the same request; only the wait before it differs, 1.5 s for the popup against
        // 2.5 s, and that decides whether an advert is ready.
        case AdvertMoment::Popup: screen->WatchRewarded(); break;
        case AdvertMoment::Debugger: screen->OpenDebugger(); break;
        case AdvertMoment::None: break;
        }
    }

    AdvertMoment m_Moment;
};

} // namespace

AdvertMoment AdvertMomentNamed(std::string_view preview)
{
    // The match is exact, case included; "adverts" and other texts fall through to None, which
    // opens the screen without staging anything.
    if (preview == "interstitial")
        return AdvertMoment::Interstitial;
    if (preview == "rewarded")
        return AdvertMoment::Rewarded;
    if (preview == "popup")
        return AdvertMoment::Popup;
    if (preview == "debugger")
        return AdvertMoment::Debugger;
    return AdvertMoment::None;
}

void StartAdvertPreview(Engine::Runtime& runtime, AdvertMoment moment)
{
    // Registered first, because the director's Start loads the scene by this name. The director
    // itself sits in the persistent scene, apart from the one it loads, so its routine can wait
    // across the load.
    runtime.Scenes().RegisterScene(ADVERT_PREVIEW_SCENE_NAME, &BuildPreview);
    runtime.Scenes().PersistentScene().CreateRoot("AdvertPreview").AddComponent<AdvertPreviewDirector>(moment);
}

} // namespace App
