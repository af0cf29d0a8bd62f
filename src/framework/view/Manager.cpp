#include "framework/view/Manager.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "framework/view/CameraDestroyer.h"
#include "framework/view/Controller.h"
#include "framework/view/ManagerObject.h"
#include "framework/view/SceneAnimation.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Orvel::View {

namespace {

constexpr const char* MANAGER_OBJECT_PATH = "ManagerObject";
constexpr int TARGET_FRAME_RATE = 60;

/// One open screen: its controller (empty for a scene without one), its scene
/// and the sorting order its canvas was given.
struct StackEntry {
    Engine::Handle<Controller> controller;
    Engine::SceneRef scene;
    int sortingOrder = 0;
};

/// Everything the manager remembers, one per runtime.
struct ManagerState {
    bool setUp = false;
    std::vector<StackEntry> controllerStack;
    std::deque<Manager::Data> dataQueue;
    bool loadingActive = false;
    std::string mainSceneName;
    Engine::Handle<Controller> mainController;
    std::optional<std::string> loadingSceneName;
    Engine::Handle<Controller> loadingController;
    Engine::Color shieldColor;
    float sceneFadeInDuration = 0;
    float sceneFadeOutDuration = 0;
    float sceneAnimationDuration = 0;
    Engine::Handle<ManagerObject> object;
};

void SetUp(ManagerState& state)
{
    state.setUp = true;
    Engine::Runtime& runtime = Engine::Runtime::Current();
    runtime.Application().targetFrameRate = TARGET_FRAME_RATE;
    runtime.Scenes().SubscribeLoaded([](Engine::Scene& scene, Engine::LoadSceneMode mode) { Manager::OnSceneLoaded(scene, mode); });
    state.shieldColor = {0.235f, 0.235f, 0.235f, 0.5f};
    state.sceneFadeInDuration = 1.0f;
    state.sceneFadeOutDuration = 0.283f;
    state.sceneAnimationDuration = 0.283f;

    std::shared_ptr<const Engine::Template> objectTemplate = runtime.GetResources().LoadTemplate(MANAGER_OBJECT_PATH);
    if (!objectTemplate) {
        Engine::Log::Error("The object template \"ManagerObject\" is missing; the screen manager cannot open any screen");
        return;
    }
    Engine::Object& copy = runtime.Instantiate(*objectTemplate);
    copy.SetName(MANAGER_OBJECT_PATH);
    ManagerObject* managerObject = copy.GetComponent<ManagerObject>();
    if (!managerObject) {
        Engine::Log::Error("The object template \"ManagerObject\" carries no ManagerObject; the screen manager cannot open any screen");
        copy.Destroy();
        return;
    }
    state.object = managerObject;
}

ManagerState& Instance()
{
    ManagerState& state = Engine::Runtime::Current().Service<ManagerState>();
    if (!state.setUp)
        SetUp(state);
    return state;
}

/// Shows or hides the screen directly below the given stack entry.
void ActivateBelow(ManagerState& state, size_t index, bool active)
{
    if (index == 0 || index >= state.controllerStack.size())
        return;
    if (Controller* below = state.controllerStack[index - 1].controller.Get())
        below->GetObject().SetActive(active);
}

/// Index of the topmost entry that matches; the stack's size when none does.
template <class Matches>
size_t IndexFromTop(const ManagerState& state, Matches matches)
{
    for (size_t i = state.controllerStack.size(); i-- > 0;)
        if (matches(state.controllerStack[i]))
            return i;
    return state.controllerStack.size();
}

/// Index of the controller's entry, searched from the top; the stack's size when it is not there.
size_t IndexOf(const ManagerState& state, const Controller* controller)
{
    return IndexFromTop(state, [controller](const StackEntry& entry) { return entry.controller.Get() == controller; });
}

/// The screen below the given controller, counted from the top of the stack.
void ActivatePreviousController(ManagerState& state, Controller* controller, bool active)
{
    ActivateBelow(state, IndexOf(state, controller), active);
}

/// The screen below the top entry.
void ActivatePreviousController(ManagerState& state, bool active)
{
    if (!state.controllerStack.empty())
        ActivateBelow(state, state.controllerStack.size() - 1, active);
}

/// Removes the entry at index and asks the engine to unload its scene.
void Unload(ManagerState& state, size_t index)
{
    const Engine::SceneRef scene = state.controllerStack[index].scene;
    state.controllerStack.erase(state.controllerStack.begin() + static_cast<std::ptrdiff_t>(index));
    if (scene.IsValid())
        Engine::Runtime::Current().Scenes().UnloadSceneAsync(scene);
}

bool SceneIsKnown(const std::string& sceneName, const char* operation)
{
    if (Engine::Runtime::Current().Scenes().HasScene(sceneName))
        return true;
    Engine::Log::ErrorFormat("Manager::{}: no scene is named \"{}\"; nothing is opened", operation, sceneName);
    return false;
}

Controller* FindController(const Engine::Scene& scene)
{
    for (Engine::Object* root : scene.RootObjects())
        if (Controller* controller = root->GetComponent<Controller>())
            return controller;
    return nullptr;
}

/// The sorting order of an entry about to be pushed: the stack count after the
/// push minus one, but never at or below the screen in front. A screen that
/// left from under the top (hidden while another was added above it) shortens
/// the stack without lowering the orders above it.
int NextSortingOrder(const ManagerState& state)
{
    const int byCount = static_cast<int>(state.controllerStack.size());
    if (state.controllerStack.empty())
        return byCount;
    return std::max(byCount, state.controllerStack.back().sortingOrder + 1);
}

/// Takes the record for a scene that has loaded: the first queued record with
/// its name. A switch of main screen also drops the records queued before that
/// one: they belong to Loads that a later Load replaced. With no record of its
/// name, records are dropped from the front until the last one, which is taken.
Manager::Data TakeRecord(ManagerState& state, const std::string& sceneName, Engine::LoadSceneMode mode)
{
    std::deque<Manager::Data>& queue = state.dataQueue;
    const auto match = std::find_if(queue.begin(), queue.end(), [&sceneName](const Manager::Data& record) { return record.sceneName == sceneName; });
    if (match == queue.end()) {
        Manager::Data last = std::move(queue.back());
        queue.clear();
        return last;
    }
    Manager::Data record = std::move(*match);
    if (mode == Engine::LoadSceneMode::Single)
        queue.erase(queue.begin(), match + 1);
    else
        queue.erase(match);
    return record;
}

} // namespace

