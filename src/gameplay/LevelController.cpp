/*
 * Runs the board from set-up to completion: it spawns a piece from a list entry, drags it, and
 * either snaps it into its place or flies it back. Awake starts a delayed routine that passes the
 * sprites to the game screen. Spawn opens a drag, Update then moves the piece while the pointer is
 * held, and Place or StartFlyBack ends it. Each placement goes through CheckHint, which reveals
 * the next part or completes the level. The flags m_OnDrag and m_FlyingBack are shared by these
 * steps and allow one unplaced piece at a time.
 */
#include "gameplay/LevelController.h"

#include <cmath>

#include "data/User.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplaySettings.h"
#include "gameplay/HintController.h"
#include "gameplay/ItemController.h"
#include "gameplay/PieceController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Runtime.h"
#include "platform/haptics/Haptics.h"
#include "platform/tween/SpriteTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"

namespace {

/// Room for the rounding of pointer pixels carried into world units, so that
/// a piece exactly half a unit from its place snaps.
constexpr float SNAP_TOLERANCE = 1e-4f;

/// The pointer's ray from the main camera meets the touch area within maxDistance.
bool PointerHit(const Engine::Input& input, float maxDistance, Engine::RaycastHit& hit)
{
    const Engine::Camera* camera = Engine::Camera::Main();
    return camera && Engine::Physics::Raycast(camera->ScreenPointToRay(input.PointerPosition()), maxDistance, hit);
}

std::string Names(const std::vector<Engine::Handle<Engine::Object>>& objects)
{
    std::string text = "[";
    for (const auto& object : objects) {
        // Anything beyond the opening bracket means a name is already there, so the comma falls
        // between names: [4, 9].
        if (text.size() > 1)
            text += ", ";
        text += object ? object->Name() : "(gone)";
    }
    return text + "]";
}

} // namespace

void LevelController::Awake()
{
    m_GameController = GetRuntime().FindFirstObjectOfType<GameController>();
    m_SetUpRoutine = StartRoutine(coSetUp());
}

Engine::Routine LevelController::coSetUp()
{
    co_await Engine::WaitSeconds{SET_UP_DELAY_SECONDS};
    if (Engine::SpriteRenderer* background = m_BG.Get())
        Engine::Tween::MaterialFloat(*background, Engine::Material::DISSOLVE_PROPERTY, 1, BACKGROUND_DISSOLVE_SECONDS);
    if (GameController* game = m_GameController.Get())
        game->SetUp(m_LstSprites);
}

void LevelController::SetUp()
{
    // Stops a set-up still waiting out its delay, so that the game screen is not set up twice.
    StopRoutine(m_SetUpRoutine);
    m_SetUpRoutine = StartRoutine(coSetUp());
}

void LevelController::SetUpProgression(int currentHint, PieceList lstString)
{
    m_HintCount = currentHint;
    // A null list keeps the current one, which Place adds to without a test.
    if (lstString)
        m_LstPiecesCompleted = std::move(lstString);
}

void LevelController::SetLstPiecesCompleted(PieceList list)
{
    if (list)
        m_LstPiecesCompleted = std::move(list);
}

PieceController* LevelController::Piece() const
{
    return m_Piece.Get();
}

int LevelController::LevelID() const
{
    const GameController* game = m_GameController.Get();
    return game ? game->LevelID() : 0;
}

void LevelController::OnHint()
{
    // Here the count is the index of the next part to reveal, hence the + 1 in the message.
    if (m_HintCount < 0 || m_HintCount >= static_cast<int>(m_LstHints.size())) {
        Engine::Log::ErrorFormat("the board has no part {} to reveal", m_HintCount + 1);
        return;
    }
    const HintController* current = m_LstHints[static_cast<size_t>(m_HintCount)].Get();
    m_Pieces = current ? current->ChildsTransform() : std::vector<Engine::Handle<Engine::Object>>();
    Engine::Log::InfoFormat("m_Pieces ==={}", Names(m_Pieces));
    Engine::Log::InfoFormat("Next Hint {}", current ? current->GetObject().Name() : "(gone)");
    for (size_t i = 0; i < m_LstHints.size(); ++i) {
        HintController* part = m_LstHints[i].Get();
        if (!part)
            continue;
        if (static_cast<int>(i) == m_HintCount)
            part->OnHint();
        else if (Engine::SpriteRenderer* outline = part->m_Sprite.Get())
            Engine::Tween::Fade(*outline, 0, OUTLINE_FADE_SECONDS);
    }
    // From now on the count is one past the current part's index; CheckHint relies on this to
    // recognise the last part.
    ++m_HintCount;
    Engine::Log::InfoFormat("m_HintCount {}", m_HintCount);
}

