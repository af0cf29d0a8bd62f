#pragma once
/// Frames the board on the game screen: the board's camera is placed and
/// sized so that the board's card fills a slot of the screen's interface
/// (kept in aspect and centred), and the card, its picture area and the
/// picture's rounded corners are sized to the level's board. It refits only
/// when the screen, the slot or the board changes, so an animation of the
/// camera (the zoom-out after the level) is left alone.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Engine {
class Camera;
class RectTransform;
} // namespace Engine

class LevelController;

namespace Content {

class BoardFrame : public Engine::Component {
public:
    /// Canvas units of the card's canvases in one world unit of the board.
    static constexpr float CANVAS_UNITS_PER_BOARD_UNIT = 80;
    /// The card's margin around the board's picture, in world units (16 canvas units).
    static constexpr float CARD_MARGIN = 0.2f;
    /// The board of every shipped level, until a level says otherwise.
    static constexpr Engine::Vec2 DEFAULT_BOARD_SIZE{6.8f, 7.6f};

    /// The camera that draws the board.
    Engine::Handle<Engine::Camera> m_Camera;
    /// Where the card goes on the screen: a rectangle of the interface.
    Engine::Handle<Engine::RectTransform> m_Slot;
    /// Rectangles of the card's world-space canvases: the card (board plus
    /// margin), and the areas sized to the board's picture.
    Engine::Handle<Engine::RectTransform> m_Card;
    Engine::Handle<Engine::RectTransform> m_PictureArea;
    Engine::Handle<Engine::RectTransform> m_Corners;

    /// Refits when the screen, the slot or the board has changed.
    void Update() override;

    /// The board's size in world units: its finished picture's size, or the default.
    Engine::Vec2 BoardSize();

private:
    /// The slot's rectangle in screen pixels, or none while it cannot be seen.
    bool SlotOnScreen(Engine::Rect& rect) const;
    void Fit(const Engine::Rect& slot, Engine::Vec2 board);

    Engine::Handle<LevelController> m_Board;
    bool m_Fitted = false;
    Engine::Rect m_FittedSlot;
    Engine::Vec2 m_FittedBoard;
    Engine::Vec2 m_FittedScreen;
};

} // namespace Content
