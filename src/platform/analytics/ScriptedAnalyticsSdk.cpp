/*
 * Counts tracking requests and queues their listeners, so a test decides when and how they are
 * answered.
 */
#include "platform/analytics/ScriptedAnalyticsSdk.h"

namespace Analytics {

void ScriptedAnalyticsSdk::RequestTrackingAuthorization(TrackingAuthorizationListener listener)
{
    ++m_TrackingRequestCount;
    m_Waiting.push_back(std::move(listener));
}

bool ScriptedAnalyticsSdk::AnswerTracking(Answer answer)
{
    if (m_Waiting.empty())
        return false;
    // The queue is emptied before any listener runs, so a request made from inside an answer joins
    // a fresh queue and waits for the next AnswerTracking instead of disturbing this loop.
    const std::vector<TrackingAuthorizationListener> waiting = std::move(m_Waiting);
    m_Waiting.clear();
    for (const TrackingAuthorizationListener& listener : waiting) {
        const std::function<void()>* outcome = nullptr;
        switch (answer) {
        case Answer::NotDetermined: outcome = &listener.notDetermined; break;
        case Answer::Restricted: outcome = &listener.restricted; break;
        case Answer::Denied: outcome = &listener.denied; break;
        case Answer::Authorized: outcome = &listener.authorized; break;
        }
        if (outcome && *outcome)
            (*outcome)();
    }
    return true;
}

} // namespace Analytics