void LevelController::OnSpriteCompleted()
{
    Engine::Object* finished = m_SpriteCompleted.Get();
    Engine::Log::InfoFormat("m_SpriteCompleted ON {}", finished ? finished->Name() : "(none)");
    if (finished)
        finished->SetActive(true);
}

void LevelController::Save()
{
    if (!m_GameController) {
        Engine::Log::Error("the board has no game screen, so no level to save its progress under");
        return;
    }
    const int level = LevelID();
    UserData& record = User::data();
    record.SetCurrentLevelHint(level, m_HintCount);
    record.SaveCurrentPiecesCompleted(level, m_LstPiecesCompleted);
    record.SaveTotal(level, static_cast<int>(m_LstSprites.size()));
    User::Save();
}

Engine::Object* LevelController::GetTutorialPiece(int id) const
{
    const std::string name = std::to_string(id);
    // Only the current part is searched. A piece that belongs elsewhere gets no place, so it
    // follows the pointer but cannot snap and flies back on release.
    for (const Engine::Handle<Engine::Object>& element : m_Pieces)
        if (Engine::Object* place = element.Get(); place && place->Name() == name)
            return place;
    return nullptr;
}

void LevelController::Spawn(int id, Engine::RectTransform* rect)
{
    // Stays set during the flight back too, so no second piece can replace m_Piece before the
    // first one is gone.
    if (m_OnDrag)
        return;
    Engine::Log::InfoFormat("Spawnn {}", id);
    Haptics::Selection();
    if (id < 0 || id >= static_cast<int>(m_LstSprites.size()) || !m_PieceTemplate) {
        Engine::Log::ErrorFormat("the board has no piece {} to spawn", id);
        return;
    }
    Engine::RaycastHit hit;
    // Tested before anything is created or hidden: a miss leaves the entry in the list untouched.
    if (!PointerHit(GetRuntime().GetInput(), SPAWN_RAY_DISTANCE, hit)) {
        Engine::Log::InfoFormat("the press meets no part of the board; piece {} stays in the list", id);
        return;
    }
    Engine::Object& copy = GetRuntime().Instantiate(*m_PieceTemplate, &GetObject());
    PieceController* piece = copy.GetComponent<PieceController>();
    if (!piece) {
        Engine::Log::Error("the piece template has no PieceController; no piece can be dragged");
        copy.Destroy();
        return;
    }
    m_Piece = piece;
    m_SpawnPoint = hit.point;
    copy.GetTransform().SetPosition(hit.point);
    piece->SetUp(m_LstSprites[static_cast<size_t>(id)], id);
    m_PieceTutorial = GetTutorialPiece(id);

    if (m_RectTranform.Get() == rect)
        FinishRegrowing(); // taken again while it grows back: it goes back to its whole size
    m_RectTranform = rect;
    if (rect) {
        // An entry pressed while it still grows in keeps its full size for the regrowth.
        if (ItemController* entry = rect->GetObject().GetComponent<ItemController>())
            entry->FinishGrowing();
        rect->GetObject().SetActive(false);
        // Read before the collapse below; OnFlyBackEnded grows the entry back to this size.
        m_PreviousSizeDelta = rect->GetSizeDelta();
        rect->SetSizeDelta({0, 0});
    }
    m_OnDrag = true;
    if (GameController* game = m_GameController.Get())
        game->OnScrollRect(false);
}

