/*
 * Builds a full-screen card of UI objects and runs it on real time. Open stores the options,
 * reports and start time, Build makes the widgets, and Refresh fills them, first from Open and
 * then from every Update. The ring, texts, completed mark and close button are all derived from
 * the time left and the flags m_Ended and m_Closed, through handles to the widgets that change.
 * Reports leave from the backdrop's click, the end of a rewarded countdown, and Close.
 */
#include "platform/ads/TestAdvertCard.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/CountdownRing.h"
#include "platform/ads/TestAdvertLayout.h"
#include "platform/engine/Input.h"
#include "platform/engine/InputCapture.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Ads {

namespace {

using namespace Layout;

constexpr Engine::Vec2 TOP_LEFT{0, 1};
constexpr Engine::Vec2 TOP_RIGHT{1, 1};
constexpr Engine::Vec2 MIDDLE{0.5f, 0.5f};
constexpr Engine::Vec2 BOTTOM{0.5f, 0};
constexpr float MARGIN = 32;
/// The close picture pads its 64-unit circle to an 88-unit touch area.
constexpr float CLOSE_BUTTON_SIZE = 88;
constexpr float RING_SIZE = 280;
/// The completed mark that takes the seconds' place in the ring once the countdown ends.
constexpr float DONE_MARK_SIZE = 128;
constexpr Engine::Color FAINT_WHITE{1, 1, 1, 0.62f};

} // namespace

TestAdvertCard& TestAdvertCard::Open(Engine::Object& parent, int sortingOrder, Options options, Reports reports)
{
    Engine::Object& canvas = AddOverlayCanvas(parent, "Test advert", sortingOrder);
    TestAdvertCard& card = canvas.AddComponent<TestAdvertCard>();
    // These fields must be set before Build and Refresh: Build reads the texts and the ring colour
    // from them, and with m_OpenedAt still 0 the countdown would be measured from the clock's
    // zero.
    card.m_Options = std::move(options);
    card.m_Reports = std::move(reports);
    card.m_OpenedAt = card.GetRuntime().GetTime().RealTimePrecise();
    card.Build();
    // With a countdown of 0 this first pass already ends it, so rewardEarned can run before Open
    // returns.
    card.Refresh();
    return card;
}

void TestAdvertCard::Build()
{
    Engine::Object& root = GetObject();

    Engine::Object& backdrop = AddUiObject(root, "Backdrop");
    Stretch(backdrop);
    backdrop.AddComponent<Engine::Image>().SetColor(INK_DEEP);
    auto& capture = backdrop.AddComponent<Engine::InputCapture>();
    capture.m_TakesKeys = true;
    // The listeners hold a handle and check it, so a click that comes after the card is gone does
    // nothing.
    const Engine::Handle<TestAdvertCard> self(this);
    backdrop.AddComponent<Engine::Button>().AddClickListener([self] {
        if (TestAdvertCard* card = self.Get(); card && card->m_Reports.clicked)
            card->m_Reports.clicked();
    });

    Engine::Object& badge = AddUiObject(root, "Badge");
    // Place takes the centre: 32 + 84 = 116 across and 32 + 24 = 56 down put the edges of the 168
    // by 48 badge 32 units from the corner's sides.
    Place(badge, TOP_LEFT, {MARGIN + 84, -(MARGIN + 24)}, {168, 48});
    ApplyArt(badge.AddComponent<Engine::Image>(), "UI/badge-sun", WHITE, SUN);
    // Badge, ring and mark take no pointer, so a tap on them falls to the backdrop and counts as a
    // click on the advert.
    badge.GetComponent<Engine::Image>()->m_RaycastTarget = false;
    AddLabel(badge, "Text", "TEST AD", {.size = SMALL_SIZE, .bold = true, .color = INK}, MIDDLE, {0, 0}, {150, 40});

    AddLabel(root, "Title", "Test advert", {.size = TITLE_SIZE, .bold = true}, MIDDLE, {0, 330}, {576, 80});
    AddLabel(root, "Kind", m_Options.kind, {.size = HEADING_SIZE, .color = FAINT_WHITE}, MIDDLE, {0, 262}, {576, 56});

    Engine::Object& ring = AddUiObject(root, "Countdown");
    Place(ring, MIDDLE, {0, 40}, {RING_SIZE, RING_SIZE});
    ring.AddComponent<Engine::Image>().m_RaycastTarget = false;
    CountdownRing& countdown = ring.AddComponent<CountdownRing>();
    countdown.m_ArcColor = m_Options.rewardAtEnd ? CORAL : SUN;
    countdown.m_TrackColor = {1, 1, 1, 0.14f};
    m_Ring = &countdown;
    m_Number = &AddLabel(ring, "Seconds", "", {.size = TITLE_SIZE, .bold = true}, MIDDLE, {0, 0}, {200, 80});
    Engine::Object& done = AddUiObject(ring, DONE_MARK_NAME);
    Place(done, MIDDLE, {0, 0}, {DONE_MARK_SIZE, DONE_MARK_SIZE});
    // A picture, not a tick of the font: Quicksand has no tick.
    ApplyArt(done.AddComponent<Engine::Image>(), "UI/check", WHITE, LEAF);
    done.GetComponent<Engine::Image>()->m_RaycastTarget = false;
    done.SetActive(false);
    m_DoneMark = &done;

    m_Status = &AddLabel(root, "Status", "", {.size = BODY_SIZE, .wrap = true}, MIDDLE, {0, -180}, {520, 80});
    AddLabel(root, "Unit", "Ad unit " + m_Options.adUnitId, {.size = SMALL_SIZE, .color = FAINT_WHITE}, MIDDLE, {0, -250}, {576, 36});
    AddLabel(root, "Note", "This build shows test adverts in place of real ones.", {.size = SMALL_SIZE, .color = FAINT_WHITE}, BOTTOM,
             {0, 150}, {576, 36});

    Engine::Object& close = AddUiObject(root, CLOSE_BUTTON_NAME);
    Place(close, TOP_RIGHT, {-(MARGIN + CLOSE_BUTTON_SIZE / 2), -(MARGIN + CLOSE_BUTTON_SIZE / 2)}, {CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE});
    // ApplyArt returns false when no picture was loaded; the button is then a flat colour, and the
    // typed cross marks it.
    if (!ApplyArt(close.AddComponent<Engine::Image>(), "UI/button-close", WHITE, CARD))
        AddLabel(close, "Cross", "\u00d7", {.size = HEADING_SIZE, .bold = true, .color = INK}, MIDDLE, {0, 0}, {80, 80});
    close.AddComponent<Engine::Button>().AddClickListener([self] {
        if (TestAdvertCard* card = self.Get())
            card->Close();
    });
    m_CloseButton = &close;
}

