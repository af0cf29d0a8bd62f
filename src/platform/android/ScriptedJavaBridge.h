#pragma once
/// A Java bridge for tests: a small made-up Java world of classes with static
/// fields and objects with int fields and methods, written by the test. It
/// counts live proxies (so tests see that every proxy is released), records
/// every member touched, and can be told to raise JavaError on a member.
/// Phone() makes the world that the device screen helpers talk to.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/android/JavaBridge.h"

namespace Android {

class ScriptedJavaBridge final : public JavaBridge {
public:
    struct FakeObject;
    /// What a made-up method returns: nothing, an int or an object.
    using FakeResult = std::variant<std::monostate, int, std::shared_ptr<FakeObject>>;
    using FakeMethod = std::function<FakeResult(const JavaArguments&)>;
    /// A made-up Java object.
    struct FakeObject {
        /// How calls name it ("activity").
        std::string name;
        std::map<std::string, int, std::less<>> intFields;
        std::map<std::string, FakeMethod, std::less<>> methods;
    };
    /// A made-up Java class.
    struct FakeClass {
        std::map<std::string, int, std::less<>> staticInts;
        std::map<std::string, std::shared_ptr<FakeObject>, std::less<>> staticObjects;
    };

    /// What Phone() sets up.
    struct PhoneOptions {
        int sdkInt = 30;
        /// Heights the ad SDK's size class gives for the smart and the standard banner.
        int smartBannerPixels = 150;
        int bannerPixels = 150;
        /// The window's layoutInDisplayCutoutMode before any change.
        int cutoutMode = 0;
    };
    /// A phone: "android.os.Build$VERSION" with SDK_INT; the player class with
    /// the activity, whose getWindow gives the window, whose getAttributes
    /// gives the attributes (layoutInDisplayCutoutMode) and whose
    /// setAttributes records them; "com.google.android.gms.ads.AdSize" with
    /// SMART_BANNER and BANNER answering getHeightInPixels(activity); the
    /// activity's runOnUiThread queues the runnable for RunUiThread.
    static std::shared_ptr<ScriptedJavaBridge> Phone(const PhoneOptions& options);

    /// Adds (or returns) a class of that name.
    FakeClass& DefineClass(const std::string& name);
    /// A new made-up object.
    static std::shared_ptr<FakeObject> NewObject(std::string name);
    /// From now on, touching a field or method of that name raises JavaError.
    void FailOn(std::string member) { m_Failing.push_back(std::move(member)); }
    /// The made-up object behind an object argument, or nullptr.
    static std::shared_ptr<FakeObject> ObjectOf(const JavaArgument& argument);

    /// Proxies made and not yet released.
    int LiveProxies() const { return *m_LiveProxies; }
    /// Every member touched, in order: "Build$VERSION.SDK_INT",
    /// "activity.getWindow()", "attributes.layoutInDisplayCutoutMode=1".
    const std::vector<std::string>& Calls() const { return m_Calls; }
    /// Runnables queued for the Android UI thread and not yet run.
    int PendingUiWork() const { return static_cast<int>(m_UiWork.size()); }
    /// Runs the queued runnables in order, as the UI thread would; a
    /// runnable's JavaError reaches the caller and the rest stay queued.
    void RunUiThread();
    /// The object the made-up world knows under a name (Phone's "activity",
    /// "window", "attributes"), or nullptr.
    std::shared_ptr<FakeObject> Named(const std::string& name) const;

    std::unique_ptr<JavaClass> FindClass(std::string_view className) override;

private:
    class ClassProxy;
    class ObjectProxy;

    /// Records the member touched, raising JavaError when it was told to fail.
    void Touch(const std::string& owner, std::string_view member, const std::string& detail = "");

    std::map<std::string, FakeClass, std::less<>> m_Classes;
    std::map<std::string, std::shared_ptr<FakeObject>, std::less<>> m_Named;
    std::vector<std::string> m_Failing;
    std::vector<std::string> m_Calls;
    std::deque<std::shared_ptr<const JavaRunnable>> m_UiWork;
    // Shared with the proxies, which may outlive a test's bridge variable.
    std::shared_ptr<int> m_LiveProxies = std::make_shared<int>(0);
};

} // namespace Android
