/*
 * Runs delayed actions from the frame update of a component on a persistent root object. After
 * queues an action with its due time, and the root's Driver calls Tick, which takes out the due
 * actions and runs them. Host and driver share the flag m_Alive, which the destructor clears, so a
 * later frame hook does not touch a host that is gone.
 */
#include "platform/ads/TestAdvertHost.h"

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/EventSystem.h"

namespace Ads {

/// The host's frame hook.
class TestAdvertHost::Driver : public Engine::Component {
public:
    Driver(TestAdvertHost& host, std::shared_ptr<bool> alive) : m_Host(host), m_Alive(std::move(alive)) {}
    void Update() override
    {
        if (*m_Alive)
            m_Host.Tick();
    }

private:
    TestAdvertHost& m_Host;
    std::shared_ptr<bool> m_Alive;
};

TestAdvertHost::TestAdvertHost(Engine::Runtime& runtime, std::string objectName) : m_Runtime(runtime), m_ObjectName(std::move(objectName)) {}

TestAdvertHost::~TestAdvertHost()
{
    *m_Alive = false;
    if (Engine::Object* root = m_Root.Get())
        root->Destroy();
}

void TestAdvertHost::After(double seconds, std::function<void()> action)
{
    // Makes the root if there is none: without its driver nothing would call Tick.
    Root();
    m_Scheduled.push_back({Now() + seconds, std::move(action)});
}

Engine::Object& TestAdvertHost::Root()
{
    if (Engine::Object* root = m_Root.Get())
        return *root;
    Engine::Object& root = m_Runtime.Scenes().PersistentScene().CreateRoot(m_ObjectName);
    root.AddComponent<Driver>(*this, m_Alive);
    // The overlays' buttons need an event system; a game without one yet gets
    // one of its own, which outlives this host like the one the game would make.
    if (!Engine::EventSystem::Current()) {
        Engine::Object& eventSystem = m_Runtime.Scenes().PersistentScene().CreateRoot("EventSystem");
        eventSystem.AddComponent<Engine::EventSystem>();
        eventSystem.AddComponent<Engine::StandaloneInputModule>();
    }
    m_Root = &root;
    return root;
}

double TestAdvertHost::Now() const
{
    return m_Runtime.GetTime().RealTimePrecise();
}

void TestAdvertHost::Tick()
{
    const double now = Now();
    std::vector<Scheduled> due;
    // Due actions leave the queue before any of them runs, so an action may call After without
    // disturbing this pass.
    std::erase_if(m_Scheduled, [&](Scheduled& entry) {
        if (entry.due > now)
            return false;
        due.push_back(std::move(entry));
        return true;
    });
    // A copy of the pointer, because an action may destroy the host and its m_Alive member.
    const std::shared_ptr<bool> alive = m_Alive;
    for (Scheduled& entry : due) {
        if (!*alive)
            return;
        entry.action();
    }
}

} // namespace Ads
