#pragma once
/// The Android Java bridge: proxies of Java classes (found by name) and of
/// Java objects, their static and instance fields, method calls, actions
/// wrapped as java.lang.Runnable, and the current activity. Every proxy is a
/// unique owner: the Java reference is released when the proxy is destroyed,
/// on every path, an error included. Errors of the Java side are raised as
/// JavaError and reach the caller.
///
/// Each runtime has one bridge in use (Of): the one installed, or else the
/// desktop bridge, which has no Android system behind it and raises
/// JavaError ("no Android system: ...") on every call.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {
class Runtime;
} // namespace Engine

namespace Android {

/// An error of the Java side (an exception thrown in Java, a missing class or
/// member, or no Android system at all).
class JavaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The message every call of the desktop bridge raises, followed by what was asked.
inline constexpr const char* NO_ANDROID_SYSTEM = "no Android system";

class JavaObject;

/// An action to run on a Java thread, handed to Java as a java.lang.Runnable.
class JavaRunnable {
public:
    explicit JavaRunnable(std::function<void()> action) : m_Action(std::move(action)) {}
    /// Runs the action (on the thread that Java runs it on); its errors reach that thread.
    void Run() const
    {
        if (m_Action)
            m_Action();
    }

private:
    std::function<void()> m_Action;
};

/// An argument of a Java method call. Objects are borrowed for the call;
/// runnables are shared, since Java may keep one to run later.
using JavaArgument = std::variant<int, const JavaObject*, std::shared_ptr<const JavaRunnable>>;
using JavaArguments = std::vector<JavaArgument>;

/// A proxy of one Java object.
class JavaObject {
public:
    /// Releases the Java reference.
    virtual ~JavaObject() = default;
    /// Calls a method that returns an object.
    virtual std::unique_ptr<JavaObject> CallObject(std::string_view method, const JavaArguments& arguments = {}) = 0;
    /// Calls a method that returns an int.
    virtual int CallInt(std::string_view method, const JavaArguments& arguments = {}) = 0;
    /// Calls a method that returns nothing.
    virtual void Call(std::string_view method, const JavaArguments& arguments = {}) = 0;
    /// Reads and writes an int field.
    virtual int GetInt(std::string_view field) = 0;
    virtual void SetInt(std::string_view field, int value) = 0;
};

/// A proxy of one Java class.
class JavaClass {
public:
    /// Releases the Java reference.
    virtual ~JavaClass() = default;
    /// Reads a static field holding an object, or an int.
    virtual std::unique_ptr<JavaObject> GetStaticObject(std::string_view field) = 0;
    virtual int GetStaticInt(std::string_view field) = 0;
};

class JavaBridge {
public:
    /// The engine's Java player class and its static field holding the current activity.
    static constexpr const char* PLAYER_CLASS = "org.piecewise.engine.PlayerActivity";
    static constexpr const char* CURRENT_ACTIVITY_FIELD = "currentActivity";

    virtual ~JavaBridge() = default;

    /// The bridge in use in a runtime (made on first use when none was installed).
    static JavaBridge& Of(Engine::Runtime& runtime);
    /// The bridge in use in the current runtime, shared (a runnable made for
    /// a Java thread may keep it weakly).
    static std::shared_ptr<JavaBridge> CurrentShared();
    /// The bridge in use in the current runtime.
    static JavaBridge& Current();
    /// Puts a bridge in use in a runtime and returns it; the runtime keeps it.
    template <class T>
    static T& Install(Engine::Runtime& runtime, std::shared_ptr<T> bridge)
    {
        T& installed = *bridge;
        InstallShared(runtime, std::move(bridge));
        return installed;
    }

    /// A proxy of the Java class of that name ("android.os.Build$VERSION").
    virtual std::unique_ptr<JavaClass> FindClass(std::string_view className) = 0;
    /// The current Android activity, read from the engine's player class.
    std::unique_ptr<JavaObject> CurrentActivity();

private:
    static void InstallShared(Engine::Runtime& runtime, std::shared_ptr<JavaBridge> bridge);
    static std::shared_ptr<JavaBridge>& Slot(Engine::Runtime& runtime);
};

} // namespace Android