void TestAdvertCard::Update()
{
    Refresh();
    // Close checks CanClose itself, so Escape during a locked countdown has no effect.
    if (GetRuntime().GetInput().RawKeyDown(Engine::Key::Escape))
        Close();
}

double TestAdvertCard::SecondsLeft() const
{
    const double elapsed = GetRuntime().GetTime().RealTimePrecise() - m_OpenedAt;
    // Held at zero: 3.2 s into a 3 s countdown gives 0, not -0.2.
    return std::max(0.0, m_Options.countdownSeconds - elapsed);
}

bool TestAdvertCard::CanClose() const
{
    return !m_Closed && (m_Ended || m_Options.closableDuringCountdown);
}

void TestAdvertCard::Close()
{
    if (!CanClose())
        return;
    // Set before the report, so a second Close, say from a click and Escape together, stops at
    // CanClose and closed is reported once.
    m_Closed = true;
    // Taken out first: the report may start another advert under this host.
    const std::function<void()> closed = m_Reports.closed;
    GetObject().Destroy();
    // Only the local copy is used after Destroy, so the report does not depend on the card's
    // members.
    if (closed)
        closed();
}

void TestAdvertCard::Refresh()
{
    const double left = SecondsLeft();
    const double length = m_Options.countdownSeconds;
    // The ring takes a fraction: 1.5 s left of 3 gives 0.5. A length of 0 gives 0 instead of a
    // division by zero.
    if (CountdownRing* ring = m_Ring.Get())
        ring->SetRemaining(length > 0 ? static_cast<float>(left / length) : 0);
    // True in one pass only, since m_Ended is set right after; this keeps the reward to a single
    // report.
    const bool ending = left <= 0 && !m_Ended;
    if (ending)
        m_Ended = true;

    std::string number;
    std::string status;
    if (!m_Ended) {
        // Rounded up, so 2.1 s left reads 3 and 0.2 s reads 1; a running countdown never reads 0.
        const int seconds = static_cast<int>(std::ceil(left));
        number = std::to_string(seconds);
        status = m_Options.rewardAtEnd ? "Watch to the end to earn the reward" : "You can close this advert in " + std::to_string(seconds) + " s";
    } else {
        status = m_Options.rewardAtEnd ? "Reward earned: close the advert to collect it" : "You can close this advert now";
    }
    // The texts change about once a second but this runs every frame, so a label is set only when
    // its text differs.
    if (Engine::Label* label = m_Number.Get(); label && label->GetText() != number)
        label->SetText(number);
    if (Engine::Label* label = m_Status.Get(); label && label->GetText() != status)
        label->SetText(status);
    if (Engine::Object* done = m_DoneMark.Get(); done && done->ActiveSelf() != m_Ended)
        done->SetActive(m_Ended);
    // Asked after m_Ended is updated, so the button appears in the same pass that ends the
    // countdown.
    if (Engine::Object* close = m_CloseButton.Get())
        close->SetActive(CanClose());

    // Reported last, when the card already shows its ended state and can be closed.
    if (ending && m_Options.rewardAtEnd && m_Reports.rewardEarned)
        m_Reports.rewardEarned();
}

} // namespace Ads
