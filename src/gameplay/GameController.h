#pragma once
/// The game screen ("Game"): it loads the level's template and makes the
/// board, restores the level's saved progress, fills the item list with the
/// pieces not yet placed (one every 0.05 s, in random order), keeps the
/// counter, the part's progress bar and the hint button up to date, shows the
/// hand hint, runs the completion sequence, and leaves forward to the
/// level-completed screen or back to the library.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "data/UserData.h"
#include "framework/view/Controller.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"

namespace Engine {
class Camera;
class Label;
class ParticleSystem;
class RectTransform;
class ScrollRect;
class Slider;
} // namespace Engine

class ItemController;
class LevelController;

class GameController : public Orvel::View::Controller {
public:
    /// The scene of the game screen.
    static constexpr const char* GAME_SCENE_NAME = "Game";
    /// Scenes this screen opens.
    static constexpr const char* COMPLETED_SCENE_NAME = "Completed";
    static constexpr const char* LIBRARY_SCENE_NAME = "LibraryNew";
    /// Resource path of a level's template, before its number.
    static constexpr const char* LEVEL_PATH_PREFIX = "Levels/Level ";
    /// Sound effects of a placement and of the completion.
    static constexpr const char* CLICK_SFX = "Click";
    static constexpr const char* COMPLETED_SFX = "Completed";
    /// The set-up's waits: after the first reveal, after the picture's restore,
    /// and between two entries of the list.
    static constexpr float SET_UP_WAIT_SECONDS = 2;
    static constexpr float ENTRY_INTERVAL_SECONDS = 0.05f;
    /// A restored place fades in over this time.
    static constexpr float RESTORE_FADE_SECONDS = 1;
    /// Placements ask for an interstitial on levels after this one, or from this board count on.
    static constexpr int INTERSTITIAL_FIRST_LEVEL = 2;
    static constexpr int INTERSTITIAL_FIRST_HINT_COUNT = 3;
    /// The hand hint: scroll to the entry, move to the place, fade out.
    static constexpr float HAND_SCROLL_SECONDS = 0.3f;
    static constexpr float HAND_MOVE_SECONDS = 2;
    static constexpr float HAND_FADE_SECONDS = 1;
    /// The completion sequence's waits; Next shows 3.5 s after the last placement.
    static constexpr float COMPLETED_FIRST_WAIT_SECONDS = 1;
    static constexpr float COMPLETED_PARTICLES_WAIT_SECONDS = 0.5f;
    static constexpr float COMPLETED_PICTURE_WAIT_SECONDS = 1;
    static constexpr float COMPLETED_ADVERT_WAIT_SECONDS = 1;
    /// Next zooms the screen's camera out and tilts it before the completed screen comes.
    static constexpr float NEXT_CAMERA_SIZE = 17.8f;
    static constexpr float NEXT_CAMERA_Y = -3.3f;
    static constexpr float NEXT_CAMERA_ROTATION_DEGREES = 2.7f;
    static constexpr float NEXT_CAMERA_SECONDS = 2;

    // Set by the scene.
    /// The item list, which scrolls sideways.
    Engine::Handle<Engine::ScrollRect> m_ScrollRect;
    /// The list's content: entries are made as its children and its layout places them.
    Engine::Handle<Engine::RectTransform> m_Content;
    /// Copied once per entry; its root carries an ItemController.
    std::shared_ptr<const Engine::Template> m_ItemTemplate;
    /// Hidden until the completion sequence ends.
    Engine::Handle<Engine::Object> m_NextButton;
    /// The item counter, "{0}/{1}"; optional.
    Engine::Handle<Engine::Label> m_TextItemCount;
    /// Progress of the current part, 0 to 1.
    Engine::Handle<Engine::Slider> m_Progression;
    /// Interface hidden when the level is completed.
    Engine::Handle<Engine::Object> m_UIWillDisable;
    /// The back button, hidden with it: from the completion on, Next is the
    /// screen's one control.
    Engine::Handle<Engine::Object> m_BackButton;
    /// Decoration hidden when Next is pressed.
    Engine::Handle<Engine::Object> m_Pens;
    /// The hint button's object.
    Engine::Handle<Engine::Object> m_Hint;
    /// The hand of the hand hint, a direct child of the screen's canvas, hidden until shown.
    Engine::Handle<Engine::RectTransform> m_HandTutorial;
    /// Played by the completion sequence with every particle system below it.
    Engine::Handle<Engine::ParticleSystem> m_FXCompleted;
    /// The screen's title, "Level N"; optional.
    Engine::Handle<Engine::Label> m_TextLevel;
    /// Shown on the board when the level has no template; optional.
    Engine::Handle<Engine::Object> m_MissingLevel;

