/*
 * Connects a component to its object's runtime: routines and delayed calls go to that runtime's
 * scheduler with the component as owner, while methods callable by name sit in a table here.
 * Scheduling needs a live component; Destroy also works on one without an object or runtime.
 */
#include "platform/engine/Component.h"

#include <cassert>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace Engine {

Transform& Component::GetTransform() const
{
    return m_Object->GetTransform();
}

Runtime& Component::GetRuntime() const
{
    assert(m_Object && m_Object->GetRuntime() && "the component is not live");
    return *m_Object->GetRuntime();
}

bool Component::IsActiveAndEnabled() const
{
    return m_Enabled && m_Object && m_Object->ActiveInHierarchy() && !IsDestroyed();
}

RoutineId Component::StartRoutine(Routine routine)
{
    return GetRuntime().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id)
{
    GetRuntime().GetScheduler().Stop(id);
}

void Component::StopAllRoutines()
{
    GetRuntime().GetScheduler().StopAll(*this);
}

void Component::RegisterMethod(std::string name, std::function<void(const std::any&)> method)
{
    // Registering a name again replaces the earlier method.
    m_Methods.insert_or_assign(std::move(name), std::move(method));
}

void Component::Invoke(std::string_view method, float delaySeconds)
{
    // The name is checked when the call is scheduled, so a wrong one is logged at once and nothing
    // is queued.
    if (!m_Methods.contains(std::string(method))) {
        Log::ErrorFormat("Invoke of unknown method {}", method);
        return;
    }
    GetRuntime().GetScheduler().Invoke(*this, std::string(method), delaySeconds);
}

void Component::CancelInvoke(std::string_view method)
{
    GetRuntime().GetScheduler().CancelInvoke(*this, method);
}

bool Component::CallMethod(std::string_view method, const std::any& argument)
{
    auto found = m_Methods.find(std::string(method));
    // A destroyed component can still be in memory until the frame ends, but its methods are no
    // longer called.
    if (found == m_Methods.end() || IsDestroyed())
        return false;
    // Copy: the method may replace its own registration.
    auto call = found->second;
    call(argument);
    return true;
}

void Component::Destroy()
{
    // In a runtime the destruction is only requested, as the component may be in use this frame.
    // Without one it is just marked, which empties its handles at once.
    if (m_Object && m_Object->GetRuntime())
        m_Object->GetRuntime()->RequestDestroy(*this);
    else
        MarkDestroyed();
}

} // namespace Engine
