/*
 * Checks the size a picture gets in the item list, the parsing of piece names into numbers, and a
 * piece's life from spawn to the end of its completion effect. The first two run tables of inputs
 * through plain functions. The piece tests instantiate the template in a bare test world and step
 * its clock, so what they expect depends on the time since SetUp and then since OnCompleted.
 */
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "content/PieceTemplate.h"
#include "gameplay/ItemController.h"
#include "gameplay/PieceController.h"
#include "gameplay/PieceNumber.h"
#include "platform/engine/Material.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

using namespace Engine;

namespace {

TEST(ItemSize, FitsThePictureToTheListWithRoomAround)
{
    struct Case {
        float width, height;
        Vec2 size;
    };
    // The height picks one scale for both sides, then 100 is added to the width. For 40 x 30 the
    // scale is 1.75, giving 70 + 100 = 170 by 52.5; for 200 x 300 it is 100 / 300, giving 66.67 +
    // 100 by 100.
    const Case cases[] = {
        {40, 30, {170, 52.5f}},          // a low picture is shown 1.75 times as high
        {80, 60, {180, 60}},             // a middling one at its own height
        {200, 300, {166.6667f, 100}},    // a high one at most 100
        {70, 49, {222.5f, 85.75f}},      // just below 50
        {50, 50, {150, 50}},             // 50 is not below 50
        {120, 120, {200, 100}},          // above 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Vec2 size = ItemController::SizeFor(c.width, c.height);
        EXPECT_NEAR(size.x, c.size.x, 1e-3);
        EXPECT_NEAR(size.y, c.size.y, 1e-3);
    }
}

TEST(PieceNumbers, AreThePlainDecimalNamesOnly)
{
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    // Signs and trailing letters, which std::stoi would accept, have to be refused, and a number
    // too large for an int yields no value instead of a wrapped one.
    const Case cases[] = {{"0", 0}, {"12", 12}, {"200", 200}, {"", std::nullopt}, {"-1", std::nullopt},
                          {"+3", std::nullopt}, {"3a", std::nullopt}, {"part-roof", std::nullopt}, {"99999999999", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParsePieceNumber(c.name), c.number);
    }
}

/// A runtime with a fresh copy of the piece template.
class Piece : public ::testing::Test {
protected:
    /// Frames of 1/80 s divide the piece's timings exactly.
    static constexpr double FRAME = 1.0 / 80;

    Piece() : piece(*world.Runtime().Instantiate(*Content::MakePieceTemplate()).GetComponent<PieceController>()) {}

    // Must stay declared before `piece`: members are initialised in this order, and the reference
    // is taken from an object instantiated in this world's runtime.
    Testing::TestWorld world;
    PieceController& piece;
};

TEST_F(Piece, DrawsAt201UntilPlacedThenAtItsNumber)
{
    EXPECT_EQ(piece.m_ID, PieceController::DRAGGED_SORTING_ORDER);
    auto sprite = std::make_shared<Sprite>();
    piece.SetUp(sprite, 7);
    EXPECT_EQ(piece.GetObject().Name(), "7");
    EXPECT_EQ(piece.m_Renderer->GetSprite(), sprite);
    EXPECT_EQ(piece.m_Renderer->GetSortingOrder(), 201);
    EXPECT_EQ(piece.m_Renderer->GetInterfaceOrder(), 0) << "above the game screen's interface while dragged";
    EXPECT_FLOAT_EQ(piece.GetTransform().LocalScale().x, 0.1f);
    world.StepFor(0.1, FRAME);
    const float halfway = piece.GetTransform().LocalScale().x;
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 1);
    world.StepFor(0.1, FRAME);
    EXPECT_FLOAT_EQ(piece.GetTransform().LocalScale().x, 1) << "full size 0.2 s after the spawn";

    piece.OnCompleted();
    EXPECT_EQ(piece.m_Renderer->GetSortingOrder(), 7);
    EXPECT_FALSE(piece.m_Renderer->GetInterfaceOrder()) << "back among the world's sprites";
    // Times from OnCompleted add up over the steps: 0.1 s is inside the shake, 0.25 s just after
    // the dissolve has restarted, and 1.75 s after it has finished.
    world.StepFor(0.1, FRAME);
    EXPECT_FLOAT_EQ(piece.m_Renderer->GetMaterial().GetFloat(Material::DISSOLVE_PROPERTY), 1) << "whole while it shakes";
    world.StepFor(0.15, FRAME);
    EXPECT_LT(piece.m_Renderer->GetMaterial().GetFloat(Material::DISSOLVE_PROPERTY), 0.1f) << "the dissolve starts over after the shake";
    EXPECT_FLOAT_EQ(piece.GetTransform().LocalScale().x, 1) << "the shake puts the scale back";
    world.StepFor(1.5, FRAME);
    EXPECT_FLOAT_EQ(piece.m_Renderer->GetMaterial().GetFloat(Material::DISSOLVE_PROPERTY), 1);
}

TEST_F(Piece, OutlivesNothingItAnimates)
{
    piece.SetUp(std::make_shared<Sprite>(), 3);
    piece.OnCompleted();
    // Destroyed with the growth and the completion effect still under way, and `piece` must not be
    // used from here on. The 2 s outlast the whole effect, so a late animation step that still
    // reached for the piece would run within them.
    piece.GetObject().Destroy();
    world.StepFor(2, FRAME);
    EXPECT_EQ(world.Runtime().LiveComponentCount(), 0);
}

} // namespace