void Manager::Load(const std::string& sceneName, std::any data)
{
    ManagerState& state = Instance();
    ManagerObject* managerObject = state.object.Get();
    if (!managerObject || !SceneIsKnown(sceneName, "Load"))
        return;
    state.dataQueue.emplace_back(std::move(data), sceneName);
    state.mainSceneName = sceneName;
    managerObject->FadeOutScene();
}

void Manager::OnFadedOut()
{
    ManagerState& state = Instance();
    if (!state.object)
        return;
    // A second Load before the first one's scene arrived finds the same main screen: it was told already.
    if (Controller* main = state.mainController.Get())
        NotifyHidden(*main);
    Engine::Runtime::Current().Scenes().LoadScene(state.mainSceneName, Engine::LoadSceneMode::Single);
}

void Manager::Add(const std::string& sceneName, std::any data, Callback onShown, Callback onHidden)
{
    ManagerState& state = Instance();
    ManagerObject* managerObject = state.object.Get();
    if (!managerObject || !SceneIsKnown(sceneName, "Add"))
        return;
    state.dataQueue.emplace_back(std::move(data), sceneName, std::move(onShown), std::move(onHidden));
    managerObject->ShieldOn();
    Engine::Runtime::Current().Scenes().LoadScene(sceneName, Engine::LoadSceneMode::Additive);
}

void Manager::Close()
{
    ManagerState& state = Instance();
    ManagerObject* managerObject = state.object.Get();
    if (!managerObject)
        return;
    if (state.controllerStack.size() >= 2)
        ActivatePreviousController(state, true);
    if (state.controllerStack.empty())
        return;
    Controller* top = state.controllerStack.back().controller.Get();
    // A scene without a controller has no transition to wait for: it goes at once.
    if (!top) {
        Unload(state, state.controllerStack.size() - 1);
        return;
    }
    managerObject->ShieldOn();
    if (SceneAnimation* animation = top->Animation.Get())
        animation->StartHide();
    else
        OnHidden(top);
}

void Manager::OnShown(Controller* controller)
{
    ManagerState& state = Instance();
    if (!controller)
        return;
    if (controller->FullScreen && state.controllerStack.size() >= 2)
        ActivatePreviousController(state, controller, false);
    // Read before calling out: the screen may replace its record or go.
    const Callback onShown = controller->GetData().onShown;
    controller->OnShown();
    if (onShown)
        onShown();
    if (ManagerObject* managerObject = state.object.Get())
        managerObject->ShieldOff();
}

void Manager::OnHidden(Controller* controller)
{
    ManagerState& state = Instance();
    if (!controller)
        return;
    // The closing screen is normally the top entry, but a screen added while it
    // closed lies above it and stays; a screen that is not stacked unloads nothing.
    // Its entry is found again by scene after calling out, which may change the stack.
    const size_t index = IndexOf(state, controller);
    const Engine::SceneRef scene = index < state.controllerStack.size() ? state.controllerStack[index].scene : Engine::SceneRef{};
    const Callback onHidden = controller->GetData().onHidden;
    if (NotifyHidden(*controller) && onHidden)
        onHidden();
    const size_t entry = IndexFromTop(state, [scene](const StackEntry& e) { return scene.IsValid() && e.scene == scene; });
    if (entry < state.controllerStack.size()) {
        const bool wasTop = entry + 1 == state.controllerStack.size();
        Unload(state, entry);
        if (wasTop && !state.controllerStack.empty())
            if (Controller* top = state.controllerStack.back().controller.Get())
                top->OnReFocus();
    }
    if (ManagerObject* managerObject = state.object.Get())
        managerObject->ShieldOff();
}