void LevelController::Update()
{
    const Engine::Input& input = GetRuntime().GetInput();
    if (input.PointerHeld()) {
        m_OnHintTime = false;
        // True means the piece was placed in this frame, and the release and key checks wait for
        // the next one.
        if (UpdateDrag())
            return;
    }
    GameController* game = m_GameController.Get();
    if (input.PointerReleased()) {
        // A release starts the idle countdown, on early levels with few parts revealed; the next
        // press cancels it above.
        if (game && game->LevelID() <= IDLE_HINT_LAST_LEVEL && m_HintCount <= IDLE_HINT_LAST_HINT_COUNT) {
            m_OnHintTime = true;
            m_Time = GetRuntime().GetTime().GameTime() + m_TimeDelay;
        }
        if (game)
            game->OnScrollRect(true);
        // Placing clears m_OnDrag, so a drag still open at the release found no place.
        if (m_Piece && m_OnDrag && !m_FlyingBack)
            StartFlyBack();
    }
    if (input.KeyDown(Engine::Key::C) && GameplaySettings::Of(GetRuntime()).debugKeys) {
        Engine::Log::Info("Win level");
        OnCompleted();
    }
    if (m_OnHintTime && GetRuntime().GetTime().GameTime() >= m_Time) {
        // Cleared first, so the hint fires once; the next release has to arm it again.
        m_OnHintTime = false;
        Engine::Log::Info("On hint at here ");
        m_Time = GetRuntime().GetTime().GameTime() + m_TimeDelay;
        if (game)
            game->OnHint();
    }
}

bool LevelController::UpdateDrag()
{
    if (!m_OnDrag || m_FlyingBack)
        return false;
    PieceController* piece = m_Piece.Get();
    if (!piece)
        return false;
    Engine::RaycastHit hit;
    // When the ray misses the touch area the piece stays where it was, and the distance is still
    // measured from there.
    if (PointerHit(GetRuntime().GetInput(), DRAG_RAY_DISTANCE, hit))
        piece->GetTransform().SetPosition(hit.point + m_OffSet);
    const Engine::Object* place = m_PieceTutorial.Get();
    if (!place)
        return false;
    const Engine::Vec3 offset = piece->GetTransform().Position() - place->GetTransform().Position();
    // Depth is ignored: an offset of (0.3, 0.4, 2) counts as 0.5 and snaps at a distance of half a
    // unit.
    if (std::hypot(offset.x, offset.y) > SNAP_DISTANCE + SNAP_TOLERANCE)
        return false;
    Place();
    return true;
}

void LevelController::Place()
{
    PieceController* piece = m_Piece.Get();
    const Engine::Object* place = m_PieceTutorial.Get();
    m_LstPiecesCompleted->push_back(piece->GetObject().Name());
    const Engine::Vec3 target = place->GetTransform().Position();
    // Handles instead of pointers, because the board or the piece may be gone when the move ends.
    Engine::Handle<LevelController> self(this);
    Engine::Handle<PieceController> placed(piece);
    const Engine::TweenHandle move = Engine::Tween::Move(piece->GetTransform(), target, SNAP_SECONDS).OnComplete([self, placed] {
        if (LevelController* board = self.Get())
            board->OnSnapEnded(placed);
    });
    m_SnapMoves.push_back({move, placed, target});
    // Released before the snap ends, so the next piece can be taken while this one still slides;
    // m_SnapMoves may therefore hold several moves.
    m_OnDrag = false;
    if (Engine::RectTransform* entry = m_RectTranform.Get())
        entry->GetObject().Destroy();
    CheckHint();
    Engine::Log::InfoFormat("Piece Valid = {}", m_ItemCount);
    // Stored at once: a phone may kill the game in the background at any time.
    // The last placement leaves the record as the completion wrote it.
    if (!m_Completed)
        Save();
}

void LevelController::OnSnapEnded(const Engine::Handle<PieceController>& piece)
{
    // Moves that are no longer active go too, such as those stopped by TakePendingMoveEnds.
    std::erase_if(m_SnapMoves, [&piece](const SnapMove& snap) { return snap.piece == piece || !snap.move.IsActive(); });
    if (PieceController* placed = piece.Get())
        placed->OnCompleted();
}

