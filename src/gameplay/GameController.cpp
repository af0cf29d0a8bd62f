/*
 * Runs one level from opening to leaving. OnActive makes the board, SetUp then restores the saved
 * parts and fills the item list over several seconds, and CheckItemCount and ResetProgression keep
 * the display in step with placements. Because the routines wait between steps, they look the
 * board up again through its handle instead of keeping a pointer. Two flags, m_ProgressRead and
 * m_Completed, decide when progress may be stored: not before the saved state is read, and not
 * after the level is completed.
 */
#include "gameplay/GameController.h"

#include <algorithm>

#include <fmt/format.h>

#include "audio/AudioManager.h"
#include "data/User.h"
#include "framework/view/Manager.h"
#include "framework/view/ManagerObject.h"
#include "gameplay/HintController.h"
#include "gameplay/ItemController.h"
#include "gameplay/LevelController.h"
#include "gameplay/PieceNumber.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/haptics/Haptics.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/SpriteTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "services/AnalyticsEvents.h"
#include "services/MaxManager.h"

namespace {

void PlaySfx(const char* name)
{
    if (AudioManager* audio = AudioManager::instance())
        audio->PlaySfx(name, 1, true, false);
}

// Accepts an empty handle, which is what lets the optional scene objects be left unset, and leaves
// an object alone when it is already in the wanted state.
void SetVisible(const Engine::Handle<Engine::Object>& object, bool visible)
{
    if (Engine::Object* target = object.Get(); target && target->ActiveSelf() != visible)
        target->SetActive(visible);
}

} // namespace

LevelController* GameController::Level() const
{
    return m_Level.Get();
}

void GameController::OnActive(const std::any& data)
{
    m_BoardCamera = m_Camera;
    if (!data.has_value())
        return;
    // The pointer form of any_cast gives null for another type instead of throwing. The type must
    // match exactly: a long holding 5 is refused too.
    const int* level = std::any_cast<int>(&data);
    if (!level) {
        Engine::Log::Error("the game screen was opened with something that is not a level number; it shows no board");
        return;
    }
    m_LevelID = *level;
    if (Engine::Label* title = m_TextLevel.Get())
        title->SetText(fmt::format("Level {}", m_LevelID));

    const std::string path = LEVEL_PATH_PREFIX + std::to_string(m_LevelID);
    const std::shared_ptr<const Engine::Template> levelTemplate = GetRuntime().GetResources().LoadTemplate(path);
    Engine::Log::InfoFormat(" level = {}", m_LevelID);
    Engine::Log::InfoFormat("---{}", path);
    if (!levelTemplate) {
        Engine::Log::Info("Xin loi! Level nay se som duoc trien khai <3 ");
        SetVisible(m_MissingLevel, true);
        return;
    }
    // The board lives under the screen's root: it ends with the screen and
    // is hidden with it when a full-screen screen covers this one.
    Engine::Object& copy = GetRuntime().Instantiate(*levelTemplate, &GetObject());
    m_Level = copy.GetComponent<LevelController>();
    // The copy already hangs under the screen at this point, so one without a board on its root is
    // destroyed before the notice is shown.
    if (!m_Level) {
        Engine::Log::ErrorFormat("{} has no board; the game screen shows none", path);
        copy.Destroy();
        SetVisible(m_MissingLevel, true);
        return;
    }
    AnalyticsEvents::LevelStarted(copy.Name());
}

void GameController::SetUp(std::vector<std::shared_ptr<Engine::Sprite>> listSprites)
{
    StartRoutine(coSetUp(std::move(listSprites)));
}

