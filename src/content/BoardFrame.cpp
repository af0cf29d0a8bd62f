/*
 * Fits an orthographic camera to a rectangle of the interface. Each update measures the slot in
 * pixels and the board in world units, and compares them and the screen size with the values of
 * the last fit. A difference leads to Fit, which sizes the card's rectangles and then sets the
 * camera's zoom and position.
 */
#include "content/BoardFrame.h"

#include <algorithm>

#include "gameplay/LevelController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Content {

Engine::Vec2 BoardFrame::BoardSize()
{
    // The board is searched for again whenever the handle is empty, so one that appears later is
    // picked up.
    if (!m_Board)
        m_Board = GetRuntime().FindFirstObjectOfType<LevelController>(true);
    if (const LevelController* board = m_Board.Get())
        if (const Engine::Object* finished = board->m_SpriteCompleted.Get())
            if (const auto* renderer = finished->GetComponent<Engine::SpriteRenderer>(); renderer && renderer->GetSprite())
                return renderer->GetSprite()->SizeInUnits();
    return DEFAULT_BOARD_SIZE;
}

bool BoardFrame::SlotOnScreen(Engine::Rect& rect) const
{
    const Engine::RectTransform* slot = m_Slot.Get();
    if (!slot)
        return false;
    const Engine::Canvas* canvas = Engine::Canvas::RootOf(slot->GetObject());
    const Engine::Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    // The limits start far outside any screen position, so the first corner replaces both.
    Engine::Vec2 low{1e30f, 1e30f};
    Engine::Vec2 high{-1e30f, -1e30f};
    for (const Engine::Vec3& corner : slot->GetWorldCorners()) {
        // A canvas without a camera is drawn in screen pixels already.
        const Engine::Vec3 screen = camera ? camera->WorldToScreenPoint(corner) : corner;
        low = {std::min(low.x, screen.x), std::min(low.y, screen.y)};
        high = {std::max(high.x, screen.x), std::max(high.y, screen.y)};
    }
    rect = {low.x, low.y, high.x - low.x, high.y - low.y};
    // Fit divides by both sides, so a slot with no area must be turned away here.
    return rect.width > 0 && rect.height > 0;
}

void BoardFrame::Update()
{
    Engine::Rect slot;
    if (!m_Camera || !SlotOnScreen(slot))
        return;
    const Engine::Vec2 board = BoardSize();
    const Engine::DeviceInfo& device = GetRuntime().Device();
    const Engine::Vec2 screen{static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
    // `m_Fitted` forces the first fit, when the remembered values are still defaults and mean
    // nothing.
    if (m_Fitted && slot == m_FittedSlot && board == m_FittedBoard && screen == m_FittedScreen)
        return;
    Fit(slot, board);
    m_Fitted = true;
    m_FittedSlot = slot;
    m_FittedBoard = board;
    m_FittedScreen = screen;
}

void BoardFrame::Fit(const Engine::Rect& slot, Engine::Vec2 board)
{
    const Engine::Vec2 card{board.x + 2 * CARD_MARGIN, board.y + 2 * CARD_MARGIN};
    // For the default board the card is 7.2 × 8 world units, or 576 × 640 canvas units.
    const Engine::Vec2 cardUnits = card * CANVAS_UNITS_PER_BOARD_UNIT;
    const Engine::Vec2 pictureUnits = board * CANVAS_UNITS_PER_BOARD_UNIT;
    if (Engine::RectTransform* rect = m_Card.Get())
        rect->SetSizeDelta(cardUnits);
    if (Engine::RectTransform* rect = m_PictureArea.Get())
        rect->SetSizeDelta(pictureUnits);
    if (Engine::RectTransform* rect = m_Corners.Get())
        rect->SetSizeDelta(pictureUnits);

    Engine::Camera& camera = *m_Camera;
    const Engine::DeviceInfo& device = GetRuntime().Device();
    // The larger ratio keeps the whole card inside the slot. A 7.2 × 8 card in a 720 × 1000 slot
    // gives 0.01 and 0.008; 0.01 wins, and the card covers 720 × 800 pixels.
    const float worldPerPixel = std::max(card.x / slot.width, card.y / slot.height);
    // Orthographic size is half the visible height: 1600 pixels at 0.01 make 8.
    camera.m_OrthographicSize = worldPerPixel * static_cast<float>(device.screenHeight) / 2;
    // The board's centre is the world's origin; it must come out at the slot's centre.
    const Engine::Vec2 offset = slot.Center() - Engine::Vec2{device.screenWidth / 2.0f, device.screenHeight / 2.0f};
    Engine::Transform& transform = camera.GetTransform();
    const Engine::Vec3 position = transform.Position();
    // The camera moves against the offset: for a slot centre 100 pixels above the screen's, at
    // 0.01, it goes to y = -1. Its depth is kept.
    transform.SetPosition({-offset.x * worldPerPixel, -offset.y * worldPerPixel, position.z});
}

} // namespace Content
