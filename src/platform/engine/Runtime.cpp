/*
 * Drives the frame and keeps the flat lists behind it. MakeLive puts every component of a new tree
 * into m_Components, which RunUpdates walks, and into m_PendingStart, which RunStarts drains; both
 * hold plain pointers, while the objects own the components. Destruction has two halves:
 * RequestDestroy marks and queues at once, and FlushDestroyed later calls OnDestroy, takes the
 * pointers out of both lists and frees the memory. A component destroyed during the Start or
 * Update walk therefore stays in memory until that walk is over.
 */
#include "platform/engine/Runtime.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Compositor.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderDevice.h"

namespace Engine {

namespace {
Runtime* g_Current = nullptr;

// Appends a node ahead of its subtrees: A with children B and C, where B has child D, gives A, B,
// D, C. Awake and OnDestroy run in this order, parents first.
void CollectTree(Object& node, std::vector<Object*>& out)
{
    out.push_back(&node);
    for (int i = 0; i < node.ChildCount(); ++i)
        CollectTree(*node.Child(i), out);
}
} // namespace

// m_Options must stay declared ahead of the members built from it, since declaration order decides
// initialisation. A clock given in the options has to outlive the runtime, as m_Clock only refers
// to it.
Runtime::Runtime(RuntimeOptions options)
    : m_Options(std::move(options))
    , m_Clock(m_Options.clock ? *m_Options.clock : m_SystemClock)
    , m_Random(m_Options.randomSeed)
    , m_Resources(m_Options.assetRoot)
    , m_Scheduler(m_Time)
    , m_Scenes(*this)
{
    assert(!g_Current && "only one runtime at a time");
    g_Current = this;
    m_Time.Attach(m_Clock);
}

// Scenes go first because OnDestroy may still use services, the store or the device. Service()
// stores an instance only after building it, so a service whose constructor fetches another sits
// behind that one and is popped before it. g_Current is cleared last to keep Current() usable
// throughout.
Runtime::~Runtime()
{
    m_Scenes.DestroyAll();
    FlushDestroyed();
    // Services go in reverse order of their making, while the rest still stands.
    while (!m_Services.empty())
        m_Services.pop_back();
    m_Store.reset();
    m_RenderDevice.reset();
    g_Current = nullptr;
}

Runtime& Runtime::Current()
{
    assert(g_Current && "no runtime exists");
    return *g_Current;
}

Runtime* Runtime::CurrentOrNull()
{
    return g_Current;
}

KeyValueStore& Runtime::Store()
{
    if (!m_Store)
        m_Store = m_Options.dataFolder.empty() ? KeyValueStore::OpenInMemory()
                                               : KeyValueStore::Open(m_Options.dataFolder / std::string(STORE_FILE_NAME));
    return *m_Store;
}

void Runtime::SetRenderDevice(std::unique_ptr<RenderDevice> device)
{
    m_RenderDevice = std::move(device);
    // FindService rather than Service, so that setting a device does not create a compositor. The
    // old device is already gone when the compositor hears of the change.
    if (Compositor* compositor = FindService<Compositor>())
        compositor->DeviceChanged();
}

void Runtime::Step()
{
    m_Time.BeginFrame();
    m_Input.BeginFrame();
    RunHooks(FramePass::Input);
    m_Scenes.CompletePendingLoads();
    RunStarts();
    RunUpdates();
    m_Scheduler.ResumeRoutines();
    RunHooks(FramePass::Tweens);
    m_Scheduler.RunDelayedCalls();
    // Comes after the delayed calls so that whatever they destroy is gone before the Render hooks
    // run. Objects destroyed by a Render hook wait for a flush in the next frame.
    FlushDestroyed();
    m_Scenes.CompletePendingUnloads();
    RunHooks(FramePass::Render);
}

Object& Runtime::CreateObject(std::string name, Object* parent)
{
    return AddLive(std::make_unique<Object>(std::move(name)), parent);
}

Object& Runtime::AddLive(std::unique_ptr<Object> tree, Object* parent)
{
    if (parent)
        return parent->AddChild(std::move(tree));
    // ActiveScene falls back to the persistent scene, so there is a home for the root even when no
    // scene is loaded.
    return m_Scenes.ActiveScene()->AddRoot(std::move(tree));
}

Object& Runtime::Instantiate(const Template& objectTemplate, Object* parent)
{
    return AddLive(objectTemplate.Build(), parent);
}

void Runtime::MakeLive(const std::vector<Object*>& roots)
{
    std::vector<Object*> objects;
    for (Object* root : roots)
        CollectTree(*root, objects);
    // Awake may destroy or create components, so the second loop holds handles instead of
    // pointers. It starts only when the whole tree is registered, which lets the first Awake
    // already meet every component of the tree as live.
    std::vector<Handle<Component>> created;
    for (Object* object : objects) {
        object->m_Runtime = this;
        for (const auto& component : object->m_Components) {
            RegisterComponent(*component);
            created.emplace_back(component.get());
        }
    }
    for (const auto& handle : created)
        if (Component* component = handle.Get())
            AwakeComponent(*component);
}

void Runtime::RegisterComponent(Component& component)
{
    m_Components.push_back(&component);
    m_PendingStart.push_back(&component);
}

void Runtime::AwakeComponent(Component& component)
{
    // Marked before the call, so a component gets Awake at most once even if it is reached again
    // from inside its own Awake.
    if (component.m_Awoken || component.IsDestroyed())
        return;
    component.m_Awoken = true;
    component.Awake();
}

void Runtime::RunStarts()
{
    // Components that are switched off or hidden keep waiting for their first frame.
    std::vector<Component*> pending = std::move(m_PendingStart);
    m_PendingStart.clear();
    std::vector<Component*> waiting;
    // Each component leaves the queue by starting or by being destroyed. With A ready, B switched
    // off and C created by A's Start, A starts now and the queue for the next frame is B, C.
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* component = pending[i];
        if (component->IsDestroyed())
            continue;
        if (!component->IsActiveAndEnabled()) {
            waiting.push_back(component);
            continue;
        }
        component->m_Started = true;
        component->Start();
    }
    // Components made during these Start calls were queued meanwhile.
    waiting.insert(waiting.end(), m_PendingStart.begin(), m_PendingStart.end());
    m_PendingStart = std::move(waiting);
}

