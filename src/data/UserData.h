#pragma once
/// The player record: the current and special level, the level tapped last, the
/// money, and the progress of unfinished levels. Kept by User; stored as JSON.

#include <memory>
#include <string>
#include <vector>

#include "data/LevelMap.h"

/// Names of the pieces placed in a level, in placing order. Shared between the
/// record and the board that appends to it.
using PieceList = std::shared_ptr<std::vector<std::string>>;

/// Everything the game remembers about the player between runs. The fields are
/// public and are changed directly by the screens; none of the operations
/// stores anything: call User::Save() after a change.
class UserData {
public:
    /// Number of the current level: smaller ones are completed, larger ones locked.
    int current_normal_level = 1;
    /// Number of the special level, which needs a rewarded advert while current.
    int current_special_level = 1;
    /// Number of the level last tapped in the library.
    int last_level_clicked = 1;
    /// The player's money.
    int money = 0;
    /// Saved hint value per level number.
    LevelMap<int> current_level_hints;
    /// Placed pieces per unfinished level; never holds a null list.
    LevelMap<PieceList> current_pieces_completed;
    /// Number of pieces per level, written once and never changed.
    LevelMap<int> total_item;

    /// Sets the hint value of `levelID`, adding or replacing the entry.
    void SetCurrentLevelHint(int levelID, int hintCount);
    /// The hint value of `level` minus 1, or 0 when there is none.
    int GetCurrentLevelHint(int level) const;

    /// Makes `lstString` the placed-piece list of `levelID`, adding or replacing
    /// the entry. The record keeps that very list, so later appends to it are
    /// stored by the next save. A null list is kept as a new empty list.
    void SaveCurrentPiecesCompleted(int levelID, PieceList lstString);
    /// The placed-piece list of `levelID` itself (not a copy), or nullptr.
    PieceList GetCurrentPiecesCompleted(int levelID) const;

    /// Sets the piece total of `levelID` unless it already has one.
    void SaveTotal(int levelID, int total);
    /// The piece total of `levelID`, or 0 when there is none.
    int TotalItem(int levelID) const;

    /// Forgets the hint value and the placed pieces of `levelID`; its piece
    /// total stays. Missing entries are ignored.
    void ReSetProgressLevel(int levelID);

    /// Always false; reads and changes nothing.
    bool Init() const { return false; }
    /// Always 1; reads and changes nothing.
    int CurrentNormalLevelId() const { return 1; }
    /// Always 1; reads and changes nothing.
    int CurrentSpecialLevelId() const { return 1; }
};
