#pragma once
/// Routines: C++20 coroutines that wait frames or seconds between steps.
/// A routine is started on a component (Component::StartRoutine), which owns
/// it; the runtime's scheduler resumes it when its wait is over.
///
///     Engine::Routine Blink(Engine::Object* lamp)   // parameters by value
///     {
///         co_await Engine::WaitSeconds{0.3f};
///         lamp->SetActive(false);
///         co_await OtherRoutine();                  // runs inline until it waits
///     }
///
/// Coroutine lambdas must capture nothing: their captures die with the lambda.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine {

/// Names one started routine; 0 names none.
using RoutineId = std::uint64_t;

/// What a suspended routine waits for.
struct WaitRequest {
    enum class Kind { Frames, GameSeconds, RealSeconds };
    Kind kind = Kind::Frames;
    double amount = 1;
};

/// Resume at the routine pass `frames` frames from now (0: do not wait).
struct WaitFrames {
    int frames = 1;
};
/// Resume once this many seconds of game (scaled) time have passed; at least one frame.
struct WaitSeconds {
    float seconds = 0;
};
/// Resume once this many seconds of real time have passed; at least one frame.
struct WaitRealSeconds {
    float seconds = 0;
};

class Routine;

namespace Detail {

/// Shared by a root routine and every routine it is awaiting.
struct RoutineChain {
    std::coroutine_handle<> leaf;
    WaitRequest wait;
    bool hasWait = false;
};

template <class Wait>
struct WaitAwaiter;

} // namespace Detail

/// An owning, move-only handle to a routine's coroutine frame.
class Routine {
public:
    struct promise_type {
        Detail::RoutineChain* chain = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        Detail::WaitAwaiter<WaitFrames> await_transform(WaitFrames wait);
        Detail::WaitAwaiter<WaitSeconds> await_transform(WaitSeconds wait);
        Detail::WaitAwaiter<WaitRealSeconds> await_transform(WaitRealSeconds wait);
        Routine&& await_transform(Routine&& child) { return std::move(child); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : m_Handle(handle) {}
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_Handle); }
    bool Done() const { return !m_Handle || m_Handle.done(); }
    Handle GetHandle() const { return m_Handle; }

    /// Awaiting a routine runs it inline until it first waits; the awaiting
    /// routine goes on when it has returned. Exceptions propagate to the awaiter.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    void Reset()
    {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = {};
    }

    Handle m_Handle;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.Done(); }
    bool await_suspend(Handle parent)
    {
        auto& promise = child.m_Handle.promise();
        promise.chain = parent.promise().chain;
        promise.parent = parent;
        // Resumed inline, not by symmetric transfer: chains of routines that
        // finish at once must not grow the stack in unoptimised builds.
        child.m_Handle.resume();
        return !child.m_Handle.done();
    }
    void await_resume()
    {
        if (auto error = child.m_Handle.promise().error)
            std::rethrow_exception(error);
    }
};

inline Routine::ChildAwaiter Routine::operator co_await() &&
{
    return ChildAwaiter{std::move(*this)};
}

namespace Detail {

template <class Wait>
struct WaitAwaiter {
    Routine::promise_type* promise;
    WaitRequest request;

    bool await_ready() const noexcept { return request.kind == WaitRequest::Kind::Frames && request.amount <= 0; }
    void await_suspend(Routine::Handle self) noexcept
    {
        promise->chain->leaf = self;
        promise->chain->wait = request;
        promise->chain->hasWait = true;
    }
    void await_resume() const noexcept {}
};

} // namespace Detail

inline Detail::WaitAwaiter<WaitFrames> Routine::promise_type::await_transform(WaitFrames wait)
{
    return {this, {WaitRequest::Kind::Frames, static_cast<double>(wait.frames)}};
}
inline Detail::WaitAwaiter<WaitSeconds> Routine::promise_type::await_transform(WaitSeconds wait)
{
    return {this, {WaitRequest::Kind::GameSeconds, wait.seconds}};
}
inline Detail::WaitAwaiter<WaitRealSeconds> Routine::promise_type::await_transform(WaitRealSeconds wait)
{
    return {this, {WaitRequest::Kind::RealSeconds, wait.seconds}};
}

} // namespace Engine