void Runtime::RunUpdates()
{
    // The count is fixed up front and the list is read by index, because an Update may add
    // components and make the vector reallocate. With 10 entries and 2 added on the way, the loop
    // still ends after 10.
    const size_t count = m_Components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = m_Components[i];
        if (component && component->RunsFrameHook())
            component->Update();
    }
}

void Runtime::RunHooks(FramePass pass)
{
    // Copy: a hook may add or remove hooks.
    std::vector<std::function<void()>> hooks;
    for (const FrameHook& hook : m_FrameHooks)
        if (hook.pass == pass)
            hooks.push_back(hook.hook);
    // A hook removed by an earlier one in this pass still runs this once, and a hook added to this
    // pass first runs the next time the pass comes round.
    for (const auto& hook : hooks)
        hook();
}

int Runtime::AddFrameHook(FramePass pass, std::function<void()> hook)
{
    const int id = m_NextHookId++;
    m_FrameHooks.push_back({id, pass, std::move(hook)});
    return id;
}

void Runtime::RemoveFrameHook(int id)
{
    std::erase_if(m_FrameHooks, [id](const FrameHook& hook) { return hook.id == id; });
}

void Runtime::NotifyApplicationPause(bool paused)
{
    // The receivers are gathered first because a callback may add components to m_Components.
    // Those newcomers are not told of this change.
    std::vector<Handle<Component>> receivers;
    for (Component* component : m_Components)
        if (component && !component->IsDestroyed())
            receivers.emplace_back(component);
    for (const auto& receiver : receivers)
        if (Component* component = receiver.Get())
            component->OnApplicationPause(paused);
}

int Runtime::LiveComponentCount() const
{
    return static_cast<int>(std::count_if(m_Components.begin(), m_Components.end(),
                                          [](const Component* component) { return component && !component->IsDestroyed(); }));
}

// Marks the whole tree dead at once but queues only its top, as freeing the top frees everything
// below. A second request for any object in the tree returns early.
void Runtime::RequestDestroy(Object& object)
{
    if (object.IsDestroyed())
        return;
    std::vector<Object*> tree;
    CollectTree(object, tree);
    for (Object* node : tree) {
        node->m_Life->alive = false;
        for (const auto& component : node->m_Components)
            component->MarkDestroyed();
    }
    m_DestroyedObjects.push_back(&object);
}

void Runtime::RequestDestroy(Component& component)
{
    if (component.IsDestroyed())
        return;
    component.MarkDestroyed();
    m_DestroyedComponents.push_back(&component);
}

// Leaves a null in place of the pointer, so the other entries keep their positions until
// FlushDestroyed closes the gaps. A component that never started may still be queued for Start and
// has to leave that list too, or RunStarts would touch freed memory.
void Runtime::FreeComponent(Component& component)
{
    auto slot = std::find(m_Components.begin(), m_Components.end(), &component);
    if (slot != m_Components.end()) {
        *slot = nullptr;
        m_ComponentsHaveHoles = true;
    }
    if (!component.m_Started)
        std::erase(m_PendingStart, &component);
}

void Runtime::FlushDestroyed()
{
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!m_DestroyedObjects.empty() || !m_DestroyedComponents.empty()) {
        std::vector<Component*> components = std::move(m_DestroyedComponents);
        m_DestroyedComponents.clear();
        std::vector<Object*> objects = std::move(m_DestroyedObjects);
        m_DestroyedObjects.clear();

        // A component whose object also goes is freed with its object.
        std::erase_if(components, [](Component* component) { return component->m_Object->IsDestroyed(); });
        for (Component* component : components) {
            component->OnDestroy();
            FreeComponent(*component);
            // Looked up only after OnDestroy, which may have changed the list. The component is
            // moved out before its entry is erased, so its destructor runs with the list already
            // in order.
            auto& list = component->m_Object->m_Components;
            auto owned = std::find_if(list.begin(), list.end(), [component](const auto& entry) { return entry.get() == component; });
            std::unique_ptr<Component> freed = std::move(*owned);
            list.erase(owned);
        }

        // An object below another destroyed object goes with that ancestor.
        std::erase_if(objects, [](Object* object) { return object->Parent() && object->Parent()->IsDestroyed(); });
        for (Object* object : objects) {
            std::vector<Object*> tree;
            CollectTree(*object, tree);
            // Every OnDestroy in the tree runs before any component is unregistered, so the hooks
            // still find their neighbours in place. Components that never had Awake get no
            // OnDestroy here.
            for (Object* node : tree)
                for (const auto& component : node->m_Components)
                    if (component->m_Awoken)
                        component->OnDestroy();
            for (Object* node : tree)
                for (const auto& component : node->m_Components)
                    FreeComponent(*component);
            std::unique_ptr<Object> freed = (object->m_Parent || object->m_Scene) ? object->DetachFromOwner() : nullptr;
        }
    }
    if (m_ComponentsHaveHoles) {
        std::erase(m_Components, nullptr);
        m_ComponentsHaveHoles = false;
    }
}

} // namespace Engine
