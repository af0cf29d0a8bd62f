#pragma once
/// The desktop social SDK: it starts at once, and every call becomes a line
/// of the event journal (service "social"): "initialize", "activate_app", and
/// each app event under its own name.

#include "platform/analytics/EventJournal.h"
#include "platform/social/SocialSdk.h"

namespace Social {

class DesktopSocialSdk final : public SocialSdk {
public:
    /// Service name in the journal's lines.
    static constexpr const char* SERVICE = "social";

    /// Writes into the journal, which must outlive the SDK (both are services of one runtime).
    explicit DesktopSocialSdk(Analytics::EventJournal& journal) : m_Journal(journal) {}

    bool IsInitialized() const override { return m_Initialized; }
    /// Starts at once (one "initialize" line the first time) and calls onInitComplete.
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum, const Parameters& parameters) override;

private:
    Analytics::EventJournal& m_Journal;
    bool m_Initialized = false;
};

} // namespace Social