    // Run-time state.
    /// Sprite indices drawn so far while building the list.
    std::vector<int> rans;
    /// The level's piece total.
    int m_TotalItem = 0;
    /// The level number; 0 while the screen has no level.
    int m_LevelID = 0;
    /// Entries made, in making order; destroyed ones read empty.
    std::vector<Engine::Handle<ItemController>> m_LstItem;
    /// The level's saved placed-piece list (the record's own), or none.
    PieceList m_LstStringCompleted = std::make_shared<std::vector<std::string>>();
    /// Entries made.
    int m_CountForText = 0;

    /// "Game".
    std::string SceneName() const override { return GAME_SCENE_NAME; }
    /// Opens the level given as an int: loads its template and makes the board.
    void OnActive(const std::any& data) override;
    /// Back from the completed screen (its back key): Next is offered again.
    void OnReFocus() override;
    /// The back key does nothing here: the screen is left through its buttons.
    void OnKeyBack() override {}
    /// Hides the hand on a press.
    void Update() override;
    /// Going to the background stores the unfinished level's progress again.
    void OnApplicationPause(bool paused) override;

    /// The set-up routine, started by the board: restores the saved progress
    /// and builds the item list.
    Engine::Routine coSetUp(std::vector<std::shared_ptr<Engine::Sprite>> listSprites);
    /// Starts coSetUp on this screen.
    void SetUp(std::vector<std::shared_ptr<Engine::Sprite>> listSprites);
    /// After a placement: maybe an interstitial, the click sound, the counter
    /// and the part's progress bar.
    void CheckItemCount(int total, int count, int itemCount);
    /// A new part begins: empty progress bar; the hint button shows except
    /// during the first part of level 1.
    void ResetProgression();
    /// Lets the item list scroll sideways, or not.
    void OnScrollRect(bool bo);
    /// The hand hint: scrolls to the earliest made entry of the current part
    /// and shows the hand moving from it to its place, after stopping every
    /// running animation. Returns false, having changed nothing, when no
    /// entry of the current part is in the list (not built yet, or all taken).
    bool OnHint();
    /// The level is complete: records it, stores it, and runs the completion sequence.
    void OnCompleted();
    /// Next: the camera zooms out, then the completed screen is stacked on top.
    void OnButtonNext();
    /// Back: stores an unfinished level's progress and loads the library.
    void OnButtonBack();

    /// The level number.
    int LevelID() const { return m_LevelID; }
    void SetLevelID(int level) { m_LevelID = level; }
    /// The board, or nullptr without a level.
    LevelController* Level() const;
    /// The level was completed on this visit.
    bool Completed() const { return m_Completed; }

    /// True when `str` equals a string of `lst` (none: false).
    static bool ChecklstHints(const std::string& str, const PieceList& lst);
    /// True when `ran` is not among `rans`.
    static bool CheckRandom(int ran, const std::vector<int>& rans);

private:
    Engine::Routine coOnCompleted();
    void ShowHand(ItemController& entry, Engine::Object& place);
    /// The board's progress may be stored: the set-up has read the saved
    /// progress (before that the board would store part 0 over it), and the
    /// level is not completed (a completed level keeps what its completion
    /// stored: storing it again would reopen it full, with nothing to place).
    bool HasProgressToStore() const;
    void PlayCompletionParticles();
    /// Reveals the places of a part restored from the saved progress.
    void RestorePlace(Engine::Object& place);

    /// The scene's own camera: the one Next zooms out, also after the hand
    /// hint has made the interface camera the screen's Camera.
    Engine::Handle<Engine::Camera> m_BoardCamera;
    Engine::Handle<LevelController> m_Level;
    bool m_Completed = false;
    bool m_ProgressRead = false;
};