// The sprites are taken by value: the routine's own frame then keeps them alive over its waits,
// after the caller's list is gone.
Engine::Routine GameController::coSetUp(std::vector<std::shared_ptr<Engine::Sprite>> listSprites)
{
    LevelController* board = m_Level.Get();
    if (!board || board->LstHint().empty())
        co_return;
    UserData& record = User::data();
    int currentHint = record.GetCurrentLevelHint(m_LevelID);
    const int lastPart = static_cast<int>(board->LstHint().size()) - 1;
    // With 4 parts a saved 6 becomes 3 and a saved -1 becomes 0; the log counts parts from 1, so
    // it names them 7 and 0, resumed as 4 and 1.
    if (currentHint < 0 || currentHint > lastPart) {
        // A damaged record: resume at the nearest part that exists.
        const int resumed = std::clamp(currentHint, 0, lastPart);
        Engine::Log::ErrorFormat("level {} was saved in part {}, which it does not have; it resumes in part {}", m_LevelID,
                                 currentHint + 1, resumed + 1);
        currentHint = resumed;
    }
    m_LstStringCompleted = record.GetCurrentPiecesCompleted(m_LevelID);
    // The part number goes to the board before ResetProgression, which reads it back through
    // HintCount to decide whether the hint button shows. ResetProgression in turn has to come
    // before the restore loop below, since it empties the bar that the loop fills.
    board->SetHintCount(currentHint);
    if (m_LstStringCompleted)
        board->SetLstPiecesCompleted(m_LstStringCompleted);
    m_TotalItem = static_cast<int>(listSprites.size());
    ResetProgression();
    board->OnHint();
    // Set before the first wait, so leaving or pausing during the rest of the set-up can already
    // store progress.
    m_ProgressRead = true;
    Engine::Log::InfoFormat(" set up currentHint = {}", currentHint);
    co_await Engine::WaitSeconds{SET_UP_WAIT_SECONDS};

    // The board may have gone during the wait, so the pointer from before it is not used again.
    board = m_Level.Get();
    if (!board)
        co_return;
    const auto& parts = board->LstHint();
    // Parts before the current one are revealed whole, the current one only where the saved list
    // names a place, and later parts are left as they are.
    for (int partIndex = 0; partIndex < static_cast<int>(parts.size()) && partIndex <= currentHint; ++partIndex) {
        const HintController* part = parts[static_cast<size_t>(partIndex)].Get();
        if (!part)
            continue;
        const auto& subtree = part->ChildsTransform();
        // Element 0 is not treated as a place; partPieces below leaves one element out of its
        // count in the same way.
        for (size_t i = 1; i < subtree.size(); ++i) {
            Engine::Object* place = subtree[i].Get();
            if (!place)
                continue;
            if (partIndex < currentHint) {
                RestorePlace(*place);
                continue;
            }
            if (!m_LstStringCompleted)
                continue;
            for (const std::string& name : *m_LstStringCompleted) {
                if (name != place->Name())
                    continue;
                RestorePlace(*place);
                board->SetValidPieceCountInPart(board->ValidPieceCountInPart() + 1);
                // The bar follows the restored pieces: with 9 elements in Pieces there are 8 to
                // place, so 2 restored ones set it to 0.25.
                const int partPieces = static_cast<int>(board->Pieces().size()) - 1;
                if (Engine::Slider* progress = m_Progression.Get(); progress && partPieces > 0)
                    progress->SetValue(static_cast<float>(board->ValidPieceCountInPart()) / static_cast<float>(partPieces));
            }
        }
    }
    co_await Engine::WaitSeconds{SET_UP_WAIT_SECONDS};

    const int total = static_cast<int>(listSprites.size());
    for (int made = 0; made < total; ++made) {
        int drawn = 0;
        // Draws again until the index is a new one, so a sprite comes up once and the order is
        // random. With 3 sprites, after 2 and 0 only 1 is accepted. This counts on rans being
        // empty when the loop begins: if it held all the indices already, the draw would not end.
        do
            drawn = GetRuntime().GetRandom().Range(0, total);
        while (!CheckRandom(drawn, rans));
        rans.push_back(drawn);
        // The pause comes before the check for placed pieces, so a sprite that makes no entry
        // still uses up its interval.
        co_await Engine::WaitSeconds{ENTRY_INTERVAL_SECONDS};

        const std::shared_ptr<Engine::Sprite>& sprite = listSprites[static_cast<size_t>(drawn)];
        Engine::RectTransform* content = m_Content.Get();
        if (!sprite || !content || !m_ItemTemplate || ChecklstHints(sprite->name, m_LstStringCompleted))
            continue;
        Engine::Object& entryObject = GetRuntime().Instantiate(*m_ItemTemplate, &content->GetObject());
        ItemController* entry = entryObject.GetComponent<ItemController>();
        // An entry that cannot take its sprite is removed again and not counted, which keeps
        // m_CountForText equal to the size of m_LstItem.
        if (!entry || !entry->SetUp(sprite)) {
            entryObject.Destroy();
            continue;
        }
        m_LstItem.emplace_back(entry);
        ++m_CountForText;
    }
    // Pieces placed while the list was still being built are not in it any more.
    const LevelController* built = m_Level.Get();
    // With 15 entries made, an ItemCount of 2 and 20 sprites in all, this reads "13/20".
    // CheckItemCount uses the same subtraction, so the two agree.
    if (Engine::Label* counter = m_TextItemCount.Get())
        counter->SetText(fmt::format("{}/{}", m_CountForText - (built ? built->ItemCount() : 0), total));
}

