#pragma once
/// The full-screen card of a desktop test advert: an ink-deep card over
/// everything, plainly marked "Test advert", with the advert's kind, a
/// countdown ring (the seconds left, then the completed mark) and, once closing is allowed, a close button in the top
/// right corner (the back key closes it too). It takes the pointer and the
/// keys from everything below it while it is up. A card that grants a reward
/// reports it when its countdown ends. The card only reports; the SDK that
/// opened it turns the reports into advert events.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Engine {
class Label;
class Object;
} // namespace Engine

namespace Ads {

class CountdownRing;

class TestAdvertCard : public Engine::Component {
public:
    /// Name of the close button's object.
    static constexpr const char* CLOSE_BUTTON_NAME = "Close";
    /// Name of the completed mark's object, shown in the ring once the countdown ends.
    static constexpr const char* DONE_MARK_NAME = "Done";

    /// What the card shows and allows.
    struct Options {
        /// The advert's kind as the card names it ("Interstitial").
        std::string kind;
        std::string adUnitId;
        /// Length of the countdown in real seconds.
        double countdownSeconds = 3;
        /// The close button is there from the start (a rewarded advert may be
        /// left early, without its reward); otherwise it comes at the end.
        bool closableDuringCountdown = false;
        /// The end of the countdown earns a reward.
        bool rewardAtEnd = false;
    };
    /// What the card reports; each is called at most once, clicked excepted.
    struct Reports {
        /// The player tapped the advert itself.
        std::function<void()> clicked;
        /// The countdown of a rewarded card ended.
        std::function<void()> rewardEarned;
        /// The player closed the card; it is gone from then on.
        std::function<void()> closed;
    };

    /// Builds a card on a new child of parent, drawn at sortingOrder, and starts its countdown.
    static TestAdvertCard& Open(Engine::Object& parent, int sortingOrder, Options options, Reports reports);

    /// Runs the countdown, and closes the card on the back key once allowed.
    void Update() override;

    /// Closing is allowed now.
    bool CanClose() const;
    /// Closes the card if allowed: it reports closed and goes.
    void Close();
    /// Real seconds left of the countdown.
    double SecondsLeft() const;

private:
    void Build();
    void Refresh();

    Options m_Options;
    Reports m_Reports;
    double m_OpenedAt = 0;
    bool m_Ended = false;
    bool m_Closed = false;
    Engine::Handle<CountdownRing> m_Ring;
    Engine::Handle<Engine::Label> m_Number;
    Engine::Handle<Engine::Label> m_Status;
    Engine::Handle<Engine::Object> m_DoneMark;
    Engine::Handle<Engine::Object> m_CloseButton;
};

} // namespace Ads
