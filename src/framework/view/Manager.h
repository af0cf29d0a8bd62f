#pragma once
/// The screen manager: opens screens (scenes carrying a Controller) as the new
/// main screen behind a fade (Load) or stacked on the open ones (Add), closes
/// the screen in front, hands each screen its data record and drawing order,
/// and fires the screen notifications in a fixed order. Static; its state
/// lives in a service of the current runtime and is set up on first use there.

#include <any>
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace Orvel::View {

class Controller;
class ManagerObject;

class Manager {
public:
    /// A callable that takes and returns nothing; an empty one is not called.
    using Callback = std::function<void()>;

    /// The record of one requested screen: owned by the queue until its scene
    /// has loaded, then kept by that screen's controller.
    struct Data {
        /// An empty record; the second form takes the fields in the order callers give them.
        Data() = default;
        Data(std::any data, std::string sceneName, Callback onShown = {}, Callback onHidden = {})
            : data(std::move(data)), onShown(std::move(onShown)), onHidden(std::move(onHidden)), sceneName(std::move(sceneName))
        {
        }

        /// The caller's argument, handed to the screen's OnActive; may be empty.
        std::any data;
        /// Called after the screen finished its show transition (stacked screens only).
        Callback onShown;
        /// Called after the screen finished its hide transition, before its scene is unloaded.
        Callback onHidden;
        /// The loaded scene, filled when it has loaded; used to unload it.
        Engine::SceneRef scene;
        /// Name of the scene to load; matched against each loaded scene's name.
        std::string sceneName;
    };

    /// Sorting order of the loading screen's canvas, above every stacked screen.
    static constexpr int LOADING_SORTING_ORDER = 98;

    /// Static only: nothing makes a Manager.
    Manager() = delete;

    /// Makes that scene the new main screen after a fade; every other screen is dropped.
    static void Load(const std::string& sceneName, std::any data = {});
    /// Opens that scene on top of the open screens; it comes in through its
    /// transition. Its canvas gets the stack count minus one as sorting order,
    /// but always one above the screen in front.
    static void Add(const std::string& sceneName, std::any data = {}, Callback onShown = {}, Callback onHidden = {});
    /// Starts closing the screen in front.
    static void Close();
    /// Loads the current main scene again with no data, if one is known.
    static void Reload();

    /// Name of the loading screen's scene; empty when none was set.
    static std::string GetLoadingSceneName();
    /// Stores the name and at once loads that scene additively; it becomes the loading screen when it arrives.
    static void SetLoadingSceneName(const std::string& sceneName);
    /// Shows (calling its OnActive with data) or hides the loading screen, if one is registered.
    static void LoadingAnimation(bool active, std::any data = {});

    /// True while the manager object's shield is up or the loading screen shows.
    static bool IsActiveShield();
    /// The screen in front; nullptr when the stack is empty or its top entry has no controller.
    static Controller* TopController();
    /// Number of entries on the stack (the main screen included).
    static int stackCount();
    /// The main screen (bottom of the stack), or nullptr.
    static Controller* MainController();
    /// The persistent manager object, or nullptr when the set-up could not make it.
    static ManagerObject* Object();

    /// Colour of the dimming shield that stacked screens create from now on.
    static Engine::Color GetShieldColor();
    static void SetShieldColor(Engine::Color color);
    /// Length in seconds of the fade that uncovers a new main screen.
    static float GetSceneFadeInDuration();
    static void SetSceneFadeInDuration(float seconds);
    /// Length in seconds of the fade that covers the old main screen.
    static float GetSceneFadeOutDuration();
    static void SetSceneFadeOutDuration(float seconds);
    /// Length in seconds of a screen transition and of a tab page's fade.
    static float GetSceneAnimationDuration();
    static void SetSceneAnimationDuration(float seconds);

    /// A stacked screen finished its show transition (called by its transition).
    static void OnShown(Controller* controller);
    /// A screen finished its hide transition (called by its transition).
    static void OnHidden(Controller* controller);
    /// The covering fade has ended (called by the manager object).
    static void OnFadedOut();
    /// The uncovering fade has ended (called by the manager object).
    static void OnFadedIn();
    /// The engine loaded a scene (subscribed by the set-up). The scene takes the
    /// first queued record of its name (a switch of main screen also drops the
    /// records queued before it); with none of its name, records are dropped
    /// from the front and the last one is taken.
    static void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);

private:
    /// Calls the screen's OnHidden unless it was called before; true when it was called now.
    static bool NotifyHidden(Controller& controller);
};

} // namespace Orvel::View
