/*
 * Builds a modal panel once, with a fixed pool of rows, then refreshes it by asking a callback for
 * a new report each frame. Open creates the canvas, stores the callback, builds the widgets and
 * shows the first report, in that order, because Show writes into widgets that Build makes. Update
 * then polls the callback, and Show compares the result with m_Shown so that an unchanged report
 * costs no layout work. Closing destroys the canvas object that holds this component, and the
 * whole panel with it.
 */
#include "platform/ads/MediationDebuggerPanel.h"

#include <algorithm>
#include <string>
#include <utility>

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

constexpr Engine::Vec2 MIDDLE{0.5f, 0.5f};
// Y grows upwards, so offsets from this anchor are negative to go down into the panel, and those
// from BOTTOM are positive.
constexpr Engine::Vec2 TOP{0.5f, 1};
constexpr Engine::Vec2 BOTTOM{0.5f, 0};
constexpr float PANEL_WIDTH = 576;
constexpr float INSIDE = 40;
// The distance from one row to the next. The row itself is drawn 12 units shorter, which leaves
// the gap between rows.
constexpr float ROW_HEIGHT = 112;
constexpr float FIRST_ROW_TOP = 188;
/// Panels and buttons draw a flat shadow in their bottom 6 units.
constexpr float SHADOW = 6;
constexpr Engine::Vec2 CLOSE_BUTTON_SIZE{240, 102};
constexpr Engine::Vec2 BADGE_SIZE{180, 62};
/// The panel's centre sits this far above the screen's, clear of the banner strip.
constexpr float PANEL_RAISE = 50;

/// The panel's height for a number of rows (room for one when there are none).
float PanelHeight(size_t rows)
{
    // The fixed parts add up to 360 units, plus 112 for each row: 472 for none or one, 808 for
    // four.
    return FIRST_ROW_TOP + ROW_HEIGHT * static_cast<float>(std::max<size_t>(rows, 1)) + 24 + CLOSE_BUTTON_SIZE.y + INSIDE + SHADOW;
}
constexpr Engine::Color DIMMER{0, 0, 0, 0.85f};
constexpr Engine::Color FAINT_INK{INK.r, INK.g, INK.b, 0.6f};
constexpr Engine::Color ROW_LINE{INK.r, INK.g, INK.b, 0.08f};

/// Badge colour and text colour of a tone (white on the darker colours, ink on the lighter).
std::pair<Engine::Color, Engine::Color> ToneColors(MediationDebuggerPanel::Tone tone)
{
    switch (tone) {
    case MediationDebuggerPanel::Tone::Quiet: return {PAPER, INK};
    case MediationDebuggerPanel::Tone::Busy: return {SKY, WHITE};
    case MediationDebuggerPanel::Tone::Good: return {LEAF, INK};
    case MediationDebuggerPanel::Tone::Bad: return {BERRY, WHITE};
    case MediationDebuggerPanel::Tone::Live: return {SUN, INK};
    }
    // Reached only by a value outside the enum; it then looks like a quiet tone.
    return {PAPER, INK};
}

} // namespace

MediationDebuggerPanel& MediationDebuggerPanel::Open(Engine::Object& parent, int sortingOrder, ReportSource source)
{
    Engine::Object& canvas = AddOverlayCanvas(parent, "Mediation debugger", sortingOrder);
    MediationDebuggerPanel& panel = canvas.AddComponent<MediationDebuggerPanel>();
    panel.m_Source = std::move(source);
    panel.Build();
    // The first report is shown straight away, so the panel does not wait for its first Update to
    // be filled. An empty source leaves it as built.
    if (panel.m_Source)
        panel.Show(panel.m_Source());
    return panel;
}

