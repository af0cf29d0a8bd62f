#pragma once
/// The desktop analytics SDK: every call becomes a line of the event journal
/// (service "analytics"). There is no tracking question on the desktop: a
/// request is answered "not determined" at once.

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/EventJournal.h"

namespace Analytics {

class DesktopAnalyticsSdk final : public AnalyticsSdk {
public:
    /// Service name in the journal's lines.
    static constexpr const char* SERVICE = "analytics";

    /// Writes into the journal, which must outlive the SDK (both are services of one runtime).
    explicit DesktopAnalyticsSdk(EventJournal& journal) : m_Journal(journal) {}

    /// Line "initialize".
    void Initialize() override;
    /// Line "request_tracking_authorization", then the listener's "not determined".
    void RequestTrackingAuthorization(TrackingAuthorizationListener listener) override;
    /// Line "progression" with parameters "status" ("start" or "complete") and "progression".
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression) override;

private:
    EventJournal& m_Journal;
};

} // namespace Analytics
