/*
 * Keeps a running account of the play and checks a stored record against it. Events update the
 * current level, the money, the last tapped level and one state per level, which a further visit
 * can overwrite. The totals start from the earlier record but the level states start empty, so
 * Compare checks pieces and hints only for levels played since. Compare itself changes nothing.
 */
#include "app/play/PlayLedger.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace App {

PlayLedger::PlayLedger(UserData before)
    // A record below level 1 is read by the library as level 1.
    : m_CurrentLevel(std::max(1, before.current_normal_level)), m_Money(before.money), m_LastTapped(before.last_level_clicked)
{
}

void PlayLedger::LevelTapped(int level)
{
    m_LastTapped = level;
}

void PlayLedger::LevelCompleted(int level, int total)
{
    // Only the current level moves the counter on; replaying level 3 while 7 is current leaves it
    // at 7.
    if (level == m_CurrentLevel)
        ++m_CurrentLevel;
    LevelState& state = m_Levels[level];
    state.completed = true;
    state.nextPressed = false;
    state.placed = total;
    state.total = total;
}

void PlayLedger::NextPressed(int level)
{
    m_Levels[level].nextPressed = true;
}

void PlayLedger::LevelLeft(int level, int placed, int total)
{
    LevelState& state = m_Levels[level];
    // A completed level left with Back keeps what its completion stored.
    if (state.completed && placed >= total)
        return;
    state.completed = false;
    state.nextPressed = false;
    state.placed = placed;
    state.total = total;
}

void PlayLedger::Claimed(int amount)
{
    // The money counter stops at the largest int rather than overflow.
    const std::int64_t sum = static_cast<std::int64_t>(m_Money) + amount;
    m_Money = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

void PlayLedger::LibraryShows(int current, const std::vector<int>& levels)
{
    // One skipped level that does have a card stops the move: with 5 here and 7 shown, a card for
    // 6 keeps 5, so Compare can report the gap.
    for (int level = m_CurrentLevel; level < current; ++level)
        if (std::find(levels.begin(), levels.end(), level) != levels.end())
            return;
    m_CurrentLevel = std::max(m_CurrentLevel, current);
}

std::vector<std::string> PlayLedger::Compare(const UserData& stored) const
{
    std::vector<std::string> differences;
    const auto differ = [&](const std::string& what, long long storedValue, long long played) {
        if (storedValue != played)
            differences.push_back(what + " is " + std::to_string(storedValue) + ", played " + std::to_string(played));
    };
    differ("the current level", stored.current_normal_level, m_CurrentLevel);
    differ("the money", stored.money, m_Money);
    differ("the level tapped last", stored.last_level_clicked, m_LastTapped);
    for (const auto& [level, state] : m_Levels) {
        const std::string name = "level " + std::to_string(level);
        const PieceList pieces = stored.GetCurrentPiecesCompleted(level);
        if (state.completed) {
            if (pieces)
                differences.push_back(name + " was completed, yet " + std::to_string(pieces->size()) + " placed pieces are stored for it");
            const int* hint = stored.current_level_hints.Find(level);
            if (state.nextPressed && (!hint || *hint != 1))
                differences.push_back(name + " was closed with Next, yet its hint value is " + (hint ? std::to_string(*hint) : "missing"));
        } else if (state.placed > 0) {
            // An unfinished level is compared by its number of pieces, a missing list counting as
            // 0; one left with an empty board is not checked at all.
            differ(name + "'s stored placed pieces", pieces ? static_cast<long long>(pieces->size()) : 0, state.placed);
        }
        if (state.placed > 0 || state.completed)
            differ(name + "'s piece total", stored.TotalItem(level), state.total);
    }
    return differences;
}

} // namespace App
