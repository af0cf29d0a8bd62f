/*
 * Plays level 1 with the pointer from a rejected drop through the hint to the completed screen,
 * then decodes what was saved. The steps build on one another: a later part's piece is refused
 * until the current part is done, and the store is read only after the completed screen has been
 * reported.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "data/User.h"
#include "data/UserDataCodec.h"
#include "gameplay/Hint.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

using namespace Engine;
using GameTesting::GameWorld;

namespace {

TEST(WholeLevel, IsPlayedWithThePointerFromTheOpeningToTheCompletedScreen)
{
    GameWorld game;
    game.OpenLevel(1);
    const int total = static_cast<int>(game.Board().m_LstSprites.size());
    // The text reads pieces left over total, so it runs from total/total down to 0/total while the
    // board's ItemCount climbs from 0 to total.
    ASSERT_EQ(game.Game().m_TextItemCount->GetText(), std::to_string(total) + "/" + std::to_string(total));

    // A wrong drop: a piece of the next part, dragged onto its own place, goes back.
    const int later = game.EntriesOfLaterParts().front();
    game.PlacePiece(later);
    EXPECT_EQ(game.Board().ItemCount(), 0);
    game.StepSeconds(0.5);
    ASSERT_NE(game.Entry(later), nullptr);
    EXPECT_TRUE(game.Entry(later)->GetObject().ActiveSelf());

    game.CompleteCurrentPart();
    ASSERT_EQ(game.Board().HintCount(), 2);
    Object& hintButton = *game.Game().m_Hint;
    ASSERT_TRUE(hintButton.ActiveSelf());
    game.TapButton(hintButton);
    game.StepSeconds(1);
    EXPECT_TRUE(game.Game().m_HandTutorial->GetObject().ActiveSelf());
    EXPECT_EQ(hintButton.GetComponent<Hint>()->m_Text->GetText(), "Ad");

    // The second part is also the last one here, so the level must be complete straight after it.
    game.CompleteCurrentPart();
    ASSERT_TRUE(game.Game().Completed());
    EXPECT_EQ(game.Board().ItemCount(), total);
    EXPECT_EQ(game.Game().m_TextItemCount->GetText(), "0/" + std::to_string(total));
    ASSERT_TRUE(game.StepUntil([&game] { return game.Game().m_NextButton->ActiveSelf(); }, 4));
    game.TapButton(*game.Game().m_NextButton);
    ASSERT_TRUE(game.StepUntil([&game] {
        return std::find(game.Screens().begin(), game.Screens().end(), "Completed.OnShown") != game.Screens().end();
    }));

    // Decoded from the store and not taken from User::data(), so a change that was never saved
    // would fail.
    const UserData stored = UserDataCodec::Read(game.Runtime().Store().GetString(User::USER_DATA_KEY)).data;
    EXPECT_EQ(stored.current_normal_level, 2);
    // Reads 0 while the level's entry in current_level_hints holds 1, so the entry is not the
    // number of hints left.
    EXPECT_EQ(stored.GetCurrentLevelHint(1), 0);
    ASSERT_TRUE(stored.current_level_hints.Contains(1));
    EXPECT_EQ(*stored.current_level_hints.Find(1), 1);
    EXPECT_FALSE(stored.current_pieces_completed.Contains(1));
    EXPECT_EQ(stored.TotalItem(1), total);
    EXPECT_EQ(stored.money, 0);
}

} // namespace