void MediationDebuggerPanel::Build()
{
    Engine::Object& root = GetObject();
    Engine::Object& dimmer = AddUiObject(root, "Dimmer");
    Stretch(dimmer, -2);
    dimmer.AddComponent<Engine::Image>().SetColor(DIMMER);
    // Keys are captured while the panel is up; Update reads Escape through RawKeyDown for its own
    // closing.
    dimmer.AddComponent<Engine::InputCapture>().m_TakesKeys = true;

    Engine::Object& panel = AddUiObject(root, "Panel");
    // A provisional height: Show sets the real one from the number of rows in the report.
    Place(panel, MIDDLE, {0, PANEL_RAISE}, {PANEL_WIDTH, PanelHeight(0)});
    m_Panel = &panel;
    ApplyArt(panel.AddComponent<Engine::Image>(), "UI/panel", WHITE, CARD);

    AddLabel(panel, "Title", "Mediation debugger", {.size = HEADING_SIZE, .bold = true, .color = INK}, TOP, {0, -INSIDE - 28}, {496, 56});
    m_Summary = &AddLabel(panel, "Summary", "", {.size = SMALL_SIZE, .color = FAINT_INK, .wrap = true}, TOP, {0, -INSIDE - 92}, {496, 60});
    // Centred 244 units below the panel's top, exactly where the first row's centre lies, so the
    // message fills the space PanelHeight reserves when there are no rows.
    m_Empty = &AddLabel(panel, "Empty", "No ad unit has been used yet.", {.size = BODY_SIZE, .color = FAINT_INK}, TOP,
                        {0, -FIRST_ROW_TOP - ROW_HEIGHT / 2}, {496, 60});

    const float rowWidth = PANEL_WIDTH - 2 * INSIDE;
    // All rows are made up front and switched on or off by Show, so a changing number of ad units
    // creates and destroys no objects.
    for (int i = 0; i < MAXIMUM_ROWS; ++i) {
        Engine::Object& row = AddUiObject(panel, "Row " + std::to_string(i + 1));
        // The half step gives the row's centre: 188 + 56 = 244 units down for the first row and
        // 356 for the second.
        Place(row, TOP, {0, -FIRST_ROW_TOP - ROW_HEIGHT * (static_cast<float>(i) + 0.5f)}, {rowWidth, ROW_HEIGHT - 12});
        auto& line = row.AddComponent<Engine::Image>();
        line.SetColor(ROW_LINE);
        line.m_RaycastTarget = false;
        RowView view;
        view.object = &row;
        constexpr Engine::TextAnchor LEFT = Engine::TextAnchor::MiddleLeft;
        // Half of the 280-unit label is added to the inset, so that its left edge sits 20 units
        // inside the row.
        view.format = &AddLabel(row, "Format", "", {.size = BODY_SIZE, .bold = true, .color = INK, .alignment = LEFT}, MIDDLE,
                                {-rowWidth / 2 + 20 + 140, 16}, {280, 40});
        view.adUnitId = &AddLabel(row, "Unit", "", {.size = SMALL_SIZE, .color = FAINT_INK, .alignment = LEFT}, MIDDLE,
                                  {-rowWidth / 2 + 20 + 140, -20}, {280, 32});
        Engine::Object& badge = AddUiObject(row, "State");
        Place(badge, MIDDLE, {rowWidth / 2 - 20 - BADGE_SIZE.x / 2, 0}, BADGE_SIZE);
        Engine::Image& badgeImage = badge.AddComponent<Engine::Image>();
        badgeImage.m_RaycastTarget = false;
        view.badge = &badgeImage;
        // Raised by half the shadow to centre the text on the visible face: the badge is 62 high,
        // its face 56, so the face's centre is 3 above the badge's.
        view.state = &AddLabel(badge, "Text", "", {.size = SMALL_SIZE, .bold = true, .color = INK}, MIDDLE, {0, SHADOW / 2},
                               {BADGE_SIZE.x - 24, BADGE_SIZE.y - SHADOW - 12});
        m_Rows.push_back(view);
    }

    Engine::Object& close = AddUiObject(panel, CLOSE_BUTTON_NAME);
    // The centre lies 6 + 40 + 51 = 97 units above the panel's bottom, which keeps the button's
    // lower edge 40 units clear of the shadow.
    Place(close, BOTTOM, {0, SHADOW + INSIDE + CLOSE_BUTTON_SIZE.y / 2}, CLOSE_BUTTON_SIZE);
    ApplyArt(close.AddComponent<Engine::Image>(), "UI/button-sun", WHITE, SUN);
    AddLabel(close, "Text", "Close", {.size = BUTTON_SIZE, .bold = true, .color = INK}, MIDDLE, {0, SHADOW / 2},
             {CLOSE_BUTTON_SIZE.x - 32, CLOSE_BUTTON_SIZE.y - SHADOW - 16});
    // The listener holds a handle instead of a raw pointer, so a click that arrives once the panel
    // is gone does nothing.
    const Engine::Handle<MediationDebuggerPanel> self(this);
    close.AddComponent<Engine::Button>().AddClickListener([self] {
        if (MediationDebuggerPanel* debugger = self.Get())
            debugger->Close();
    });
}

void MediationDebuggerPanel::Update()
{
    if (GetRuntime().GetInput().RawKeyDown(Engine::Key::Escape)) {
        Close();
        // Nothing more is shown once the panel has been told to go.
        return;
    }
    if (m_Source)
        Show(m_Source());
}

void MediationDebuggerPanel::Close()
{
    // The component sits on the canvas itself, so the dimmer and its input capture go together
    // with the panel.
    GetObject().Destroy();
}

void MediationDebuggerPanel::Show(const Report& report)
{
    // Labels lay their text out again on every change: touch only what changed.
    if (m_HasShown && report == m_Shown)
        return;
    m_HasShown = true;
    m_Shown = report;
    // The height stops growing at MAXIMUM_ROWS. With six ad units the panel shows the first four,
    // though m_Shown keeps all six.
    if (Engine::Object* panel = m_Panel.Get())
        Engine::RectTransform::Of(*panel).SetSizeDelta({PANEL_WIDTH, PanelHeight(std::min<size_t>(report.rows.size(), MAXIMUM_ROWS))});
    if (Engine::Label* summary = m_Summary.Get())
        summary->SetText(report.summary);
    if (Engine::Label* empty = m_Empty.Get())
        empty->GetObject().SetActive(report.rows.empty());
    // Runs over the row views, not the report's rows, so views left over from a longer report are
    // switched off and surplus report rows are never indexed.
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        const RowView& view = m_Rows[i];
        Engine::Object* object = view.object.Get();
        // Only the row's own handle is tested; its labels and badge are built beneath it and used
        // below without separate checks.
        if (!object)
            continue;
        object->SetActive(i < report.rows.size());
        if (i >= report.rows.size())
            continue;
        const Row& row = report.rows[i];
        const auto [badgeColor, textColor] = ToneColors(row.tone);
        view.format->SetText(row.format);
        view.adUnitId->SetText(row.adUnitId);
        ApplyArt(*view.badge, "UI/button-card", badgeColor, badgeColor);
        view.state->SetText(row.state);
        // Set along with the badge colour, since a tone change can swap ink for white: a unit
        // going from loaded to failed does so.
        view.state->SetColor(textColor);
    }
}

} // namespace Ads
