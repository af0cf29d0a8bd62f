#pragma once
/// Base of a screen's show and hide transition: holds the pending request,
/// waits WAIT_ANIM_FRAME frames, plays, and reports the end to the Manager.
/// On its own it shows and hides at once.

#include "framework/view/Tweener.h"
#include "platform/engine/Handle.h"

namespace Orvel::View {

class Controller;

class SceneAnimation : public Tweener {
public:
    /// Frames counted from a request to the start of the show or hide.
    static constexpr int WAIT_ANIM_FRAME = 4;

    /// The pending request.
    enum class StartState : int { IDLE = 0, SHOW = 1, HIDE = 2 };

    /// Requests a show: it starts WAIT_ANIM_FRAME frames later. Replaces a pending request.
    void StartShow();
    /// Requests a hide: it starts WAIT_ANIM_FRAME frames later. Replaces a pending request.
    void StartHide();

    /// Without a controller set in the scene, takes the one on the root of its object's tree.
    void Awake() override;
    /// On the first frame, puts a screen that is not the main screen out of view.
    void Start() override;
    /// Advances the timed progress, then counts the frames of a pending request.
    void Update() override;

    /// The screen this transition belongs to.
    Controller* GetController() const { return m_Controller.Get(); }
    void SetController(Controller* controller);
    /// The request waiting for its frames; IDLE once the show or hide has begun.
    StartState GetStartState() const { return m_StartState; }
    /// Frames counted since the pending request.
    int GetFrameCounter() const { return m_FrameCounter; }

protected:
    /// Puts the screen out of view before its show; the base does nothing.
    virtual void HideBeforeShowing() {}
    /// Plays the show; the base reports it shown at once.
    virtual void Show();
    /// Plays the hide; the base reports it hidden at once.
    virtual void Hide();

    /// Tells the Manager that the screen has been shown.
    void OnShown();
    /// Tells the Manager that the screen has been hidden.
    void OnHidden();

    /// The screen this transition belongs to.
    Engine::Handle<Controller> m_Controller;
    /// The pending request.
    StartState m_StartState = StartState::IDLE;
    /// Frames counted since the request.
    int m_FrameCounter = 0;
};

} // namespace Orvel::View