void LevelController::StartFlyBack()
{
    PieceController* piece = m_Piece.Get();
    // Keeps UpdateDrag from moving the piece and another release from starting a second flight.
    m_FlyingBack = true;
    Engine::Transform& transform = piece->GetTransform();
    // Scaling and moving take the same time, so the move's end alone serves as the end of both.
    Engine::Tween::Scale(transform, FLY_BACK_SCALE, FLY_BACK_SECONDS);
    Engine::Handle<LevelController> self(this);
    m_FlyBackMove = Engine::Tween::Move(transform, m_SpawnPoint, FLY_BACK_SECONDS).OnComplete([self] {
        if (LevelController* board = self.Get())
            board->OnFlyBackEnded();
    });
}

void LevelController::OnFlyBackEnded()
{
    if (PieceController* piece = m_Piece.Get())
        piece->GetObject().Destroy();
    m_OnDrag = false;
    m_FlyingBack = false;
    m_FlyBackMove = {};
    if (Engine::RectTransform* entry = m_RectTranform.Get()) {
        entry->GetObject().SetActive(true);
        entry->SetSizeDelta({0, 0});
        m_Regrowing = Engine::Tween::Size(*entry, m_PreviousSizeDelta, ENTRY_REGROW_SECONDS);
    }
}

void LevelController::FinishRegrowing()
{
    if (!m_Regrowing.IsActive())
        return;
    m_Regrowing.Kill();
    if (Engine::RectTransform* entry = m_RectTranform.Get())
        entry->SetSizeDelta(m_PreviousSizeDelta);
}

std::vector<std::function<void()>> LevelController::TakePendingMoveEnds()
{
    // The ends are collected rather than run here, since OnSnapEnded erases from m_SnapMoves and
    // would upset the loop over it. Until the caller runs them, the flight's flags stay set.
    std::vector<std::function<void()>> ends;
    Engine::Handle<LevelController> self(this);
    if (m_FlyingBack && m_FlyBackMove.IsActive()) {
        m_FlyBackMove.Kill();
        ends.emplace_back([self] {
            if (LevelController* board = self.Get())
                board->OnFlyBackEnded();
        });
    }
    for (const SnapMove& snap : m_SnapMoves) {
        if (!snap.move.IsActive())
            continue;
        snap.move.Kill();
        // The move is captured by copy: the first of these ends erases each stopped move from
        // m_SnapMoves.
        ends.emplace_back([self, snap] {
            if (PieceController* piece = snap.piece.Get())
                piece->GetTransform().SetPosition(snap.place);
            if (LevelController* board = self.Get())
                board->OnSnapEnded(snap.piece);
        });
    }
    return ends;
}

void LevelController::CheckHint()
{
    ++m_ValidPieceCountInPart;
    ++m_ItemCount;
    // The part's own object heads the list, so six elements mean five places to fill.
    const int partPieces = static_cast<int>(m_Pieces.size()) - 1;
    Engine::Log::InfoFormat("total {} m_ItemCount {}", partPieces, m_ItemCount);
    GameController* game = m_GameController.Get();
    if (game)
        game->CheckItemCount(partPieces, m_ValidPieceCountInPart, m_ItemCount);
    if (m_ValidPieceCountInPart != partPieces)
        return;
    // With three parts, the reveals take the count to 1, 2 and 3; filling a part at 3 finishes the
    // level.
    if (m_HintCount == static_cast<int>(m_LstHints.size())) {
        OnCompleted();
        return;
    }
    // Swaps m_Pieces for the next part's places, so the per-part count restarts below while
    // m_ItemCount runs on.
    OnHint();
    if (game)
        game->ResetProgression();
    m_ValidPieceCountInPart = 0;
}

void LevelController::OnCompleted()
{
    // The last piece and the debug key can both arrive here; the game screen is told once.
    if (m_Completed)
        return;
    m_Completed = true;
    Engine::Log::Info("Completed Level");
    m_OnHintTime = false;
    if (GameController* game = m_GameController.Get())
        game->OnCompleted();
}
