#pragma once
/// The level board: the component on the root of a level's template. It owns
/// the level's pieces, parts, piece template, background and finished
/// picture, and runs the play: a pressed item entry spawns its piece under
/// the pointer, the piece follows the pointer and snaps into its place when
/// it comes within half a unit of it (else it flies back to the list), full
/// parts reveal the next one, the idle hint is armed on the first part of
/// level 1, and the finished picture completes the level. The board writes
/// the level's progress into the player record after every placement.
///
/// Drag states: idle → dragging (Spawn) → idle (placed), or → flying back
/// (released away from the place) → idle when the fly-back ends. A flying
/// piece neither follows the pointer nor snaps, and Spawn is ignored in both
/// busy states.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {
class RectTransform;
} // namespace Engine

class GameController;
class HintController;
class PieceController;

class LevelController : public Engine::Component {
public:
    /// A held piece this close to its place (x and y only) snaps in.
    static constexpr float SNAP_DISTANCE = 0.5f;
    /// Longest pointer rays: when spawning, and while dragging.
    static constexpr float SPAWN_RAY_DISTANCE = 500;
    static constexpr float DRAG_RAY_DISTANCE = 100;
    /// Wait before the board starts its set-up, and the background's dissolve.
    static constexpr float SET_UP_DELAY_SECONDS = 0.3f;
    static constexpr float BACKGROUND_DISSOLVE_SECONDS = 2.5f;
    /// Fade-out of the outlines of parts that are not current.
    static constexpr float OUTLINE_FADE_SECONDS = 2.5f;
    /// A placed piece's move onto its place.
    static constexpr float SNAP_SECONDS = 0.1f;
    /// A rejected piece's fly-back: scale and move, then the entry's regrowth.
    static constexpr float FLY_BACK_SECONDS = 0.2f;
    static constexpr float FLY_BACK_SCALE = 0.5f;
    static constexpr float ENTRY_REGROW_SECONDS = 0.3f;
    /// The idle hint is armed only on levels up to this one, in its first part.
    static constexpr int IDLE_HINT_LAST_LEVEL = 1;
    static constexpr int IDLE_HINT_LAST_HINT_COUNT = 1;

    // Set by the level template.
    /// The pieces' images; the sprite at index k is named k. Their number is the piece total.
    std::vector<std::shared_ptr<Engine::Sprite>> m_LstSprites;
    /// The parts in playing order.
    std::vector<Engine::Handle<HintController>> m_LstHints;
    /// Copied for every dragged piece; its root carries a PieceController.
    std::shared_ptr<const Engine::Template> m_PieceTemplate;
    /// Added to the pointer's hit point to place a dragged piece.
    Engine::Vec3 m_OffSet;
    /// The background; empty when the level has none.
    Engine::Handle<Engine::SpriteRenderer> m_BG;
    /// The finished picture, hidden until the completion sequence shows it.
    Engine::Handle<Engine::Object> m_SpriteCompleted;
    /// Idle seconds before the automatic hint.
    float m_TimeDelay = 5;

    /// Creation: finds the game screen and starts the set-up routine.
    void Awake() override;
    /// Drag, snap, release, the debug key and the idle hint, in that order.
    void Update() override;

    /// Starts dragging piece `id` out of the entry whose rectangle is `rect`.
    /// Ignored while a piece is dragged or flying back, and when the pointer's
    /// ray meets nothing (no piece is made and the entry stays as it was).
    void Spawn(int id, Engine::RectTransform* rect);
    /// Reveals part number HintCount() and counts it.
    void OnHint();
    /// Shows the finished picture.
    void OnSpriteCompleted();
    /// Writes the level's hint value, placed pieces and piece total into the
    /// player record and stores it.
    void Save();
    /// Starts the set-up routine again.
    void SetUp();
    /// Sets the hint count and, when given, makes `lstString` the placed-piece list.
    void SetUpProgression(int currentHint, PieceList lstString);
    /// Stops the fly-back and the snap moves under way and hands back their
    /// ends, to run once every animation has been stopped (the hand hint):
    /// a stopped fly-back would leave the drag state on for good, a stopped
    /// snap a placed piece unsettled. Each end puts its piece where the move
    /// would have ended it and runs what the move's end runs.
    std::vector<std::function<void()>> TakePendingMoveEnds();
    /// Ends the regrowth of an entry flown back at once, at its whole size.
    void FinishRegrowing();

