#pragma once
/// An analytics SDK for tests: it records every call, and keeps a tracking
/// request until the test answers it.

#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"

namespace Analytics {

class ScriptedAnalyticsSdk final : public AnalyticsSdk {
public:
    /// One progression event as sent.
    struct Progression {
        ProgressionStatus status;
        std::string progression;
        friend bool operator==(const Progression&, const Progression&) = default;
    };
    /// The four answers of the tracking question.
    enum class Answer { NotDetermined, Restricted, Denied, Authorized };

    void Initialize() override { ++m_InitializeCount; }
    void RequestTrackingAuthorization(TrackingAuthorizationListener listener) override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression) override
    {
        m_Progressions.push_back({status, progression});
    }

    /// Times Initialize was called.
    int InitializeCount() const { return m_InitializeCount; }
    /// Tracking requests made so far.
    int TrackingRequestCount() const { return m_TrackingRequestCount; }
    /// Progression events in the order sent.
    const std::vector<Progression>& Progressions() const { return m_Progressions; }
    /// Answers the waiting tracking requests; false when none waits.
    bool AnswerTracking(Answer answer);

private:
    int m_InitializeCount = 0;
    int m_TrackingRequestCount = 0;
    std::vector<Progression> m_Progressions;
    std::vector<TrackingAuthorizationListener> m_Waiting;
};

} // namespace Analytics