void GameController::RestorePlace(Engine::Object& place)
{
    Engine::SpriteRenderer* renderer = place.GetComponent<Engine::SpriteRenderer>();
    if (!renderer)
        return;
    Engine::Tween::Fade(*renderer, 1, RESTORE_FADE_SECONDS);
    Engine::Log::InfoFormat("spriteRenderer.name {}", place.Name());
    // The drawing order comes from the number in the place's name; a name without one keeps the
    // order it has.
    if (const std::optional<int> number = ParsePieceNumber(place.Name()))
        renderer->SetSortingOrder(*number);
}

bool GameController::ChecklstHints(const std::string& str, const PieceList& lst)
{
    if (!lst)
        return false;
    if (std::find(lst->begin(), lst->end(), str) == lst->end())
        return false;
    Engine::Log::Info("obj nay da dc ghep va se khong dc sinh ra o UI List");
    return true;
}

bool GameController::CheckRandom(int ran, const std::vector<int>& rans)
{
    return std::find(rans.begin(), rans.end(), ran) == rans.end();
}

void GameController::CheckItemCount(int total, int count, int itemCount)
{
    const LevelController* board = m_Level.Get();
    // Level 1 asks for an advert only once the board's count has reached 3; from level 2 on, each
    // placement asks.
    if (m_LevelID >= INTERSTITIAL_FIRST_LEVEL || (board && board->HintCount() >= INTERSTITIAL_FIRST_HINT_COUNT))
        MaxManager::ShowInterstitialAds(1, {}, false, false);
    PlaySfx(CLICK_SFX);
    if (Engine::Label* counter = m_TextItemCount.Get())
        counter->SetText(fmt::format("{}/{}", m_CountForText - itemCount, m_TotalItem));
    // The bar covers the current part while the counter above covers the level: count 2 of total 8
    // gives 0.25. A total of 0 leaves the bar alone and avoids the division.
    if (Engine::Slider* progress = m_Progression.Get(); progress && total > 0)
        progress->SetValue(static_cast<float>(count) / static_cast<float>(total));
}

void GameController::ResetProgression()
{
    Engine::Log::Info("ResetProgression ");
    if (Engine::Slider* progress = m_Progression.Get())
        progress->SetValue(0);
    const LevelController* board = m_Level.Get();
    SetVisible(m_Hint, m_LevelID > 1 || (board && board->HintCount() > 0));
}

void GameController::OnScrollRect(bool bo)
{
    if (Engine::ScrollRect* scroll = m_ScrollRect.Get())
        scroll->m_Horizontal = bo;
}

