#pragma once
/// Runs routines and delayed calls for the runtime. Each entry is bound to a
/// component's liveness: once the component is destroyed, its routines and
/// pending calls are dropped without running again.

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace Engine {

class Component;
class Time;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : m_Time(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Takes ownership of a routine and runs it at once up to its first wait.
    RoutineId Start(Component& owner, Routine routine);
    /// Marks the routine stopped; its frame is freed at the next sweep.
    void Stop(RoutineId id);
    /// Stops every routine of a component.
    void StopAll(const Component& owner);
    /// Resumes every routine whose wait is over (the routine pass).
    void ResumeRoutines();
    /// Routines that have not ended, been stopped or lost their component.
    int RunningRoutineCount() const;

    /// Queues a call of a component's named method at a game time.
    void Invoke(Component& owner, std::string method, float delaySeconds);
    /// Cancels a component's pending calls of that name, also those due in the running pass.
    void CancelInvoke(const Component& owner, std::string_view method);
    /// Runs every delayed call that is due (the delayed-call pass).
    void RunDelayedCalls();

private:
    struct RoutineEntry {
        RoutineId id = 0;
        Component* owner = nullptr;
        std::shared_ptr<const Liveness> ownerLife;
        Routine root;
        Detail::RoutineChain chain;
        std::int64_t readyFrame = 0;
        double readyTime = 0;
        bool realTime = false;
        bool stopped = false;
    };
    struct DelayedCall {
        Component* owner = nullptr;
        std::shared_ptr<const Liveness> ownerLife;
        std::string method;
        double dueTime = 0;
        bool cancelled = false;
    };

    /// Resumes the chain's leaf and, as routines finish, the routines awaiting them.
    void RunChain(RoutineEntry& entry);
    bool IsReady(const RoutineEntry& entry) const;
    void Sweep();

    const Time& m_Time;
    std::vector<std::unique_ptr<RoutineEntry>> m_Routines;
    std::vector<DelayedCall> m_DelayedCalls;
    /// The calls of the running delayed-call pass.
    std::vector<DelayedCall> m_Firing;
    RoutineId m_NextId = 1;
    bool m_Resuming = false;
};

} // namespace Engine
