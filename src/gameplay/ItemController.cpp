/*
 * Turns the raw pointer events of one press into a single decision: the piece is taken, or the
 * list scrolls. OnPointerDown opens an undecided gesture, and Follow judges each new position,
 * called from the drag events and also from Update, which polls the pointer while the press is
 * undecided or held. A swipe is forwarded to the parent list by PassSwipeToList once the event
 * system has begun its drag. A take clears the gesture and asks the board to spawn the piece.
 * SetUp must have given the entry its number, since entries without one ignore presses.
 */
#include "gameplay/ItemController.h"

#include <algorithm>
#include <cmath>

#include "gameplay/LevelController.h"
#include "gameplay/PieceNumber.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

Engine::Vec2 ItemController::SizeFor(float width, float height)
{
    // Guards the division by height below; an empty picture gets the margins' width and no height.
    if (width <= 0 || height <= 0)
        return {EXTRA_WIDTH, 0};
    const float shown = height < SMALL_PICTURE_HEIGHT ? SMALL_PICTURE_SCALE * height : std::min(height, MAX_PICTURE_HEIGHT);
    // The width keeps the picture's proportions: 200 × 400 is capped at 100 high, so it becomes
    // 200 · 100 / 400 + 100 = 150 wide.
    return {width * shown / height + EXTRA_WIDTH, shown};
}

bool ItemController::SetUp(std::shared_ptr<Engine::Sprite> sprite)
{
    m_Rect = &Engine::RectTransform::Of(GetObject());
    const std::optional<int> number = sprite ? ParsePieceNumber(sprite->name) : std::nullopt;
    if (!number) {
        Engine::Log::ErrorFormat("the picture \"{}\" is not named with a piece number; it gets no entry", sprite ? sprite->name : "");
        return false;
    }
    m_ID = *number;
    if (Engine::Image* image = m_Image.Get()) {
        // The sprite is moved away here, so SetSize reads it back from the image.
        image->SetSprite(std::move(sprite));
        SetSize();
    }
    return true;
}

void ItemController::SetSize()
{
    Engine::RectTransform* rect = m_Rect.Get();
    const Engine::Image* image = m_Image.Get();
    if (!rect || !image || !image->GetSprite())
        return;
    const Engine::Rect& texture = image->GetSprite()->rect;
    m_FullSize = SizeFor(texture.width, texture.height);
    rect->SetSizeDelta({1, 1});
    m_Growing = Engine::Tween::Size(*rect, m_FullSize, GROW_SECONDS);
}

void ItemController::FinishGrowing()
{
    if (!m_Growing.IsActive())
        return;
    // Stopped before the size is written, so that no later step of the tween shrinks the entry
    // again.
    m_Growing.Kill();
    if (Engine::RectTransform* rect = m_Rect.Get())
        rect->SetSizeDelta(m_FullSize);
}

void ItemController::TouchItem()
{
    if (m_ID < 0)
        return;
    if (LevelController* board = GetRuntime().FindFirstObjectOfType<LevelController>())
        board->Spawn(m_ID, m_Rect.Get());
}

float ItemController::GetPosition(float width) const
{
    return GetTransform().LocalPosition().x / width;
}

Engine::PointerEventData ItemController::EventAt(Engine::Vec2 position) const
{
    return {position, m_PressPosition, {}, m_PressCamera.Get()};
}

void ItemController::OnPointerDown(const Engine::PointerEventData& data)
{
    m_Gesture = Gesture::None;
    m_EventDragging = false;
    m_ListDragging = false;
    if (m_ID < 0)
        return;
    m_List = GetObject().GetComponentInParent<Engine::ScrollRect>();
    m_PressCamera = data.pressEventCamera;
    m_PressPosition = data.position;
    const Engine::ScrollRect* list = m_List.Get();
    if (!list || !Engine::ScreenPointToLocalPointInRectangle(Engine::RectTransform::Of(list->GetObject()), data.position, data.pressEventCamera,
                                                             m_PressInList)) {
        // Nothing to scroll: the press takes the piece at once.
        TouchItem();
        return;
    }
    m_PressTime = GetRuntime().GetTime().GameTime();
    m_Gesture = Gesture::Undecided;
}

void ItemController::OnPointerUp(const Engine::PointerEventData& /*data*/)
{
    // A press that the event system drags ends with the drag, which comes after the release.
    if (!m_EventDragging)
        m_Gesture = Gesture::None;
}

