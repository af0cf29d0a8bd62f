#pragma once
/// One entry of the scrolling item list under the board: it shows a piece's
/// picture at a size fitted to the list and tells a take of its piece from a
/// swipe of the list. A press on the entry takes the piece (asks the board to
/// spawn it under the pointer) once the pointer leaves the list upwards, or
/// moves TAKE_DISTANCE canvas units more up than sideways; a move of that
/// length that is mostly sideways is handed to the list as a swipe, so the
/// list scrolls, coasts and springs back as from a press between entries. A
/// swipe that then leaves the list upwards pulls the piece out after all
/// (the list stops where it is), so a slanting drag towards a place far to
/// the side still takes it. A press held still for HOLD_SECONDS takes the
/// piece at its next move, in any direction. The board hides, collapses,
/// regrows or destroys the entry as its piece is dragged, flies back or is
/// placed.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/EventHandlers.h"

namespace Engine {
class Camera;
class Image;
class RectTransform;
class ScrollRect;
} // namespace Engine

class ItemController : public Engine::Component,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler,
                       public Engine::IInitializePotentialDragHandler,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler {
public:
    /// Seconds the entry takes to grow from (1, 1) to its size.
    static constexpr float GROW_SECONDS = 0.5f;
    /// Pictures lower than this are shown taller, by SMALL_PICTURE_SCALE.
    static constexpr float SMALL_PICTURE_HEIGHT = 50;
    static constexpr float SMALL_PICTURE_SCALE = 1.75f;
    /// The tallest an entry's picture is shown.
    static constexpr float MAX_PICTURE_HEIGHT = 100;
    /// Room added to the picture's width: the entry's margins.
    static constexpr float EXTRA_WIDTH = 100;
    /// Canvas units a press travels before it counts as a take (more up than
    /// sideways) or a swipe of the list (otherwise): past a finger's wobble,
    /// well short of a deliberate move.
    static constexpr float TAKE_DISTANCE = 20;
    /// A press held this long without travelling TAKE_DISTANCE takes its
    /// piece at the next move, whatever the direction.
    static constexpr float HOLD_SECONDS = 0.3f;

    /// The piece number, read from the sprite's name at set-up; -1 before.
    int m_ID = -1;
    /// Shows the piece's picture; optional. Set by the template.
    Engine::Handle<Engine::Image> m_Image;
    /// The entry's own rectangle, found at set-up.
    Engine::Handle<Engine::RectTransform> m_Rect;

    /// The entry's size for a picture of w × h texture pixels: the picture's
    /// height a is 1.75 h below 50 pixels, else at most 100; the size is
    /// (w · a / h + 100, a). A 40 × 30 picture gives 170 × 52.5.
    static Engine::Vec2 SizeFor(float width, float height);

    /// Takes the piece number from the sprite's name and shows the sprite,
    /// growing the entry to its size in 0.5 s. Returns false, after a log
    /// line, when the name is not a piece number (the entry stays unusable).
    bool SetUp(std::shared_ptr<Engine::Sprite> sprite);
    /// Asks the board (the first LevelController of the loaded scenes) to
    /// spawn this entry's piece out of this entry, under the pointer.
    void TouchItem();
    /// The entry's x in its parent as a fraction of `width` (the list content's width).
    float GetPosition(float width) const;
    /// The piece number.
    int id() const { return m_ID; }
    /// Ends the entry's growing at once, at its full size (it is being taken
    /// out, or a hint stops every animation: an entry stopped while it grows
    /// would stay too small to see or press).
    void FinishGrowing();
    /// The size its set-up fitted it to, which it grows to.
    Engine::Vec2 FullSize() const { return m_FullSize; }

    /// The hold timer and the moves of a press not yet told apart.
    void Update() override;

    /// A press on the entry: neither a take nor a swipe yet.
    void OnPointerDown(const Engine::PointerEventData& data) override;
    /// A press that ends undecided takes nothing.
    void OnPointerUp(const Engine::PointerEventData& data) override;
    /// The list stops coasting under the press, as under any press on it.
    void OnInitializePotentialDrag(const Engine::PointerEventData& data) override;
    /// The pointer's moves decide the press; a swipe's reach the list.
    void OnBeginDrag(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;
    void OnEndDrag(const Engine::PointerEventData& data) override;

private:
    /// What the press on the entry has turned out to be.
    enum class Gesture {
        None,      ///< No press, or one that is over for this entry.
        Undecided, ///< Pressed, not yet moved far enough to tell.
        Held,      ///< Held still long enough: the next move takes the piece.
        Swipe,     ///< Mostly sideways: the list scrolls, until the pointer leaves it upwards.
    };

    /// Sets the size to (1, 1) and animates it to the picture's size.
    void SetSize();
    /// Reads the press's move to `position` (screen pixels) and decides it when it can.
    void Follow(const Engine::PointerEventData& data);
    /// The piece is taken: the board spawns it and the gesture is over for the entry.
    void Take();
    /// A swipe left the list upwards: the list's drag ends without coasting, and the piece is taken.
    void PullOutOfSwipe(const Engine::PointerEventData& data);
    /// Hands the drag to the list once it is a swipe and the event system's drag has begun.
    void PassSwipeToList(const Engine::PointerEventData& data);
    Engine::PointerEventData EventAt(Engine::Vec2 position) const;

    Engine::TweenHandle m_Growing;
    Engine::Vec2 m_FullSize;

    Gesture m_Gesture = Gesture::None;
    /// The list the entry sits in, found at the press; none outside a list.
    Engine::Handle<Engine::ScrollRect> m_List;
    Engine::Handle<const Engine::Camera> m_PressCamera;
    /// Where the press went down, in screen pixels and in the list's units.
    Engine::Vec2 m_PressPosition;
    Engine::Vec2 m_PressInList;
    /// Game time of the press, and where a held press stood when the hold ended.
    float m_PressTime = 0;
    Engine::Vec2 m_HeldAt;
    /// The event system's drag has begun, and the list has been handed it.
    bool m_EventDragging = false;
    bool m_ListDragging = false;
};