bool Manager::NotifyHidden(Controller& controller)
{
    if (controller.m_HiddenNotified)
        return false;
    controller.m_HiddenNotified = true;
    controller.OnHidden();
    return true;
}

void Manager::OnFadedIn()
{
    if (Controller* main = Instance().mainController.Get())
        main->OnShown();
}

void Manager::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode)
{
    ManagerState& state = Instance();
    ManagerObject* managerObject = state.object.Get();
    if (!managerObject)
        return;
    Engine::Runtime& runtime = Engine::Runtime::Current();
    Controller* controller = FindController(scene);
    if (!controller) {
        state.controllerStack.push_back({nullptr, scene.Ref(), NextSortingOrder(state)});
        return;
    }
    if (state.loadingSceneName && controller->SceneName() == *state.loadingSceneName) {
        controller->SetupCanvas(LOADING_SORTING_ORDER);
        state.loadingController = controller;
        runtime.DontDestroyOnLoad(controller->GetObject());
        LoadingAnimation(false, {});
        return;
    }
    if (mode == Engine::LoadSceneMode::Single)
        state.controllerStack.clear();
    // Returns the memory of the screens just left before the new one runs.
    // There is no garbage collector to run as well: releasing the caches is all of it.
    runtime.GetResources().UnloadUnusedAssets();

    if (state.dataQueue.empty())
        state.dataQueue.emplace_back(std::any{}, scene.Name());
    Data record = TakeRecord(state, scene.Name(), mode);
    record.scene = scene.Ref();

    Engine::Handle<Controller> handle(controller);
    const int sortingOrder = NextSortingOrder(state);
    state.controllerStack.push_back({handle, scene.Ref(), sortingOrder});
    controller->SetData(std::move(record));
    controller->SetupCanvas(sortingOrder);
    controller->CreateShield();
    controller->OnActive(controller->GetData().data);
    if (!handle)
        return;

    if (state.controllerStack.size() > 1) {
        if (SceneAnimation* animation = controller->Animation.Get())
            animation->StartShow();
        else
            OnShown(controller);
        return;
    }

    if (Engine::Camera* camera = controller->GetCamera()) {
        managerObject->ActivateBackgroundCamera(false);
        if (!camera->GetObject().GetComponent<CameraDestroyer>())
            camera->GetObject().AddComponent<CameraDestroyer>();
    }
    state.mainController = handle;
    if (state.mainSceneName.empty())
        state.mainSceneName = scene.Name();
    // A Load made after the cover completed is covering the display again: its
    // switch follows, and uncovering now would cut that fade short and lose it.
    if (managerObject->GetState() != ManagerObject::State::SHIELD_FADE_OUT)
        managerObject->FadeInScene();
}

void Manager::Reload()
{
    const std::string sceneName = Instance().mainSceneName;
    if (!sceneName.empty())
        Load(sceneName, {});
}

std::string Manager::GetLoadingSceneName()
{
    return Instance().loadingSceneName.value_or("");
}

void Manager::SetLoadingSceneName(const std::string& sceneName)
{
    ManagerState& state = Instance();
    state.loadingSceneName = sceneName;
    Engine::Runtime::Current().Scenes().LoadScene(sceneName, Engine::LoadSceneMode::Additive);
}

void Manager::LoadingAnimation(bool active, std::any data)
{
    ManagerState& state = Instance();
    Controller* loading = state.loadingController.Get();
    if (!loading)
        return;
    state.loadingActive = active;
    loading->GetObject().SetActive(active);
    if (active)
        loading->OnActive(data);
}

bool Manager::IsActiveShield()
{
    ManagerState& state = Instance();
    const ManagerObject* managerObject = state.object.Get();
    return (managerObject && managerObject->Active()) || state.loadingActive;
}

Controller* Manager::TopController()
{
    ManagerState& state = Instance();
    return state.controllerStack.empty() ? nullptr : state.controllerStack.back().controller.Get();
}

int Manager::stackCount()
{
    return static_cast<int>(Instance().controllerStack.size());
}

Controller* Manager::MainController()
{
    return Instance().mainController.Get();
}

ManagerObject* Manager::Object()
{
    return Instance().object.Get();
}

Engine::Color Manager::GetShieldColor() { return Instance().shieldColor; }
void Manager::SetShieldColor(Engine::Color color) { Instance().shieldColor = color; }
float Manager::GetSceneFadeInDuration() { return Instance().sceneFadeInDuration; }
void Manager::SetSceneFadeInDuration(float seconds) { Instance().sceneFadeInDuration = seconds; }
float Manager::GetSceneFadeOutDuration() { return Instance().sceneFadeOutDuration; }
void Manager::SetSceneFadeOutDuration(float seconds) { Instance().sceneFadeOutDuration = seconds; }
float Manager::GetSceneAnimationDuration() { return Instance().sceneAnimationDuration; }
void Manager::SetSceneAnimationDuration(float seconds) { Instance().sceneAnimationDuration = seconds; }

} // namespace Orvel::View
