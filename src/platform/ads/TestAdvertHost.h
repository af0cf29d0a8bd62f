#pragma once
/// Where a desktop ad SDK acts in the runtime: a persistent object whose
/// component runs the SDK's timers on real time and delivers its events on
/// the main thread, at the frame hooks, never inside the call that caused
/// them. The overlays the SDK shows (advert cards, the banner, the debugger)
/// are made below this object, so they survive scene switches. A game that
/// has no event system yet gets a persistent one, for the overlays' buttons.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"

namespace Engine {
class Object;
class Runtime;
} // namespace Engine

namespace Ads {

class TestAdvertHost {
public:
    /// Nothing is made until the first use; the object is named objectName.
    TestAdvertHost(Engine::Runtime& runtime, std::string objectName);
    /// Destroys the object; actions not yet run are dropped.
    ~TestAdvertHost();
    TestAdvertHost(const TestAdvertHost&) = delete;
    TestAdvertHost& operator=(const TestAdvertHost&) = delete;

    /// Runs the action at the first frame hook at least `seconds` of real time
    /// from now (0: the next frame hook). Actions due together run in the
    /// order they were asked for; one asked for while actions run waits for
    /// the next frame.
    void After(double seconds, std::function<void()> action);
    /// The persistent object (made again if it was destroyed).
    Engine::Object& Root();
    /// The runtime this host acts in.
    Engine::Runtime& Runtime() const { return m_Runtime; }
    /// Real time since start-up, in seconds.
    double Now() const;

private:
    struct Scheduled {
        double due = 0;
        std::function<void()> action;
    };
    class Driver;

    /// Runs the actions that are due (the driver's frame hook).
    void Tick();

    Engine::Runtime& m_Runtime;
    std::string m_ObjectName;
    Engine::Handle<Engine::Object> m_Root;
    std::vector<Scheduled> m_Scheduled;
    /// Cleared by the destructor; an action that destroys the host stops the pass.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace Ads
