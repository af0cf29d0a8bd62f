/*
 * Builds a banner from interface objects under its own overlay canvas and switches between its
 * states by activating or deactivating those objects. The component sits on the canvas while
 * SetVisible toggles the strip object below it, so hiding the strip leaves the component's own
 * object active. Create calls Build first, because SetContent and SetVisible work through the
 * handles Build fills and do nothing while those are empty.
 */
#include "platform/ads/TestBannerStrip.h"

#include "platform/ads/TestAdvertLayout.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Ads {

namespace {
using namespace Layout;
constexpr Engine::Vec2 MIDDLE{0.5f, 0.5f};
// The palette's ink at 55% opacity, for the less prominent texts.
constexpr Engine::Color FAINT_INK{INK.r, INK.g, INK.b, 0.55f};
} // namespace

TestBannerStrip& TestBannerStrip::Create(Engine::Object& parent, int sortingOrder, std::string adUnitId, std::function<void()> onClicked)
{
    Engine::Object& canvas = AddOverlayCanvas(parent, "Test banner", sortingOrder);
    TestBannerStrip& strip = canvas.AddComponent<TestBannerStrip>();
    strip.m_OnClicked = std::move(onClicked);
    strip.Build(adUnitId);
    strip.SetContent(Content::Loading);
    strip.SetVisible(false);
    return strip;
}

void TestBannerStrip::Build(const std::string& adUnitId)
{
    Engine::Object& strip = AddUiObject(GetObject(), "Strip");
    // Both anchors lie on the parent's bottom edge and span its width, so a size delta of {0, 100}
    // means full width and 100 units of height: 640 x 100 on the reference canvas. The pivot at
    // the bottom makes the strip grow upwards from that edge.
    Engine::RectTransform& rect = Engine::RectTransform::Of(strip);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({0, HEIGHT_UNITS});
    rect.SetAnchoredPosition({0, 0});
    Engine::Image& background = strip.AddComponent<Engine::Image>();
    background.SetColor(CARD);
    // The listener holds a handle, not a raw pointer, so a click finds nothing once the component
    // is gone. Taps count only while the banner object is active, which SetContent arranges for
    // Loaded alone.
    const Engine::Handle<TestBannerStrip> self(this);
    strip.AddComponent<Engine::Button>().AddClickListener([self] {
        if (TestBannerStrip* banner = self.Get(); banner && banner->m_Banner && banner->m_Banner->ActiveSelf() && banner->m_OnClicked)
            banner->m_OnClicked();
    });
    m_Strip = &strip;
    m_Background = &background;

    Engine::Object& banner = AddUiObject(strip, "Banner");
    Place(banner, MIDDLE, {0, 0}, {576, HEIGHT_UNITS});
    Engine::Object& badge = AddUiObject(banner, "Ad badge");
    // The badge and the two lines sit as one group in the middle of the strip.
    Place(badge, MIDDLE, {-164, 0}, {72, 44});
    // The badge covers x from -200 to -128, and the left-aligned lines start at 112 - 432 / 2 =
    // -104, which leaves a gap of 24 units.
    Engine::Image& badgeImage = badge.AddComponent<Engine::Image>();
    ApplyArt(badgeImage, "UI/badge-coral", WHITE, CORAL);
    badgeImage.m_RaycastTarget = false;
    AddLabel(badge, "Text", "Ad", {.size = SMALL_SIZE, .bold = true}, MIDDLE, {0, 0}, {64, 40});
    AddLabel(banner, "Title", "Test banner", {.size = BODY_SIZE, .bold = true, .color = INK, .alignment = Engine::TextAnchor::MiddleLeft},
             MIDDLE, {112, 14}, {432, 40});
    AddLabel(banner, "Unit", "Ad unit " + adUnitId, {.size = SMALL_SIZE, .color = FAINT_INK, .alignment = Engine::TextAnchor::MiddleLeft},
             MIDDLE, {112, -20}, {432, 32});
    m_Banner = &banner;

    // A child of the strip, not of the banner, so the note can show while the banner is inactive.
    m_Note = &AddLabel(strip, "Note", "", {.size = SMALL_SIZE, .color = FAINT_INK}, MIDDLE, {0, 0}, {576, 40});
}

void TestBannerStrip::SetBackgroundColor(Engine::Color color)
{
    if (Engine::Image* background = m_Background.Get())
        background->SetColor(color);
}

void TestBannerStrip::SetContent(Content content)
{
    if (Engine::Object* banner = m_Banner.Get())
        banner->SetActive(content == Content::Loaded);
    if (Engine::Label* note = m_Note.Get()) {
        note->GetObject().SetActive(content != Content::Loaded);
        // Loaded also gets the failure text, but on a label just deactivated; the next call sets
        // the text again.
        note->SetText(content == Content::Loading ? "Loading a test banner" : "No test banner: the load failed");
    }
}

void TestBannerStrip::SetVisible(bool visible)
{
    if (Engine::Object* strip = m_Strip.Get())
        strip->SetActive(visible);
}

bool TestBannerStrip::IsVisible() const
{
    const Engine::Object* strip = m_Strip.Get();
    return strip && strip->ActiveSelf();
}

} // namespace Ads
