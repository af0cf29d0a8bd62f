#pragma once
/// A test world with the screen framework: the "ManagerObject" template, test
/// screens built in code that write every notification into a journal, and
/// helpers to step frames until something happens.

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/ManagerObjectTemplate.h"
#include "framework/view/Controller.h"
#include "framework/view/Manager.h"
#include "framework/view/ManagerObject.h"
#include "framework/view/SceneDefaultAnimation.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace Testing {

using Journal = std::vector<std::string>;
using Orvel::View::Controller;
using Orvel::View::Manager;
using Orvel::View::ManagerObject;
using Orvel::View::SceneDefaultAnimation;

/// How a test screen is made.
struct ScreenOptions {
    SceneDefaultAnimation::AnimationType animationType = SceneDefaultAnimation::AnimationType::None;
    /// Without a transition component the screen's Animation stays empty.
    bool withAnimation = true;
    bool fullScreen = false;
    /// Gives the screen a camera of its own.
    bool withCamera = false;
    /// Replaces OnKeyBack with an operation that only writes the journal.
    bool ignoresBackKey = false;
};

/// Text of a screen's data in the journal: "(7)" for an int, "()" for none.
inline std::string DataText(const std::any& data)
{
    if (!data.has_value())
        return "()";
    std::string inside = "?";
    if (const int* number = std::any_cast<int>(&data))
        inside = std::to_string(*number);
    else if (const std::string* text = std::any_cast<std::string>(&data))
        inside = *text;
    return fmt::format("({})", inside);
}

/// A screen that writes each notification as "<scene>.<notification>".
class JournalController : public Controller {
public:
    JournalController(Journal& journal, std::string sceneName, bool ignoresBackKey)
        : m_Journal(journal), m_SceneName(std::move(sceneName)), m_IgnoresBackKey(ignoresBackKey)
    {
    }
    std::string SceneName() const override { return m_SceneName; }
    void OnActive(const std::any& data) override { Write("OnActive" + DataText(data)); }
    void OnReFocus() override { Write("OnReFocus"); }
    void OnShown() override { Write("OnShown"); }
    void OnHidden() override { Write("OnHidden"); }
    void OnKeyBack() override
    {
        Write("OnKeyBack");
        if (!m_IgnoresBackKey)
            Controller::OnKeyBack();
    }

private:
    void Write(const std::string& what) { m_Journal.push_back(m_SceneName + "." + what); }

    Journal& m_Journal;
    std::string m_SceneName;
    bool m_IgnoresBackKey;
};

/// Builds a screen scene: a root with the controller, a canvas, and under it a
/// panel carrying the transition.
inline void BuildScreen(Engine::Scene& scene, Journal& journal, const ScreenOptions& options)
{
    auto root = std::make_unique<Engine::Object>(scene.Name());
    auto& controller = root->AddComponent<JournalController>(journal, scene.Name(), options.ignoresBackKey);
    controller.FullScreen = options.fullScreen;

    auto canvasObject = std::make_unique<Engine::Object>("Canvas");
    canvasObject->SetLayer(Engine::Layers::UI);
    canvasObject->AddComponent<Engine::RectTransform>();
    auto& canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas.SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);

    auto panel = std::make_unique<Engine::Object>("Panel");
    panel->SetLayer(Engine::Layers::UI);
    auto& panelRect = panel->AddComponent<Engine::RectTransform>();
    panelRect.SetSizeDelta({400, 300});
    panel->AddComponent<Engine::CanvasGroup>();
    if (options.withAnimation) {
        auto& animation = panel->AddComponent<SceneDefaultAnimation>();
        animation.m_AnimationType = options.animationType;
        animation.SetController(&controller);
        controller.Animation = &animation;
    }
    canvasObject->AddChild(std::move(panel));
    root->AddChild(std::move(canvasObject));

    if (options.withCamera) {
        auto cameraObject = std::make_unique<Engine::Object>("ScreenCamera");
        controller.SetCamera(&cameraObject->AddComponent<Engine::Camera>());
        root->AddChild(std::move(cameraObject));
    }
    scene.AddRoot(std::move(root));
}

/// A runtime with the manager object's template and a journal of screen notifications.
class ScreenWorld {
public:
    /// Frames of 1/16 s keep real time exact in binary.
    static constexpr double STEP = 1.0 / 16.0;

    explicit ScreenWorld(TestWorldOptions options = {}) : world(std::move(options))
    {
        Content::RegisterManagerObjectTemplate(runtime);
    }

    /// Registers a test screen under a scene name.
    void RegisterScreen(const std::string& name, ScreenOptions options = {})
    {
        world.RegisterScene(name, [this, options](Engine::Scene& scene) { BuildScreen(scene, journal, options); });
    }

    /// Sets the durations to values that frames of STEP divide exactly.
    void UseExactDurations()
    {
        Manager::SetSceneFadeOutDuration(0.25f);
        Manager::SetSceneFadeInDuration(0.5f);
        Manager::SetSceneAnimationDuration(0.25f);
    }

    void Step(int frames = 1) { world.StepFrames(frames, STEP); }

    /// Steps until the journal holds the entry; returns the frames taken, or -1 after maxFrames.
    int StepUntilJournal(const std::string& entry, int maxFrames = 200)
    {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Step();
            if (std::find(journal.begin(), journal.end(), entry) != journal.end())
                return frame;
        }
        return -1;
    }

    /// Steps long enough for any fade or transition to end.
    void Settle() { Step(64); }

    /// A callback that writes a journal entry.
    Manager::Callback Note(std::string entry)
    {
        return [this, entry] { journal.push_back(entry); };
    }

    /// The root controller of a loaded scene of that name, or nullptr.
    JournalController* Screen(const std::string& name) const
    {
        for (Engine::Scene* scene : runtime.Scenes().SearchedScenes())
            for (Engine::Object* root : scene->RootObjects())
                if (root->Name() == name)
                    if (auto* controller = root->GetComponent<JournalController>())
                        return controller;
        return nullptr;
    }

    std::vector<std::string> LoadedSceneNames() const
    {
        std::vector<std::string> names;
        for (Engine::Scene* scene : runtime.Scenes().LoadedScenes())
            names.push_back(scene->Name());
        return names;
    }

    Journal journal;
    TestWorld world;
    Engine::Runtime& runtime = world.Runtime();
};

} // namespace Testing
