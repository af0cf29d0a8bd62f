/*
 * Checks that progress survives the sudden death of the process. A child process plays a level in
 * a temporary data folder and reports each placement, and is killed after a chosen number of
 * reports. The parent then opens the same level on the same folder and compares the board and the
 * item list with the last report.
 */
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/KilledWriter.h"
#include "support/TestWorld.h"

using namespace Engine;
using GameTesting::GameWorld;

namespace {

constexpr int LEVEL = 3;

GameWorld::Options In(const Testing::TempFolder& folder)
{
    GameWorld::Options options;
    options.world.dataFolder = folder.Path();
    return options;
}

/// The playing child: opens the level and places its pieces one by one,
/// reporting each placement once it returned; then waits to be killed.
[[noreturn]] void PlayUntilKilled(const Testing::TempFolder& folder, const Testing::ReportCommitted& report)
{
    GameWorld game(In(folder));
    game.OpenLevel(LEVEL);
    // The report follows PlacePiece and carries the size of the board's own list, so the last
    // number reported is a lower bound for what must be found on disk.
    while (!game.Board().Completed()) {
        game.PlacePiece(game.OpenPiecesOfCurrentPart().front());
        report(static_cast<int>(game.Board().LstPiecesCompleted()->size()));
    }
    // pause() returns after a handled signal, hence the loop. Never leaving it also keeps the
    // destructor of `game` from running, so no orderly shutdown can write the progress.
    for (;;)
        ::pause();
}

TEST(KilledVisit, ResumesWithThePiecesPlacedBeforeTheKill)
{
    Log::SetConsoleEnabled(false);
    // All below the level's twelve pieces, because finishing a level removes its list of placed
    // pieces from the record.
    for (const int placementsBeforeKill : {1, 4, 7}) {
        SCOPED_TRACE("killed after " + std::to_string(placementsBeforeKill) + " placements");
        const Testing::TempFolder folder;
        const Testing::KilledWriterResult killed = Testing::RunAndKillWriter(
            placementsBeforeKill, [&folder](const Testing::ReportCommitted& report) { PlayUntilKilled(folder, report); });
        ASSERT_EQ(killed.failure, "");
        ASSERT_EQ(killed.reportsBeforeKill, placementsBeforeKill);

        GameWorld game(In(folder));
        game.OpenLevel(LEVEL);
        const auto& placed = *game.Board().LstPiecesCompleted();
        // A placement in flight at the kill may or may not have been stored.
        EXPECT_GE(static_cast<int>(placed.size()), killed.lastReported);
        EXPECT_LE(static_cast<int>(placed.size()), killed.lastReported + 1);
        for (const std::string& name : placed) {
            SCOPED_TRACE("piece " + name);
            const int piece = std::stoi(name);
            EXPECT_EQ(game.Entry(piece), nullptr) << "a placed piece has no entry";
            EXPECT_EQ(game.Place(piece)->GetComponent<SpriteRenderer>()->GetColor().a, 1) << "and shows in its place";
        }
        EXPECT_EQ(static_cast<int>(game.Game().m_LstItem.size()), 12 - static_cast<int>(placed.size()));
    }
}

} // namespace
