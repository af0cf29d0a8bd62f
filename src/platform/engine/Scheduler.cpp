/*
 * Runs coroutines and delayed calls by name for components, driven by two passes, ResumeRoutines
 * and RunDelayedCalls. Start runs a routine at once; RunChain turns the wait it suspends on into a
 * ready frame and time, which IsReady tests on later passes. Stop, StopAll and CancelInvoke only
 * set flags, because they can be called from inside a running routine or call. The raw owner
 * pointer may be followed only after ownerLife shows the component is still alive.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

namespace Engine {

Scheduler::~Scheduler() = default;

RoutineId Scheduler::Start(Component& owner, Routine routine)
{
    // Ids count up from 1, so 0 tells the caller that nothing was started.
    if (!routine.Valid() || owner.IsDestroyed())
        return 0;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = m_NextId++;
    entry->owner = &owner;
    entry->ownerLife = owner.LivenessToken();
    entry->root = std::move(routine);
    // The promise keeps a pointer into the entry, so the entry must stay at one address; the
    // unique_ptr in the list ensures that.
    entry->root.GetHandle().promise().chain = &entry->chain;
    entry->chain.leaf = entry->root.GetHandle();
    RoutineEntry& started = *entry;
    // Listed before it runs, so a StopAll made by the routine itself finds it.
    m_Routines.push_back(std::move(entry));
    RunChain(started);
    return started.id;
}

void Scheduler::Stop(RoutineId id)
{
    for (auto& entry : m_Routines)
        if (entry->id == id)
            entry->stopped = true;
}

void Scheduler::StopAll(const Component& owner)
{
    for (auto& entry : m_Routines)
        if (entry->owner == &owner)
            entry->stopped = true;
}

int Scheduler::RunningRoutineCount() const
{
    return static_cast<int>(std::count_if(m_Routines.begin(), m_Routines.end(), [](const auto& entry) {
        return !entry->stopped && entry->ownerLife->alive && !entry->root.Done();
    }));
}

bool Scheduler::IsReady(const RoutineEntry& entry) const
{
    if (entry.stopped || !entry.ownerLife->alive || entry.root.Done())
        return false;
    if (m_Time.FrameCount() < entry.readyFrame)
        return false;
    const double now = entry.realTime ? m_Time.RealTimePrecise() : m_Time.GameTimePrecise();
    if (now < entry.readyTime)
        return false;
    // A routine on a hidden object waits until it is shown again.
    return entry.owner->GetObject().ActiveInHierarchy();
}

void Scheduler::RunChain(RoutineEntry& entry)
{
    // A routine may call Start, which nests another RunChain; only the outermost call clears the
    // flag, so Sweep cannot free a frame that is still executing.
    const bool outerResume = !m_Resuming;
    m_Resuming = true;
    auto current = Routine::Handle::from_address(entry.chain.leaf.address());
    entry.chain.hasWait = false;
    current.resume();
    // A routine that finished hands control back to the routine awaiting it.
    while (current.done() && current.promise().parent) {
        current = current.promise().parent;
        entry.chain.leaf = current;
        current.resume();
    }
    // The loop leaves a done routine only when it has no parent, so the whole chain has ended and
    // the error is the outermost routine's.
    if (current.done()) {
        if (auto error = current.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& exception) {
                Log::ErrorFormat("routine stopped by an error: {}", exception.what());
            } catch (...) {
                Log::Error("routine stopped by an unknown error");
            }
        }
        entry.stopped = true;
    } else if (entry.chain.hasWait) {
        const WaitRequest& wait = entry.chain.wait;
        // The next frame is the earliest for timed waits, even of 0 seconds. At frame 10 and game
        // time 2.0, a wait of 3 frames is ready at frame 13, and one of 0.5 game seconds at time
        // 2.5.
        entry.readyFrame = m_Time.FrameCount() + 1;
        entry.readyTime = 0;
        entry.realTime = false;
        switch (wait.kind) {
        case WaitRequest::Kind::Frames:
            entry.readyFrame = m_Time.FrameCount() + static_cast<std::int64_t>(wait.amount);
            break;
        case WaitRequest::Kind::GameSeconds:
            entry.readyTime = m_Time.GameTimePrecise() + wait.amount;
            break;
        case WaitRequest::Kind::RealSeconds:
            entry.readyTime = m_Time.RealTimePrecise() + wait.amount;
            entry.realTime = true;
            break;
        }
    }
    if (outerResume)
        m_Resuming = false;
}

void Scheduler::ResumeRoutines()
{
    // Routines started during this pass already ran to their first wait.
    const size_t count = m_Routines.size();
    // Indexed, because a resumed routine may append to the list and invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *m_Routines[i];
        if (IsReady(entry))
            RunChain(entry);
    }
    Sweep();
}

void Scheduler::Sweep()
{
    if (m_Resuming)
        return;
    // Frames are freed after the list is settled: a frame's locals may start routines.
    std::vector<std::unique_ptr<RoutineEntry>> finished;
    std::erase_if(m_Routines, [&](auto& entry) {
        if (!entry->stopped && entry->ownerLife->alive && !entry->root.Done())
            return false;
        finished.push_back(std::move(entry));
        return true;
    });
}

void Scheduler::Invoke(Component& owner, std::string method, float delaySeconds)
{
    // A negative delay counts as 0. A call queued by a running delayed call is left for a later
    // pass, even without a delay.
    m_DelayedCalls.push_back({&owner, owner.LivenessToken(), std::move(method), m_Time.GameTimePrecise() + std::max(0.0f, delaySeconds)});
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view method)
{
    for (auto* calls : {&m_DelayedCalls, &m_Firing})
        for (auto& call : *calls)
            if (call.owner == &owner && call.method == method)
                call.cancelled = true;
}

void Scheduler::RunDelayedCalls()
{
    // Collect first: a called method may queue or cancel other calls, also
    // calls of this very batch.
    const double now = m_Time.GameTimePrecise();
    // Calls due in one pass keep the order they were queued in, not the order of their due times.
    std::erase_if(m_DelayedCalls, [&](DelayedCall& call) {
        if (call.cancelled || !call.ownerLife->alive)
            return true;
        if (call.dueTime > now)
            return false;
        m_Firing.push_back(std::move(call));
        return true;
    });
    for (size_t i = 0; i < m_Firing.size(); ++i) {
        const DelayedCall& call = m_Firing[i];
        // Tested again because an earlier call of this batch may have cancelled this one or
        // destroyed its owner.
        if (call.cancelled || !call.ownerLife->alive)
            continue;
        if (!call.owner->CallMethod(call.method, {}))
            Log::ErrorFormat("delayed call of unknown method {}", call.method);
    }
    m_Firing.clear();
}

} // namespace Engine
