#pragma once
/// The piece the player drags on the board: a copy of the board's piece
/// template. It grows in when it is spawned, draws above every placed piece
/// (and above the item list) while dragged, and once placed settles into its
/// own drawing order with a haptic tap, a shake and a dissolve-in.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SpriteRenderer.h"

class PieceController : public Engine::Component {
public:
    /// The number of a fresh copy, and the drawing order of a dragged piece:
    /// above every placed piece, whose orders are their numbers (0 to 200).
    static constexpr int DRAGGED_SORTING_ORDER = 201;
    /// Seconds the piece takes to grow from a tenth of its size to full size.
    static constexpr float GROW_SECONDS = 0.2f;
    static constexpr float SPAWN_SCALE = 0.1f;
    /// The shake of a placed piece.
    static constexpr float SHAKE_SECONDS = 0.2f;
    static constexpr float SHAKE_STRENGTH = 0.3f;
    static constexpr int SHAKE_VIBRATO = 10;
    static constexpr float SHAKE_RANDOMNESS = 90;
    /// Seconds of the dissolve-in after the shake.
    static constexpr float DISSOLVE_SECONDS = 1.5f;

    /// Draws the piece; its material carries the dissolve. Set by the template.
    Engine::Handle<Engine::SpriteRenderer> m_Renderer;
    /// The piece number once set up; a fresh copy holds DRAGGED_SORTING_ORDER.
    int m_ID = DRAGGED_SORTING_ORDER;
    /// While dragged the piece leaves the world's order and draws in the
    /// interface order at this canvas sorting order: above the game screen's
    /// canvas (order 0, the main screen) and below any screen stacked on it.
    int m_DragInterfaceOrder = 0;

    /// Shows the sprite at the fresh copy's order (201), takes the number
    /// and name `id`, and grows from a tenth of its size to 1 in 0.2 s.
    void SetUp(std::shared_ptr<Engine::Sprite> sprite, int id);
    /// The piece has arrived on its place: light haptic tap, drawing order
    /// becomes its number (back among the world's sprites), a 0.2 s shake of
    /// its scale, then its dissolve runs from 0 to 1 over 1.5 s.
    void OnCompleted();

private:
    /// End of the shake: the dissolve-in.
    void OnShakeEnded();
};
