/*
 * Plays a small Java world out of maps, so that code written against the bridge interface runs
 * without a Java virtual machine. FindClass hands out a class proxy, static object fields and
 * object-returning methods hand out object proxies, and a proxy looks its members up only when
 * asked. Each field or method access goes through Touch first, which logs it and may raise
 * JavaError, so a failed access leaves its trace too. Proxies share the live counter with the
 * bridge but refer to the bridge itself by plain reference, so it must exist while their members
 * are used. Work given to runOnUiThread waits until RunUiThread is called.
 */
#include "platform/android/ScriptedJavaBridge.h"

#include <algorithm>

#include <fmt/format.h>

namespace Android {

namespace {
/// The last part of a class name ("Build$VERSION" of "android.os.Build$VERSION").
std::string ShortName(std::string_view className)
{
    const size_t dot = className.rfind('.');
    // A name without a dot comes back whole.
    return std::string(dot == std::string_view::npos ? className : className.substr(dot + 1));
}
} // namespace

/// A proxy of a made-up object.
class ScriptedJavaBridge::ObjectProxy final : public JavaObject {
public:
    ObjectProxy(ScriptedJavaBridge& bridge, std::shared_ptr<FakeObject> object)
        : m_Bridge(bridge), m_Object(std::move(object)), m_Live(bridge.m_LiveProxies)
    {
        // The destructor takes this back through the shared counter, which stays valid even when
        // the bridge is gone first.
        ++*m_Live;
    }
    ~ObjectProxy() override { --*m_Live; }

    const std::shared_ptr<FakeObject>& Object() const { return m_Object; }

    std::unique_ptr<JavaObject> CallObject(std::string_view method, const JavaArguments& arguments) override
    {
        // The method has run and is logged before its result is checked, so its effects stay even
        // when the check below throws.
        const FakeResult result = Invoke(method, arguments);
        const auto* object = std::get_if<std::shared_ptr<FakeObject>>(&result);
        // A null object counts as no object, so a returned proxy has a made-up object behind it.
        if (!object || !*object)
            throw JavaError(m_Object->name + "." + std::string(method) + " returns no object");
        return std::make_unique<ObjectProxy>(m_Bridge, *object);
    }
    int CallInt(std::string_view method, const JavaArguments& arguments) override
    {
        const FakeResult result = Invoke(method, arguments);
        // The variant must hold exactly an int; nothing or an object ends in JavaError.
        const int* value = std::get_if<int>(&result);
        if (!value)
            throw JavaError(m_Object->name + "." + std::string(method) + " returns no int");
        return *value;
    }
    // Whatever the method returns is dropped, so this also suits methods that return an int or an
    // object.
    void Call(std::string_view method, const JavaArguments& arguments) override { Invoke(method, arguments); }
    int GetInt(std::string_view field) override
    {
        // Logged before the lookup, so a read of a missing field shows in Calls() as well.
        m_Bridge.Touch(m_Object->name, field);
        auto found = m_Object->intFields.find(field);
        if (found == m_Object->intFields.end())
            throw JavaError("NoSuchFieldError: " + m_Object->name + "." + std::string(field));
        return found->second;
    }
    void SetInt(std::string_view field, int value) override
    {
        // A field told to fail throws here, before the store, and keeps its old value although the
        // log already shows the new one.
        m_Bridge.Touch(m_Object->name, field, fmt::format("={}", value));
        auto found = m_Object->intFields.find(field);
        // Setting does not create a field: the test must have put it in intFields, as a Java class
        // must declare it.
        if (found == m_Object->intFields.end())
            throw JavaError("NoSuchFieldError: " + m_Object->name + "." + std::string(field));
        found->second = value;
    }

private:
    // The one path by which CallObject, CallInt and Call reach a method: log, look up by name
    // alone, run. Overloads cannot be told apart, so a method has to check its arguments itself.
    FakeResult Invoke(std::string_view method, const JavaArguments& arguments)
    {
        m_Bridge.Touch(m_Object->name, method, "()");
        auto found = m_Object->methods.find(method);
        if (found == m_Object->methods.end())
            throw JavaError("NoSuchMethodError: " + m_Object->name + "." + std::string(method));
        // Copy: the method may change the object's method table.
        const FakeMethod call = found->second;
        return call(arguments);
    }