// Works in three stages: find an entry with a matching place, bring running motions to a settled
// end, then scroll to the entry and show the hand. The search changes nothing, which is why it can
// still return false without side effects.
bool GameController::OnHint()
{
    LevelController* board = m_Level.Get();
    if (!board)
        return false;
    const std::vector<Engine::Handle<Engine::Object>> pieces = board->Pieces();
    // The entry and place first: a hint with nothing to point at (the list not
    // built yet, or the part's entries all taken) stops nothing and costs nothing.
    ItemController* shown = nullptr;
    Engine::Object* shownPlace = nullptr;
    for (const Engine::Handle<ItemController>& handle : m_LstItem) {
        Engine::Log::Info(" start OnHint() ");
        ItemController* entry = handle.Get();
        if (!entry)
            continue;
        // An entry and its place are matched by text: id 7 belongs to the object named "7".
        // Entries whose number is not in the current part are passed over.
        const std::string name = std::to_string(entry->id());
        for (const Engine::Handle<Engine::Object>& element : pieces)
            if (Engine::Object* place = element.Get(); place && place->Name() == name) {
                shownPlace = place;
                break;
            }
        if (shownPlace) {
            shown = entry;
            break;
        }
    }
    if (!shown)
        return false;
    Engine::Log::Info("==");

    // A fly-back or a snap stopped half-way would leave the drag state on or
    // a placed piece unsettled: they end at once, after the stop.
    const std::vector<std::function<void()>> moveEnds = board->TakePendingMoveEnds();
    // An entry stopped while it grows would stay too small to see or press,
    // and its part could not be finished: entries end at their full size.
    board->FinishRegrowing();
    for (const Engine::Handle<ItemController>& handle : m_LstItem)
        if (ItemController* entry = handle.Get())
            entry->FinishGrowing();
    // This also ends the looping hand of an earlier hint, which would otherwise compete with the
    // new one over the same object. The collected ends run afterwards, so an animation started by
    // one of them is not stopped here.
    Engine::Tween::KillAll();
    for (const std::function<void()>& end : moveEnds)
        end();

    // ShowHand uses this camera, through GetCamera, to convert a screen point into canvas
    // coordinates, so it is set before the hand is shown.
    if (Orvel::View::ManagerObject* managerObject = Orvel::View::Manager::Object())
        SetCamera(managerObject->UICamera());

    // The callback may run after the scroll, when the entry could already have been placed or the
    // screen closed. It therefore holds handles, and shows no hand if one of the three is gone.
    Engine::Handle<GameController> self(this);
    Engine::Handle<ItemController> entryHandle(shown);
    Engine::Handle<Engine::Object> placeHandle(shownPlace);
    auto showHand = [self, entryHandle, placeHandle] {
        GameController* game = self.Get();
        ItemController* entry = entryHandle.Get();
        Engine::Object* place = placeHandle.Get();
        if (game && entry && place)
            game->ShowHand(*entry, *place);
    };
    Engine::ScrollRect* scroll = m_ScrollRect.Get();
    Engine::RectTransform* content = m_Content.Get();
    if (scroll && content)
        Engine::Tween::ScrollHorizontal(*scroll, shown->GetPosition(content->GetRect().width), HAND_SCROLL_SECONDS).OnComplete(showHand);
    else
        showHand();
    return true;
}

void GameController::ShowHand(ItemController& entry, Engine::Object& place)
{
    Engine::RectTransform* hand = m_HandTutorial.Get();
    Engine::Camera* mainCamera = Engine::Camera::Main();
    Engine::Canvas* canvas = GetCanvas();
    if (!hand || !mainCamera || !canvas)
        return;
    hand->GetObject().SetActive(true);
    const Engine::Vec3 entryPosition = entry.GetTransform().Position();
    const Engine::Vec3 handPosition = hand->GetTransform().Position();
    // Only x and y come from the entry; the hand keeps its own z and so its depth in the canvas.
    hand->GetTransform().SetPosition({entryPosition.x, entryPosition.y, handPosition.z});

    // The place is in the board's world and the hand in the canvas, so the target goes from world
    // to screen to canvas coordinates. The result serves as an anchored position.
    const Engine::Vec3 screenPoint = mainCamera->WorldToScreenPoint(place.GetTransform().Position());
    Engine::Vec2 target;
    Engine::ScreenPointToLocalPointInRectangle(Engine::RectTransform::Of(canvas->GetObject()), screenPoint.XY(), GetCamera(), target);

    Engine::Image* image = hand->GetObject().GetComponentInChildren<Engine::Image>(true);
    if (!image)
        return;
    // An earlier hint may have left the image partly or fully faded, so it starts opaque again.
    image->SetColor(image->GetColor().WithAlpha(1));
    // One round takes 3 s: 2 s to move to the place, then 1 s to fade there.
    Engine::Sequence::Create()
        .Append(Engine::Tween::AnchoredPosition(*hand, target, HAND_MOVE_SECONDS))
        .Append(Engine::Tween::Fade(*image, 0, HAND_FADE_SECONDS))
        .SetLoops(-1);
}

void GameController::Update()
{
    if (!GetRuntime().GetInput().PointerPressed())
        return;
    if (Engine::RectTransform* hand = m_HandTutorial.Get())
        hand->GetObject().SetActive(false);
}

// A true result also means that m_Level is live, and callers rely on that to use it without a
// check of their own.
bool GameController::HasProgressToStore() const
{
    const LevelController* board = m_Level.Get();
    return board && m_ProgressRead && !m_Completed && !board->Completed();
}

void GameController::OnApplicationPause(bool paused)
{
    // Unlike OnButtonBack, this stores nothing while the list of placed pieces is empty.
    if (paused && HasProgressToStore() && !m_Level->LstPiecesCompleted()->empty())
        m_Level->Save();
}