    /// Parts revealed so far; after the first reveal, the current part's index plus one.
    int HintCount() const { return m_HintCount; }
    void SetHintCount(int count) { m_HintCount = count; }
    /// Pieces placed in the current part.
    int ValidPieceCountInPart() const { return m_ValidPieceCountInPart; }
    void SetValidPieceCountInPart(int count) { m_ValidPieceCountInPart = count; }
    /// The current part's subtree: the part object, then its places.
    const std::vector<Engine::Handle<Engine::Object>>& Pieces() const { return m_Pieces; }
    void SetPieces(std::vector<Engine::Handle<Engine::Object>> pieces) { m_Pieces = std::move(pieces); }
    /// The parts in playing order.
    const std::vector<Engine::Handle<HintController>>& LstHint() const { return m_LstHints; }
    /// Numbers of every placed piece, in placing order; shared with the player record once saved.
    const PieceList& LstPiecesCompleted() const { return m_LstPiecesCompleted; }
    void SetLstPiecesCompleted(PieceList list);
    /// Pieces placed during this visit.
    int ItemCount() const { return m_ItemCount; }
    /// A piece is dragged or flying back.
    bool OnDrag() const { return m_OnDrag; }
    /// The dragged piece is on its way back to the list.
    bool FlyingBack() const { return m_FlyingBack; }
    /// The piece being dragged, or the one dragged last.
    PieceController* Piece() const;
    /// The idle hint is armed, and when it fires (game time).
    bool IdleHintArmed() const { return m_OnHintTime; }
    /// The board reported its completion.
    bool Completed() const { return m_Completed; }

private:
    Engine::Routine coSetUp();
    /// After a placement: counts it, updates the screen, reveals the next part or completes.
    void CheckHint();
    void OnCompleted();
    /// The place of piece `id` in the current part, or none.
    Engine::Object* GetTutorialPiece(int id) const;
    /// Follows the pointer and snaps; true when the piece was placed this frame.
    bool UpdateDrag();
    void Place();
    void StartFlyBack();
    void OnFlyBackEnded();
    void OnSnapEnded(const Engine::Handle<PieceController>& piece);
    int LevelID() const;

    float m_Time = 0;
    bool m_OnHintTime = false;
    Engine::Handle<GameController> m_GameController;
    int m_HintCount = 0;
    int m_ValidPieceCountInPart = 0;
    int m_ItemCount = 0;
    Engine::Handle<PieceController> m_Piece;
    bool m_OnDrag = false;
    bool m_FlyingBack = false;
    bool m_Completed = false;
    Engine::Vec3 m_SpawnPoint;
    Engine::Handle<Engine::Object> m_PieceTutorial;
    std::vector<Engine::Handle<Engine::Object>> m_Pieces;
    PieceList m_LstPiecesCompleted = std::make_shared<std::vector<std::string>>();
    Engine::Handle<Engine::RectTransform> m_RectTranform;
    Engine::Vec2 m_PreviousSizeDelta;
    Engine::RoutineId m_SetUpRoutine = 0;
    /// The fly-back's move, the entry's regrowth after it, and the snap moves
    /// still running with their pieces.
    Engine::TweenHandle m_FlyBackMove;
    Engine::TweenHandle m_Regrowing;
    struct SnapMove {
        Engine::TweenHandle move;
        Engine::Handle<PieceController> piece;
        Engine::Vec3 place;
    };
    std::vector<SnapMove> m_SnapMoves;
};
