/*
 * Turns each SDK call into one journal entry, written before any listener is called.
 */
#include "platform/analytics/DesktopAnalyticsSdk.h"

namespace Analytics {

void DesktopAnalyticsSdk::Initialize()
{
    m_Journal.Write({SERVICE, "initialize"});
}

void DesktopAnalyticsSdk::RequestTrackingAuthorization(TrackingAuthorizationListener listener)
{
    m_Journal.Write({SERVICE, "request_tracking_authorization"});
    // The answer arrives before this call returns, so a caller must be ready for it when it asks.
    if (listener.notDetermined)
        listener.notDetermined();
}

void DesktopAnalyticsSdk::NewProgressionEvent(ProgressionStatus status, const std::string& progression)
{
    // The ordered type keeps "status" ahead of "progression" in the line.
    nlohmann::ordered_json parameters;
    parameters["status"] = ProgressionStatusName(status);
    parameters["progression"] = progression;
    m_Journal.Write({SERVICE, "progression", std::move(parameters)});
}

} // namespace Analytics