void GameController::OnCompleted()
{
    // A second call would advance the player's level again and start a second completion sequence.
    if (m_Completed)
        return;
    m_Completed = true;
    LevelController* board = m_Level.Get();
    const std::string boardName = board ? board->GetObject().Name() : std::string();
    Engine::Log::InfoFormat("OnCompleted {}", boardName);
    AnalyticsEvents::LevelCompleted(boardName);
    UserData& record = User::data();
    // Only the player's furthest level unlocks the next: with the record at 5, completing 5 makes
    // it 6, while replaying 3 leaves it at 5.
    if (m_LevelID == record.current_normal_level)
        ++record.current_normal_level;
    record.ReSetProgressLevel(m_LevelID);
    // Stored before the sequence starts, so closing the game during its waits does not lose the
    // completion.
    User::Save();
    StartRoutine(coOnCompleted());
}

Engine::Routine GameController::coOnCompleted()
{
    if (Engine::ScrollRect* scroll = m_ScrollRect.Get())
        scroll->GetObject().SetActive(false);
    SetVisible(m_UIWillDisable, false);
    SetVisible(m_BackButton, false);
    PlaySfx(COMPLETED_SFX);
    Haptics::Success();
    co_await Engine::WaitSeconds{COMPLETED_FIRST_WAIT_SECONDS};
    PlayCompletionParticles();
    co_await Engine::WaitSeconds{COMPLETED_PARTICLES_WAIT_SECONDS};
    if (LevelController* board = m_Level.Get())
        board->OnSpriteCompleted();
    co_await Engine::WaitSeconds{COMPLETED_PICTURE_WAIT_SECONDS};
    // No result of the advert is used: Next appears after the following wait whether or not one
    // was shown.
    MaxManager::ShowInterstitialAds(1, {}, false, false);
    co_await Engine::WaitSeconds{COMPLETED_ADVERT_WAIT_SECONDS};
    SetVisible(m_NextButton, true);
    if (LevelController* board = m_Level.Get())
        board->SetEnabled(false);
}

void GameController::PlayCompletionParticles()
{
    Engine::ParticleSystem* effect = m_FXCompleted.Get();
    if (!effect)
        return;
    for (Engine::ParticleSystem* system : effect->GetObject().GetComponentsInChildren<Engine::ParticleSystem>())
        system->Play();
}

void GameController::OnButtonNext()
{
    Engine::Log::Info(" NEXT ");
    User::data().SetCurrentLevelHint(m_LevelID, 1);
    User::Save();
    // Hidden before the camera moves, so a second press during the 2 s zoom cannot stack the
    // completed screen twice.
    SetVisible(m_NextButton, false);
    SetVisible(m_Pens, false);
    Engine::Camera* camera = m_BoardCamera.Get();
    // Without a camera there is no zoom whose end could open the next screen, so it is opened
    // directly.
    if (!camera) {
        Orvel::View::Manager::Add(COMPLETED_SCENE_NAME);
        return;
    }
    // The three camera motions last equally long, so the zoom's end stands for all of them. The
    // callback captures nothing and so does not depend on this screen.
    Engine::Tween::OrthoSize(*camera, NEXT_CAMERA_SIZE, NEXT_CAMERA_SECONDS).OnComplete([] {
        Orvel::View::Manager::Add(COMPLETED_SCENE_NAME);
    });
    Engine::Tween::MoveY(camera->GetTransform(), NEXT_CAMERA_Y, NEXT_CAMERA_SECONDS);
    Engine::Tween::Rotate(camera->GetTransform(), {0, 0, NEXT_CAMERA_ROTATION_DEGREES}, NEXT_CAMERA_SECONDS);
}

void GameController::OnButtonBack()
{
    if (HasProgressToStore()) {
        m_Level->Save();
        Engine::Log::InfoFormat("Da save SetCurrentLevelHint  {} hint = {}", m_LevelID, m_Level->HintCount());
    }
    // The library opens in either case; the check above decides only whether progress is stored
    // first.
    Orvel::View::Manager::Load(LIBRARY_SCENE_NAME);
}

void GameController::OnReFocus()
{
    // OnButtonNext hid the button, so it has to be brought back here. The check keeps it hidden
    // when the screen regains focus in an unfinished level.
    if (m_Completed)
        SetVisible(m_NextButton, true);
}