void ItemController::OnInitializePotentialDrag(const Engine::PointerEventData& data)
{
    if (Engine::ScrollRect* list = m_List.Get())
        list->OnInitializePotentialDrag(data);
}

void ItemController::OnBeginDrag(const Engine::PointerEventData& data)
{
    m_EventDragging = true;
    // Follow runs first: if this move settles the press as a swipe, the list can be handed the
    // drag in the same event.
    Follow(data);
    PassSwipeToList(data);
}

void ItemController::OnDrag(const Engine::PointerEventData& data)
{
    Follow(data);
    PassSwipeToList(data);
    if (m_ListDragging)
        if (Engine::ScrollRect* list = m_List.Get())
            list->OnDrag(data);
}

void ItemController::OnEndDrag(const Engine::PointerEventData& data)
{
    // The list hears of an end only if it was given the begin.
    if (m_ListDragging)
        if (Engine::ScrollRect* list = m_List.Get())
            list->OnEndDrag(data);
    m_Gesture = Gesture::None;
    m_EventDragging = false;
    m_ListDragging = false;
}

void ItemController::Update()
{
    // A swipe is left to the drag events; polling serves just the two states still waiting for a
    // decision.
    if (m_Gesture != Gesture::Undecided && m_Gesture != Gesture::Held)
        return;
    const Engine::Input& input = GetRuntime().GetInput();
    if (!input.PointerHeld()) {
        // Released, or taken by an overlay: the press takes nothing.
        m_Gesture = Gesture::None;
        return;
    }
    // The event system reports moves only past its own drag threshold: read the pointer itself.
    Follow(EventAt(input.PointerPosition()));
    // Tested after Follow, so a press that this frame's move has settled is not turned back into a
    // hold.
    if (m_Gesture == Gesture::Undecided && GetRuntime().GetTime().GameTime() - m_PressTime >= HOLD_SECONDS) {
        m_Gesture = Gesture::Held;
        m_HeldAt = input.PointerPosition();
    }
}

void ItemController::Follow(const Engine::PointerEventData& data)
{
    if (m_Gesture == Gesture::None)
        return;
    if (m_Gesture == Gesture::Held) {
        if (data.position != m_HeldAt)
            Take();
        return;
    }
    const Engine::ScrollRect* list = m_List.Get();
    const Engine::RectTransform* view = list ? &Engine::RectTransform::Of(list->GetObject()) : nullptr;
    Engine::Vec2 inList;
    if (!view || !Engine::ScreenPointToLocalPointInRectangle(*view, data.position, m_PressCamera.Get(), inList))
        return;
    // Checked before the travelled distance: leaving over the top edge takes the piece even after
    // fewer than 20 units.
    const bool aboveList = inList.y > view->GetRect().YMax();
    if (m_Gesture == Gesture::Swipe) {
        if (aboveList)
            PullOutOfSwipe(data);
        return;
    }
    if (aboveList) {
        Take();
        return;
    }
    const Engine::Vec2 travel = inList - m_PressInList;
    if (travel.Length() < TAKE_DISTANCE)
        return;
    // Travel (12, 16) is 20 long and rises more than it moves sideways, so it takes; (16, 12)
    // swipes, and so does an exact diagonal.
    if (travel.y > std::abs(travel.x))
        Take();
    else
        m_Gesture = Gesture::Swipe;
}

void ItemController::PullOutOfSwipe(const Engine::PointerEventData& data)
{
    if (m_ListDragging)
        if (Engine::ScrollRect* list = m_List.Get()) {
            list->OnEndDrag(data);
            // The list stops where it is instead of coasting on under the piece.
            list->OnInitializePotentialDrag(data);
        }
    m_ListDragging = false;
    Take();
}

void ItemController::Take()
{
    // Cleared before the board is asked, so the same press cannot take a second time, even when
    // the spawn is refused.
    m_Gesture = Gesture::None;
    TouchItem();
}

void ItemController::PassSwipeToList(const Engine::PointerEventData& data)
{
    // The last test lets the list's drag begin once per swipe.
    if (m_Gesture != Gesture::Swipe || !m_EventDragging || m_ListDragging)
        return;
    Engine::ScrollRect* list = m_List.Get();
    if (!list)
        return;
    // The list follows the pointer from here on: the distance that told the swipe apart is not made up.
    list->OnBeginDrag(data);
    m_ListDragging = true;
}
