/// piecewise-screenshots OUT: headless screenshots of every screen of the
/// game, each from a staged run: the start-up screen, the library on a first
/// run and after a few levels, the quit question, the game screen in play,
/// and the level-completed screen counting its reward up and offering it.

#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "Stage.h"
#include "framework/view/Manager.h"
#include "gameplay/CompletedController.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplaySettings.h"
#include "gameplay/ItemController.h"
#include "gameplay/LevelController.h"
#include "gameplay/PieceNumber.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "screens/LibraryItem.h"
#include "platform/engine/Log.h"
#include "platform/ui/Label.h"
#include "screens/PopupController.h"

namespace {

using Screenshots::Stage;
using Orvel::View::Manager;

/// A player five levels in: level 3 (the special one) done, level 6 started.
constexpr const char* PLAYER_RECORD =
    R"({"current_normal_level":6,"current_special_level":3,"last_level_clicked":5,"money":135,)"
    R"("current_level_hints":{"1":1,"2":1,"3":1,"4":1,"5":1,"6":2},)"
    R"("current_pieces_completed":{"6":["0","1","2","3","4","5","6"]},)"
    R"("total_item":{"1":8,"2":10,"3":12,"4":14,"5":16,"6":30}})";

// The controller on top of the view stack if it is a Screen, otherwise null; the waits below use
// it to tell which screen has arrived.
template <class Screen>
Screen* Front()
{
    return dynamic_cast<Screen*>(Manager::TopController());
}

LibraryItem* EntryOf(Stage& stage, int level)
{
    // Searches the live entries for the level number; null when the level has none.
    for (LibraryItem* item : stage.Runtime().FindObjectsOfType<LibraryItem>())
        if (item->m_ID == level)
            return item;
    return nullptr;
}

/// Drags up to `count` pieces of the part in play from the entries in view
/// onto their places, as a player would.
void PlaceSome(Stage& stage, GameController& game, int count)
{
    LevelController* board = game.Level();
    const Engine::RectTransform& list = Engine::RectTransform::Of(game.m_ScrollRect->GetObject());
    // Each pass makes one drag or returns, so the loop ends even when fewer than `count` pieces
    // can be reached. Without a board it does nothing.
    for (int placed = 0; placed < count && board;) {
        bool moved = false;
        for (const auto& entry : game.m_LstItem) {
            if (!entry)
                continue;
            // Corners are read anew on every pass, since the frames stepped by a drag can move the
            // list and its entries.
            const auto view = list.GetWorldCorners();
            const auto cell = entry->GetObject().FindChild("Cell")->GetComponent<Engine::RectTransform>()->GetWorldCorners();
            // Only a cell wholly inside the list's width can be grabbed: with a view from 0 to
            // 1000, a cell from 950 to 1050 is passed over.
            if (cell[0].x < view[0].x || cell[2].x > view[2].x)
                continue;
            for (const auto& place : board->Pieces()) {
                // An entry and its place on the board are matched by the number parsed from the
                // place's name.
                if (!place || ParsePieceNumber(place->Name()) != entry->id())
                    continue;
                // The place lies in world space, while Drag takes screen points, so the main
                // camera converts it once m_OffSet is taken off.
                const Engine::Vec2 to = Engine::Camera::Main()->WorldToScreenPoint(place->GetTransform().Position() - board->m_OffSet).XY();
                stage.Drag(Stage::ScreenCentre(*entry->GetObject().FindChild("Cell")), to);
                // 18 more frames for the game to react to the release before the next entry is
                // looked for.
                stage.StepSeconds(0.3);
                moved = true;
                ++placed;
                break;
            }
            // Leaves both loops after a drag, because the game has run in between and may have
            // changed the lists they walk.
            if (moved)
                break;
        }
        if (!moved)
            return;
    }
}

bool Shoot(const std::filesystem::path& out, const std::filesystem::path& scratch)
{
    bool ok = true;
    // Save stands before `&& ok` so that it runs even after an earlier failure, while that failure
    // still sticks in the result.
    auto save = [&ok, &out](Stage& stage, const char* name) { ok = stage.Save(out / name) && ok; };
    {
        // Each block owns one stage, so its runtime is gone before the next is built. The same
        // seed, 7, serves all three.
        Stage stage(scratch, "", 7);
        if (!stage.Ready())
            return false;
        stage.Start();
        // The last pieces are landing and the fade to the library has barely begun.
        stage.Step(8);
        save(stage, "start-up.png");
    }
    {
        // An empty record in a new folder: this run starts as a first run too, untouched by the
        // one before.
        Stage stage(scratch, "", 7);
        stage.Start();
        ok = stage.WaitForLibrary() && ok;
        stage.StepSeconds(2);
        save(stage, "library-first-run.png");
        stage.PressBack();
        // Waits for the popup to be on top and for the shield to be gone, so that no transition
        // shows in the picture.
        ok = stage.StepUntil([] { return Front<PopupController>() && !Manager::IsActiveShield(); }) && ok;
        save(stage, "quit.png");
    }
    {
        Stage stage(scratch, PLAYER_RECORD, 7);
        // Has to be on for the C key pressed further down to finish the picture.
        GameplaySettings::Of(stage.Runtime()).debugKeys = true;
        stage.Start();
        ok = stage.WaitForLibrary() && ok;
        stage.StepSeconds(2);
        save(stage, "library.png");

        // Level 6 is the one PLAYER_RECORD has started, with seven pieces already completed.
        LibraryItem* current = EntryOf(stage, 6);
        ok = current && current->Card() && ok;
        // `ok` also carries the earlier results, so a failed wait or save above ends the run here
        // as well.
        if (!ok)
            return false;
        stage.TapOn(*current->Card());
        ok = stage.StepUntil([] { return Front<GameController>() && !Manager::IsActiveShield(); }) && ok;
        GameController* game = Front<GameController>();
        // Pieces are dragged only once the count is above zero and the list is not being dragged.
        ok = game && stage.StepUntil([game] { return game->m_CountForText > 0 && !game->m_ScrollRect->IsDragging(); }) && ok;
        stage.StepSeconds(2);
        PlaceSome(stage, *game, 5);
        stage.StepSeconds(1);
        save(stage, "game.png");

        // The debug key finishes the picture; Next leads to the completed screen.
        stage.PressKey(Engine::Key::C);
        // The wait runs for at most the default 900 frames, 15 s of game time.
        ok = stage.StepUntil([game] { return game->m_NextButton->ActiveSelf(); }) && ok;
        stage.StepSeconds(0.5);
        save(stage, "game-finished.png");
        stage.TapOn(*game->m_NextButton);
        ok = stage.StepUntil([] { return Front<CompletedController>() && !Manager::IsActiveShield(); }) && ok;
        // Only 18 frames, to catch the reward while it is still counting up.
        stage.StepSeconds(0.3);
        save(stage, "completed-count-up.png");
        // The screen is looked up again on every frame, and the wait ends when the claim score has
        // faded in to full alpha.
        ok = stage.StepUntil([] {
            auto* screen = Front<CompletedController>();
            return screen && screen->m_ClaimScore->GetColor().a >= 1;
        }) && ok;
        save(stage, "completed.png");
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Headless screenshots of every screen of Piecewise."};
    std::string out = "docs/screens";
    app.add_option("out", out, "Folder the PNG files go to (made if missing; default docs/screens)");
    // Returns from main by itself on a bad argument or a request for help.
    CLI11_PARSE(app, argc, argv);

    std::error_code error;
    // A failure here is not reported at once; it shows when the saves into the folder fail.
    std::filesystem::create_directories(out, error);
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "piecewise-screenshots";
    Engine::Log::SetConsoleEnabled(false);
    const bool ok = Shoot(out, scratch);
    // All stages are destroyed by the time Shoot returns, so the folder they shared is no longer
    // in use.
    std::filesystem::remove_all(scratch, error);
    if (!ok) {
        std::fprintf(stderr, "piecewise-screenshots: some screenshots could not be made; see the log above\n");
        return 1;
    }
    std::printf("piecewise-screenshots: wrote the screenshots into %s\n", out.c_str());
    return 0;
}