    // Not owned. The destructor does not use it, so a proxy may be destroyed after the bridge but
    // not called.
    ScriptedJavaBridge& m_Bridge;
    // Shared, so changes made through one proxy show in every other proxy of the same object and
    // in the test's own pointer.
    std::shared_ptr<FakeObject> m_Object;
    std::shared_ptr<int> m_Live;
};

/// A proxy of a made-up class.
class ScriptedJavaBridge::ClassProxy final : public JavaClass {
public:
    ClassProxy(ScriptedJavaBridge& bridge, std::string name, FakeClass& fake)
        : m_Bridge(bridge), m_Name(std::move(name)), m_Class(fake), m_Live(bridge.m_LiveProxies)
    {
        ++*m_Live;
    }
    ~ClassProxy() override { --*m_Live; }

    std::unique_ptr<JavaObject> GetStaticObject(std::string_view field) override
    {
        m_Bridge.Touch(m_Name, field);
        auto found = m_Class.staticObjects.find(field);
        if (found == m_Class.staticObjects.end())
            throw JavaError("NoSuchFieldError: " + m_Name + "." + std::string(field));
        // Each read makes a new proxy, so reading a field twice raises the live count by two
        // although both stand for one object.
        return std::make_unique<ObjectProxy>(m_Bridge, found->second);
    }
    int GetStaticInt(std::string_view field) override
    {
        m_Bridge.Touch(m_Name, field);
        auto found = m_Class.staticInts.find(field);
        if (found == m_Class.staticInts.end())
            throw JavaError("NoSuchFieldError: " + m_Name + "." + std::string(field));
        return found->second;
    }

private:
    ScriptedJavaBridge& m_Bridge;
    std::string m_Name;
    // Refers into the bridge's class map, whose elements do not move when others are added, so
    // classes defined later leave it valid.
    FakeClass& m_Class;
    std::shared_ptr<int> m_Live;
};

ScriptedJavaBridge::FakeClass& ScriptedJavaBridge::DefineClass(const std::string& name)
{
    // An unknown name gets an empty class; a known one is returned with its fields, so a test can
    // add to what Phone() set up.
    return m_Classes[name];
}

std::shared_ptr<ScriptedJavaBridge::FakeObject> ScriptedJavaBridge::NewObject(std::string name)
{
    auto object = std::make_shared<FakeObject>();
    object->name = std::move(name);
    return object;
}

std::shared_ptr<ScriptedJavaBridge::FakeObject> ScriptedJavaBridge::ObjectOf(const JavaArgument& argument)
{
    const auto* object = std::get_if<const JavaObject*>(&argument);
    // An argument of another kind, a null object pointer and a JavaObject that is not an
    // ObjectProxy all end as nullptr, since dynamic_cast of null gives null.
    const auto* proxy = object ? dynamic_cast<const ObjectProxy*>(*object) : nullptr;
    return proxy ? proxy->Object() : nullptr;
}

std::shared_ptr<ScriptedJavaBridge::FakeObject> ScriptedJavaBridge::Named(const std::string& name) const
{
    auto found = m_Named.find(name);
    return found == m_Named.end() ? nullptr : found->second;
}

void ScriptedJavaBridge::Touch(const std::string& owner, std::string_view member, const std::string& detail)
{
    // The entry is written before the failure check, so a test can see which call raised the
    // error.
    m_Calls.push_back(owner + "." + std::string(member) + detail);
    // Only the member name is compared, not its owner: after FailOn("getHeightInPixels") the
    // method fails on both banner sizes.
    if (std::find(m_Failing.begin(), m_Failing.end(), member) != m_Failing.end())
        throw JavaError("java.lang.RuntimeException in " + owner + "." + std::string(member));
}

std::unique_ptr<JavaClass> ScriptedJavaBridge::FindClass(std::string_view className)
{
    // The lookup takes the full name, while the proxy gets the short one for its log entries.
    // Finding a class does not go through Touch, so it is neither logged nor affected by FailOn.
    auto found = m_Classes.find(className);
    if (found == m_Classes.end())
        throw JavaError("ClassNotFoundException: " + std::string(className));
    return std::make_unique<ClassProxy>(*this, ShortName(className), found->second);
}

void ScriptedJavaBridge::RunUiThread()
{
    // The queue is checked anew each round, so work that a runnable posts while running is run in
    // this same call.
    while (!m_UiWork.empty()) {
        const std::shared_ptr<const JavaRunnable> work = m_UiWork.front();
        // Taken off before it runs, so a runnable that throws is not run again by the next call;
        // the local pointer keeps it alive meanwhile.
        m_UiWork.pop_front();
        work->Run();
    }
}

std::shared_ptr<ScriptedJavaBridge> ScriptedJavaBridge::Phone(const PhoneOptions& options)
{
    auto bridge = std::make_shared<ScriptedJavaBridge>();
    ScriptedJavaBridge& world = *bridge;
    world.DefineClass("android.os.Build$VERSION").staticInts["SDK_INT"] = options.sdkInt;

    // Built from the inside out, because each getter captures the object it returns: the activity
    // keeps the window alive, and the window the attributes.
    auto attributes = NewObject("attributes");
    attributes->intFields["layoutInDisplayCutoutMode"] = options.cutoutMode;
    auto window = NewObject("window");
    window->methods["getAttributes"] = [attributes](const JavaArguments&) -> FakeResult { return attributes; };
    // The argument is not looked at: getAttributes gives the shared object itself, so a field set
    // through its proxy has already changed, and the call only adds its log entry.
    window->methods["setAttributes"] = [](const JavaArguments&) -> FakeResult { return std::monostate{}; };
    auto activity = NewObject("activity");
    activity->methods["getWindow"] = [window](const JavaArguments&) -> FakeResult { return window; };
    // The world holds the activity and the activity the queue's owner: a weak
    // reference avoids a cycle.
    std::weak_ptr<ScriptedJavaBridge> weakWorld = bridge;
    activity->methods["runOnUiThread"] = [weakWorld](const JavaArguments& arguments) -> FakeResult {
        auto owner = weakWorld.lock();
        // An empty list, an argument of another kind and a null runnable are all refused here, so
        // the queue never holds a null that RunUiThread would call.
        const auto* runnable = arguments.empty() ? nullptr : std::get_if<std::shared_ptr<const JavaRunnable>>(&arguments.front());
        if (!owner || !runnable || !*runnable)
            throw JavaError("runOnUiThread needs a runnable");
        owner->m_UiWork.push_back(*runnable);
        return std::monostate{};
    };
    world.DefineClass(PLAYER_CLASS).staticObjects[CURRENT_ACTIVITY_FIELD] = activity;

    // Makes a method with a fixed answer: heightOf(150) returns 150 once its first argument proves
    // to be an object proxy. Any made-up object passes, not just the activity.
    auto heightOf = [](int pixels) {
        return [pixels](const JavaArguments& arguments) -> FakeResult {
            if (arguments.empty() || !ObjectOf(arguments.front()))
                throw JavaError("getHeightInPixels needs the activity");
            return pixels;
        };
    };
    auto smart = NewObject("SMART_BANNER");
    smart->methods["getHeightInPixels"] = heightOf(options.smartBannerPixels);
    auto standard = NewObject("BANNER");
    standard->methods["getHeightInPixels"] = heightOf(options.bannerPixels);
    FakeClass& adSize = world.DefineClass("com.google.android.gms.ads.AdSize");
    adSize.staticObjects["SMART_BANNER"] = smart;
    adSize.staticObjects["BANNER"] = standard;

    // The same objects the proxies work on, so a test can read a field here after the code under
    // test changed it.
    world.m_Named = {{"activity", activity}, {"window", window}, {"attributes", attributes}};
    return bridge;
}

} // namespace Android
