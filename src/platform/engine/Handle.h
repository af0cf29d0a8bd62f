#pragma once
/// Weak handles to objects and components. A handle reads as empty from the
/// moment its target's destruction is requested, so nothing keeps using an
/// object that is about to go; the memory itself is freed at the end of the frame.

#include <memory>

namespace Engine {

/// Shared between a target and every handle to it; cleared when the target is destroyed.
struct Liveness {
    bool alive = true;
};

/// A weak, copyable reference that resolves to the target or to nullptr.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target)
        : m_Target(target)
        , m_Life(target ? target->LivenessToken() : nullptr)
    {
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other)
        : m_Target(other.Get())
        , m_Life(m_Target ? m_Target->LivenessToken() : nullptr)
    {
    }

    /// The target, or nullptr once it is destroyed (or when never set).
    T* Get() const { return m_Life && m_Life->alive ? m_Target : nullptr; }
    /// Access to the target; check the handle first, it may be empty.
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* m_Target = nullptr;
    std::shared_ptr<const Liveness> m_Life;
};

} // namespace Engine
