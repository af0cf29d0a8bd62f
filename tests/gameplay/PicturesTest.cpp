/*
 * Plays level 3 with the software renderer, saves four frames as PNG and samples pixels of the
 * files read back. One long test moves through the moments in order: the opening, the hint's hand,
 * a piece dragged over the list, and the completed level. Each moment starts from the state the
 * previous one left, so the steps cannot be reordered freely.
 */
#include <cstdint>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "data/User.h"
#include "gameplay/GameplaySettings.h"
#include "gameplay/PieceController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/ui/RectTransform.h"

using namespace Engine;
using GameTesting::GameWorld;

namespace {

/// A saved frame read back, 0xRRGGBB pixels with rows from the top.
struct Picture {
    // The size stays 0 x 0 when the file cannot be loaded, which the width check on the first
    // picture turns into a failure before any pixel is looked up.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    explicit Picture(const std::filesystem::path& file)
    {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded)
            return;
        // Brings whatever format the PNG has to 32 bits a pixel. The top byte carries no colour
        // and is masked off below, and rows are stepped by the pitch in bytes because they may be
        // padded.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        width = surface->w;
        height = surface->h;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x] & 0xffffffu);
        SDL_FreeSurface(surface);
    }
    /// The pixel at a screen point (origin lower left).
    std::uint32_t At(Vec2 point) const
    {
        // Screen points count y upwards and rows count downwards: in a picture 1280 high, y = 4 is
        // row 1275. The point has to lie inside the picture.
        const int x = static_cast<int>(point.x);
        const int y = height - 1 - static_cast<int>(point.y);
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

int Channel(std::uint32_t rgb, int shift)
{
    return static_cast<int>((rgb >> shift) & 0xffu);
}

/// Each channel within `tolerance` of the colour.
bool Near(std::uint32_t rgb, std::uint32_t expected, int tolerance = 24)
{
    // Red, green and blue are compared separately, and a difference equal to the tolerance still
    // passes. White against PAPER differs by 0, 11 and 35, so at the default 24 the two are told
    // apart by blue alone.
    for (int shift : {16, 8, 0})
        if (std::abs(Channel(rgb, shift) - Channel(expected, shift)) > tolerance)
            return false;
    return true;
}

constexpr std::uint32_t PAPER = 0xfff4dc;
constexpr std::uint32_t SUN = 0xffd166;

/// The game screen at four moments, drawn by the software renderer and kept
/// as pictures in "game-shots" beside the test program for people to look at.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder);
        User::data().current_normal_level = 3;
        game.OpenLevel(3);
    }

    Picture Shot(const std::string& name)
    {
        const auto file = folder / (name + ".png");
        // EXPECT rather than ASSERT, since googletest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(game.SaveFrame(file));
        return Picture(file);
    }

    const std::filesystem::path folder = std::filesystem::current_path() / "game-shots";
    GameWorld game{{.drawing = GameWorld::Drawing::Offscreen}};
};

TEST_F(Pictures, TheGameScreenAtItsMoments)
{
    const Picture opening = Shot("opening");
    ASSERT_EQ(opening.width, 720);
    // About 112.7 pixels, so the strip is sampled at heights 4, 56.3 and 108.7.
    const float bannerTop = 100.0f * 1280 / 1136;
    for (float x : {40.0f, 360.0f, 680.0f})
        for (float y : {4.0f, bannerTop / 2, bannerTop - 4}) {
            SCOPED_TRACE("banner strip at " + std::to_string(x) + ", " + std::to_string(y));
            // Paper or one of its white dots: nothing of the game in the banner's strip.
            EXPECT_TRUE(Near(opening.At({x, y}), PAPER) || Near(opening.At({x, y}), 0xffffff));
        }

    game.PlacePiece(game.OpenPiecesOfCurrentPart().front());
    game.StepSeconds(2);
    game.TapButton(*game.Game().m_Hint);
    game.StepSeconds(GameController::HAND_SCROLL_SECONDS + 1.5);
    const Picture hand = Shot("mid-level-hand");
    const RectTransform& handRect = *game.Game().m_HandTutorial;
    EXPECT_TRUE(Near(hand.At(game.PointOf(handRect)), 0xffffff, 8)) << "the white glove, on top";

    // The widest piece left, so that the picture shows it plainly.
    int piece = -1;
    float widest = 0;
    // The board's sprites are indexed by piece number, and the strict comparison keeps the first
    // of equally wide pieces.
    for (int open : game.OpenPiecesOfCurrentPart())
        if (const float width = game.Board().m_LstSprites[static_cast<size_t>(open)]->rect.width; width > widest) {
            widest = width;
            piece = open;
        }
    game.ScrollToEntry(piece);
    const Vec2 overList = game.TakeEntry(piece) + Vec2{24, 0};
    game.Move(overList);
    // Longer than the 0.2 s a piece takes to grow after its spawn, so it is drawn at full size.
    game.StepSeconds(0.3);
    const Picture dragged = Shot("dragging-over-the-list");
    const Vec2 pieceCentre = Camera::Main()->WorldToScreenPoint(game.Board().Piece()->GetTransform().Position()).XY();
    // The tight tolerance of 6 lets a pale piece still count as different from the paper.
    EXPECT_FALSE(Near(dragged.At(pieceCentre), PAPER, 6)) << "the piece shows over the list's cell";
    game.Release(overList);
    game.StepSeconds(0.5);

    GameplaySettings::Of(game.Runtime()).debugKeys = true;
    game.World().PressKey(Key::C);
    game.StepSeconds(4);
    const Picture completed = Shot("completed-with-next");
    const Vec2 next = game.PointOf(*game.Game().m_NextButton->GetComponent<RectTransform>());
    // Sampled 110 pixels left of the button's middle; after a change to its layout this point must
    // still fall on the plain fill.
    EXPECT_TRUE(Near(completed.At(next + Vec2{-110, 0}), SUN)) << "the sun pill of Next";
}

} // namespace
