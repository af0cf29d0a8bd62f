/*
 * Draws level 3 into a recording device and checks which things cover which by the order of their
 * quads. Quads are recognised by texture, and a higher position in the frame's list means drawn
 * later and therefore on top. Each test first brings the game into the wanted state, then compares
 * the positions from the last drawn frame.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "content/Interface.h"
#include "gameplay/GameplaySettings.h"
#include "platform/backend/RecordingRenderDevice.h"
#include "platform/engine/Compositor.h"
#include "platform/engine/Input.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"

using namespace Engine;
using GameTesting::GameWorld;

namespace {

/// Level 3 drawn into the recording device every frame.
class DrawOrder : public ::testing::Test {
protected:
    DrawOrder() { game.OpenLevel(3); }

    // The pointer serves as an identity to compare with the textures of recorded quads.
    const Texture* Art(const char* name) { return Content::LoadInterfaceSprite(game.Runtime(), name)->texture.get(); }

    /// Positions, in this frame's drawing order, of the quads of a texture.
    std::vector<int> Drawn(const Texture* texture)
    {
        // Filled in ascending order, so front() is the lowest quad of a texture and back() the
        // topmost. For draws A, B, A the result for A is {0, 2}; a texture that was not drawn
        // gives an empty list.
        std::vector<int> at;
        const std::vector<DrawQuad> draws = game.Device().Draws();
        for (size_t i = 0; i < draws.size(); ++i)
            if (draws[i].texture == texture)
                at.push_back(static_cast<int>(i));
        return at;
    }

    GameWorld game{{.drawing = GameWorld::Drawing::Recorded}};
};

TEST_F(DrawOrder, ADraggedPieceDrawsAboveTheListWhileThePointerIsOverIt)
{
    const int placed = game.OpenPiecesOfCurrentPart().front();
    game.PlacePiece(placed);
    game.StepSeconds(2);
    const int piece = game.OpenPiecesOfCurrentPart().front();
    game.ScrollToEntry(piece);
    // Moves 30 to the side of the point where the entry was taken, which keeps the pointer over
    // the list.
    const Vec2 overList = game.TakeEntry(piece) + Vec2{30, 0};
    game.Move(overList);

    const std::vector<int> cells = Drawn(Art("item-cell"));
    const std::vector<int> dragged = Drawn(game.Board().m_LstSprites[static_cast<size_t>(piece)]->texture.get());
    const std::vector<int> placedPiece = Drawn(game.Board().m_LstSprites[static_cast<size_t>(placed)]->texture.get());
    const std::vector<int> backButton = Drawn(Art("button-back"));
    ASSERT_FALSE(cells.empty());
    ASSERT_EQ(dragged.size(), 1u) << "its entry is hidden and its place still invisible";
    ASSERT_FALSE(placedPiece.empty());
    ASSERT_EQ(backButton.size(), 1u);
    EXPECT_GT(dragged.front(), cells.back()) << "above every cell of the list";
    EXPECT_GT(dragged.front(), backButton.front()) << "above the screen's buttons";
    EXPECT_LT(placedPiece.front(), cells.front()) << "placed pieces stay with the board, under the interface";
}

TEST_F(DrawOrder, TheBoardSitsOnItsCardUnderItsCornersAndTheParticlesAboveItAll)
{
    // The C key completes the level only while debug keys are on, so the setting comes before the
    // press.
    GameplaySettings::Of(game.Runtime()).debugKeys = true;
    game.World().PressKey(Key::C);
    // Waits through both pauses of the completion plus 0.1 s, so that particles are already in the
    // frame.
    game.StepSeconds(GameController::COMPLETED_FIRST_WAIT_SECONDS + GameController::COMPLETED_PARTICLES_WAIT_SECONDS + 0.1);

    const auto* finished = game.Board().m_SpriteCompleted->GetComponent<SpriteRenderer>();
    const std::vector<int> paper = Drawn(Art("paper-dots"));
    const std::vector<int> card = Drawn(Art("panel"));
    const std::vector<int> background = Drawn(game.Board().m_BG->GetSprite()->texture.get());
    const std::vector<int> picture = Drawn(finished->GetSprite()->texture.get());
    const std::vector<int> corners = Drawn(Art("picture-corners"));
    // The back button is gone with the completion; the pens stay on the interface.
    const std::vector<int> pens = Drawn(Art("pens"));
    const std::vector<int> confetti = Drawn(game.Game().m_FXCompleted->m_Settings.sprite->texture.get());
    // Must come before the comparisons, since front() and back() on an empty vector are undefined.
    for (const auto* drawn : {&paper, &card, &background, &picture, &corners, &pens, &confetti})
        ASSERT_FALSE(drawn->empty());
    // Comparing the last quad of the lower layer with the first of the upper one proves the order
    // for all quads of both. The checks that follow chain the layers from the paper up to the
    // particles.
    EXPECT_LT(paper.back(), card.front());
    EXPECT_LT(card.back(), background.front()) << "the card under the board";
    EXPECT_LT(background.back(), picture.front());
    EXPECT_LT(picture.back(), corners.front()) << "the rounded corners over the finished picture";
    EXPECT_LT(corners.back(), pens.front());
    EXPECT_GT(confetti.front(), pens.back()) << "the particles above the board and the screen's interface";
}

} // namespace
