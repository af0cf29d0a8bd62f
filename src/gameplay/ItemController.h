#pragma once
/// One entry of the scrolling item list under the board: it shows a piece's
/// picture at a size fitted to the list and, when pressed, asks the board to
/// spawn that piece under the pointer. The board hides, collapses, regrows or
/// destroys the entry as its piece is dragged, flies back or is placed.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/EventHandlers.h"

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

class ItemController : public Engine::Component, public Engine::IPointerDownHandler {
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
    /// spawn this entry's piece out of this entry.
    void TouchItem();
    /// The entry's x in its parent as a fraction of `width` (the list content's width).
    float GetPosition(float width) const;
    /// The piece number.
    int id() const { return m_ID; }
    /// Ends the entry's growing at once, at its full size (it is being taken out).
    void FinishGrowing();

    /// A press on the entry starts a drag through the board.
    void OnPointerDown(const Engine::PointerEventData& data) override;

private:
    /// Sets the size to (1, 1) and animates it to the picture's size.
    void SetSize();

    Engine::TweenHandle m_Growing;
    Engine::Vec2 m_FullSize;
};
