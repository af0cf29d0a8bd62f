/*
 * Plays the game from start-up through a picture and back to the library, with simulated pointer
 * input and frames stepped in between. Player reads the item list and the board of the current
 * game screen, turns them into screen points, and presses, moves and releases there one frame at a
 * time. Finish repeats this until the board is complete. The tests then follow the completed
 * screen and the claim of the reward, and compare the library and the player record, in one test
 * as read from the store file on disk.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

#include "GameWorld.h"
#include "content/CompletedScene.h"
#include "content/LibraryScene.h"
#include "data/UserDataCodec.h"
#include "gameplay/CompletedController.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplaySettings.h"
#include "gameplay/ItemController.h"
#include "gameplay/LevelController.h"
#include "gameplay/PieceNumber.h"
#include "platform/engine/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Graphic.h"

using namespace Testing;
using Orvel::View::Manager;

namespace {

/// A player who uses the pointer only: taps, swipes the item list and drags
/// pieces from their entries to their places on the board, knowing no more
/// than a player sees (the entries of the list, the places of the pieces).
class Player {
public:
    explicit Player(GameWorld& game) : m_Game(game) {}

    // Looked up on every call, not kept. The game screen must be the main controller; it still is
    // while the completed screen lies above it.
    GameController& Screen() const { return *dynamic_cast<GameController*>(Manager::MainController()); }
    LevelController& Board() const { return *Screen().Level(); }

    // Null means that the piece has no entry, which is how OpenPiecesOfCurrentPart tells placed
    // pieces from open ones.
    ItemController* Entry(int piece) const
    {
        for (const auto& entry : Screen().m_LstItem)
            if (entry && entry->id() == piece)
                return entry.Get();
        return nullptr;
    }
    /// Pieces of the part being played that are still in the list.
    std::vector<int> OpenPiecesOfCurrentPart() const
    {
        std::vector<int> open;
        const auto& pieces = Board().Pieces();
        // Index 0 is passed over, and so is an element whose name is not a piece number.
        for (size_t i = 1; i < pieces.size(); ++i)
            if (const std::optional<int> number = ParsePieceNumber(pieces[i]->Name()); number && Entry(*number))
                open.push_back(*number);
        return open;
    }
    Engine::Vec2 EntryPoint(int piece) const { return GameWorld::ScreenCentre(*Entry(piece)->GetObject().FindChild("Cell")); }
    /// The point under which a dragged piece sits on its place.
    Engine::Vec2 PlacePoint(int piece) const
    {
        // The offset is taken off in world units, before the projection to the screen, so that
        // pointer plus offset lands on the place.
        for (const auto& place : Board().Pieces())
            if (place && place->Name() == std::to_string(piece))
                return Engine::Camera::Main()->WorldToScreenPoint(place->GetTransform().Position() - Board().m_OffSet).XY();
        ADD_FAILURE() << "no place for piece " << piece;
        return {};
    }
    bool EntryInView(int piece) const
    {
        // Corner 0 gives the left edge and corner 2 the right. Only the horizontal extent counts,
        // and the tolerance absorbs rounding when a cell ends exactly at the edge.
        const auto cell = Entry(piece)->GetObject().FindChild("Cell")->GetComponent<Engine::RectTransform>()->GetWorldCorners();
        const auto view = Engine::RectTransform::Of(Screen().m_ScrollRect->GetObject()).GetWorldCorners();
        return cell[0].x >= view[0].x - 1e-3f && cell[2].x <= view[2].x + 1e-3f;
    }
    /// Swipes the list by a gap above its cells until the entry is in view.
    void ScrollTo(int piece)
    {
        const Engine::Object& list = Screen().m_ScrollRect->GetObject();
        for (int attempt = 0; attempt < 20 && !EntryInView(piece); ++attempt) {
            const Engine::Vec2 middle = GameWorld::ScreenCentre(list);
            const auto view = list.GetComponent<Engine::RectTransform>()->GetWorldCorners();
            const Engine::Camera* camera = Engine::Canvas::RootOf(list)->EventCamera();
            const float top = camera->WorldToScreenPoint(view[1]).y;
            const float bottom = camera->WorldToScreenPoint(view[0]).y;
            // Four hundredths of the height below the top edge: for a list from y 100 to 300 that
            // is 300 - 8 = 292.
            const float grabY = top - (top - bottom) * 0.04f;
            // The swipe carries the entry towards the middle, by 200 pixels at most. With the
            // middle at 360 and the entry at 900 the difference of -540 becomes -200, so a far
            // entry takes several rounds, up to the 20 allowed.
            const float step = std::clamp(middle.x - EntryPoint(piece).x, -200.0f, 200.0f);
            Press({middle.x, grabY});
            for (int i = 1; i <= 10; ++i)
                Move({middle.x + step * static_cast<float>(i) / 10, grabY});
            // The pointer rests for eight frames before the release, so the swipe does not end in
            // a fling that carries the list further.
            for (int i = 0; i < 8; ++i)
                Move({middle.x + step, grabY});
            Release({middle.x + step, grabY});
            m_Game.StepSeconds(1);
        }
    }
    void Place(int piece)
    {
        // Scrolling moves the entries, so the points are measured after it.
        ScrollTo(piece);
        const Engine::Vec2 pressed = EntryPoint(piece);
        const Engine::Vec2 to = PlacePoint(piece);
        // Up out of the list first: a move that starts sideways swipes the list before the piece comes out.
        const Engine::Vec2 from = pressed + Engine::Vec2{0, 2 * ItemController::TAKE_DISTANCE * Screen().GetCanvas()->ScaleFactor()};
        Press(pressed);
        Move(from);
        // The sixth step already reaches the place; the Move after the loop holds the piece there
        // one more frame before the drop.
        for (int i = 1; i <= 6; ++i)
            Move(Engine::Lerp(from, to, static_cast<float>(i) / 6));
        Move(to);
        Release(to);
        m_Game.StepSeconds(0.25);
    }
    /// Places every piece, part after part, until the picture is complete.
    void Finish()
    {
        // The guard counts waiting frames as well as placements, so a picture that never completes
        // ends the loop after 400 rounds and the caller sees Completed() still false.
        for (int guard = 0; guard < 400 && !Board().Completed(); ++guard) {
            const std::vector<int> open = OpenPiecesOfCurrentPart();
            // Between two parts the list may hold nothing of the current part; a frame passes and
            // the question is asked again.
            if (open.empty()) {
                m_Game.Step();
                continue;
            }
            // A drop that missed leaves the entry in the list, so the same piece comes up again in
            // the next round.
            Place(open.front());
        }
    }

private:
    void Press(Engine::Vec2 point)
    {
        m_Game.world.PointerDown(point);
        m_Game.Step();
    }
    void Move(Engine::Vec2 point)
    {
        m_Game.world.PointerMove(point);
        m_Game.Step();
    }
    void Release(Engine::Vec2 point)
    {
        m_Game.world.PointerUp(point);
        m_Game.Step();
    }

    GameWorld& m_Game;
};

/// The player record as the store file on disk holds it (read with SQLite itself).
std::string RecordOnDisk(const std::filesystem::path& store)
{
    // Gives an empty string if the file, the table or the row cannot be read.
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(store.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'USER_DATA'", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text was copied before this point, because finalizing frees the memory SQLite
        // returned. Finalizing a null statement does nothing, so a failed prepare needs no branch.
        sqlite3_finalize(statement);
    }
    // SQLite wants the handle closed even after a failed open.
    sqlite3_close(db);
    return text;
}

TEST(WholeGame, IsPlayedFromTheStartUpToTheNextPictureWithThePointerOnly)
{
    TestWorldOptions options;
    options.storeOnDisk = true;
    GameWorld game(options);
    ASSERT_TRUE(game.StartGame());
    ASSERT_EQ(game.Entry(1)->GetLook(), LibraryItem::Look::Current);

    game.TapOn(*game.Entry(1)->Card());
    Player player(game);
    ASSERT_NE(game.WaitForScreen<GameController>(), nullptr);
    ASSERT_EQ(player.Screen().LevelID(), 1);
    const int pieces = static_cast<int>(player.Board().m_LstSprites.size());
    ASSERT_TRUE(game.StepUntil([&] { return player.Screen().m_CountForText == pieces; }, 900)) << "the item list is built";

    player.Finish();
    ASSERT_TRUE(player.Board().Completed());
    ASSERT_TRUE(game.StepUntil([&] { return player.Screen().m_NextButton->ActiveSelf(); }));
    game.TapOn(*player.Screen().m_NextButton);

    CompletedController* completed = game.WaitForScreen<CompletedController>(600);
    ASSERT_NE(completed, nullptr);
    // The claim amount fades in, so the test waits for full alpha before it reads the score and
    // goes on to the claim.
    ASSERT_TRUE(game.StepUntil([&] { return completed->m_ClaimScore->GetColor().a >= 1; }));
    const int reward = completed->m_Score;
    Engine::UiSystem& ui = Engine::UiSystem::Of(game.runtime);
    // Brings the layout up to date, since the ray below is cast at positions taken from it.
    ui.UpdateLayout();
    for (const Engine::Object* control : {player.Screen().m_BackButton.Get(), player.Screen().m_Hint.Get()}) {
        SCOPED_TRACE(control->Name());
        EXPECT_FALSE(control->ActiveInHierarchy()) << "hidden since the completion";
        const Engine::Graphic* hit = ui.Raycast(GameWorld::ScreenCentre(*control)).graphic.Get();
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetObject().GetScene(), completed->GetObject().GetScene()) << "the completed screen takes the press";
    }
    const Engine::Image* picture = game.Find(Content::COMPLETED_PICTURE_NAME)->GetComponent<Engine::Image>();
    EXPECT_EQ(picture->GetSprite(), SpriteRef(Content::FinishedPicturePath(1)).Load(game.runtime)) << "the picture just finished";
    ASSERT_TRUE(game.TapOn(Content::COMPLETED_CLAIM_NAME));

    ASSERT_TRUE(game.StepUntil([&] {
        return Manager::stackCount() == 1 && game.Library() && !Manager::IsActiveShield();
    }, 900)) << "the library again";
    EXPECT_EQ(game.Entry(1)->GetLook(), LibraryItem::Look::Completed);
    EXPECT_EQ(game.Entry(2)->GetLook(), LibraryItem::Look::Current);

    // Read through a separate connection, so this proves what reached the disk and not what User
    // holds in memory.
    const UserData stored = UserDataCodec::Read(RecordOnDisk(game.DataFolder() / "piecewise.store")).data;
    EXPECT_EQ(stored.current_normal_level, 2);
    EXPECT_EQ(stored.last_level_clicked, 1);
    EXPECT_EQ(stored.money, reward);
    ASSERT_TRUE(stored.current_level_hints.Contains(1));
    EXPECT_EQ(*stored.current_level_hints.Find(1), 1) << "Next set the first part for a replay";
    EXPECT_FALSE(stored.current_pieces_completed.Contains(1));
    EXPECT_EQ(stored.TotalItem(1), pieces);
}

TEST(WholeGame, TheBackKeyOnTheCompletedScreenLeavesTheRewardForLater)
{
    GameWorld game;
    // With debug keys on, C completes the picture, which saves playing it here.
    GameplaySettings::Of(game.runtime).debugKeys = true;
    game.StoreRecord(R"({"current_normal_level":2,"last_level_clicked":2,"money":50})");
    ASSERT_TRUE(game.StartGame());
    game.TapOn(*game.Entry(2)->Card());
    Player player(game);
    ASSERT_NE(game.WaitForScreen<GameController>(), nullptr);
    game.StepSeconds(5);
    game.world.PressKey(Engine::Key::C);
    ASSERT_TRUE(game.StepUntil([&] { return player.Screen().m_NextButton->ActiveSelf(); }));
    game.TapOn(*player.Screen().m_NextButton);
    ASSERT_NE(game.WaitForScreen<CompletedController>(600), nullptr);
    game.StepSeconds(1);

    game.PressBack();
    ASSERT_NE(game.WaitForScreen<GameController>(), nullptr) << "the game screen is in front again";
    EXPECT_EQ(User::data().money, 50) << "no claim";
    ASSERT_TRUE(game.StepUntil([&] { return player.Screen().m_NextButton->ActiveSelf(); })) << "Next is offered again";
    game.TapOn(*player.Screen().m_NextButton);
    CompletedController* completed = game.WaitForScreen<CompletedController>(600);
    ASSERT_NE(completed, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return completed->m_ClaimScore->GetColor().a >= 1; }));
    const int reward = completed->m_Score;
    ASSERT_TRUE(game.TapOn(Content::COMPLETED_CLAIM_NAME));
    ASSERT_TRUE(game.StepUntil([&] { return Manager::stackCount() == 1 && game.Library() && !Manager::IsActiveShield(); }, 900));
    // The first reward was left behind, so only the one claimed on the second visit is added to
    // the 50.
    EXPECT_EQ(User::data().money, 50 + reward);
    EXPECT_EQ(game.Entry(3)->GetLook(), LibraryItem::Look::Current);
}

} // namespace
