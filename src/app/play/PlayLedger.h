#pragma once
/// What the player bot played, kept as a player would remember it: the
/// levels completed and left unfinished, the pieces on each board, the
/// rewards claimed, the level tapped last. From it follows the player record
/// the game must have stored, which the bot compares with the one on disk.

#include <map>
#include <string>
#include <vector>

#include "data/UserData.h"

namespace App {

class PlayLedger {
public:
    /// Starts from the record the game had stored before the play (a fresh one on a first run).
    explicit PlayLedger(UserData before);

    /// A level was opened by a tap in the library.
    void LevelTapped(int level);
    /// The picture of `level`, of `total` pieces, is complete.
    void LevelCompleted(int level, int total);
    /// Next was pressed on the completed picture.
    void NextPressed(int level);
    /// The game screen was left with `placed` of the level's `total` pieces on the board.
    void LevelLeft(int level, int placed, int total);
    /// A reward was claimed.
    void Claimed(int amount);
    /// The library shows `current` as its current level and has cards for
    /// `levels`: levels before `current` that it leaves out (their files
    /// cannot be played) are passed, as the library passes them.
    void LibraryShows(int current, const std::vector<int>& levels);

    /// The level the library shows as current after what was played (it may
    /// be past the last level once every level is completed).
    int CurrentLevel() const { return m_CurrentLevel; }
    /// The money the record must hold.
    int Money() const { return m_Money; }

    /// One sentence for each way `stored` differs from what was played;
    /// empty when it agrees.
    std::vector<std::string> Compare(const UserData& stored) const;

private:
    /// How a level the bot played was left at the end of its last visit.
    struct LevelState {
        bool completed = false;
        bool nextPressed = false;
        int placed = 0;
        int total = 0;
    };

    int m_CurrentLevel;
    int m_Money;
    int m_LastTapped;
    std::map<int, LevelState> m_Levels;
};

} // namespace App
