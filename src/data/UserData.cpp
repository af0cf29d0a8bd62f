/*
 * Keeps the progress of unfinished levels in maps keyed by level number; changes stay in memory
 * until the record is saved.
 */
#include "data/UserData.h"

#include <climits>

void UserData::SetCurrentLevelHint(int levelID, int hintCount)
{
    current_level_hints.Set(levelID, hintCount);
}

// A stored 3 reads back as 2 and a stored 0 as -1, while a missing entry gives 0.
int UserData::GetCurrentLevelHint(int level) const
{
    const int* hint = current_level_hints.Find(level);
    if (!hint)
        return 0;
    // A stored INT_MIN (only a foreign text holds one) must not overflow.
    return *hint == INT_MIN ? INT_MIN : *hint - 1;
}

void UserData::SaveCurrentPiecesCompleted(int levelID, PieceList lstString)
{
    // With no null stored here, nullptr from GetCurrentPiecesCompleted means the level has no
    // entry.
    if (!lstString)
        lstString = std::make_shared<std::vector<std::string>>();
    current_pieces_completed.Set(levelID, std::move(lstString));
}

PieceList UserData::GetCurrentPiecesCompleted(int levelID) const
{
    const PieceList* list = current_pieces_completed.Find(levelID);
    return list ? *list : nullptr;
}

void UserData::SaveTotal(int levelID, int total)
{
    // The first total wins: after 40, a later 50 is ignored.
    if (!total_item.Contains(levelID))
        total_item.Set(levelID, total);
}

int UserData::TotalItem(int levelID) const
{
    const int* total = total_item.Find(levelID);
    return total ? *total : 0;
}

void UserData::ReSetProgressLevel(int levelID)
{
    current_level_hints.Remove(levelID);
    current_pieces_completed.Remove(levelID);
}
