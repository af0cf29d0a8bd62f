#pragma once
/// The desktop mediation debugger: a card over everything that lists the ad
/// units the game has used and the state of each (loaded, loading, failed n
/// times, showing), kept up to date while it is open. Close or the back key
/// closes it; it takes the pointer and the keys while it is up.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Engine {
class Image;
class Label;
class Object;
} // namespace Engine

namespace Ads {

class MediationDebuggerPanel : public Engine::Component {
public:
    /// How an ad unit's state reads.
    enum class Tone { Quiet, Busy, Good, Bad, Live };
    /// One ad unit.
    struct Row {
        /// "Interstitial", "Rewarded", "Banner".
        std::string format;
        std::string adUnitId;
        /// "loaded", "loading", "failed 3 times", "showing".
        std::string state;
        Tone tone = Tone::Quiet;
        friend bool operator==(const Row&, const Row&) = default;
    };
    /// Everything the panel shows.
    struct Report {
        /// One line about the SDK as a whole.
        std::string summary;
        std::vector<Row> rows;
        friend bool operator==(const Report&, const Report&) = default;
    };
    /// Asked every frame while the panel is open.
    using ReportSource = std::function<Report()>;

    /// Most ad units the panel has room for.
    static constexpr int MAXIMUM_ROWS = 4;
    /// Name of the close button's object.
    static constexpr const char* CLOSE_BUTTON_NAME = "Close";

    /// Builds the panel on a new child of parent, drawn at sortingOrder.
    static MediationDebuggerPanel& Open(Engine::Object& parent, int sortingOrder, ReportSource source);

    /// Shows the latest report; the back key closes the panel.
    void Update() override;
    /// Closes the panel.
    void Close();
    /// What the panel shows now.
    const Report& Shown() const { return m_Shown; }

private:
    struct RowView {
        Engine::Handle<Engine::Object> object;
        Engine::Handle<Engine::Label> format;
        Engine::Handle<Engine::Label> adUnitId;
        Engine::Handle<Engine::Image> badge;
        Engine::Handle<Engine::Label> state;
    };

    void Build();
    void Show(const Report& report);

    ReportSource m_Source;
    Engine::Handle<Engine::Object> m_Panel;
    Report m_Shown;
    bool m_HasShown = false;
    Engine::Handle<Engine::Label> m_Summary;
    Engine::Handle<Engine::Label> m_Empty;
    std::vector<RowView> m_Rows;
};

} // namespace Ads
