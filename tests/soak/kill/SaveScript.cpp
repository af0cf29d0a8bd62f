/*
 * Advance runs a player's run as a small state machine: each call makes one change in the caller's
 * record or volume and returns which of the two to commit. A level goes through Tap, one Place per
 * piece, Complete, Next and Claim, with a Volume step after every third level before the next Tap.
 * The position lives in the members alone, and no clock or random source is read, so equal starts
 * and equal numbers of calls give equal states.
 */
#include "SaveScript.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>


namespace Soak {

namespace {

/// Pieces are grouped in parts of this many, the last part taking the rest.
constexpr int PIECES_PER_PART = 4;
/// Every this many levels the player changes the sound volume.
constexpr long LEVELS_PER_VOLUME_CHANGE = 3;

} // namespace

std::string StoredForm::Describe() const
{
    return fmt::format("USER_DATA={} {}={}", record ? *record : "(absent)", SFX_VOLUME_KEY, sfxVolume ? fmt::format("{}", *sfxVolume) : "(absent)");
}

int SaveScript::PiecesOf(int level)
{
    // Two more pieces per level, capped: level 1 gives 8, level 26 gives 58, level 27 gives 60,
    // and level 28 would give 62 but stays at 60.
    return std::min(8 + 2 * (level - 1), 60);
}

int SaveScript::RewardOf(long levelsPlayed)
{
    // The product is taken before the remainder, so rewards jump about but stay repeatable: 0
    // levels played gives 10, 1 gives 47, 3 gives 10 + 111 % 100 = 21.
    return 10 + static_cast<int>(levelsPlayed * 37 % 100);
}

StepKind SaveScript::Advance(UserData& record, std::optional<float>& sfxVolume)
{
    ++m_StepsDone;
    const int level = static_cast<int>(m_LevelsPlayed % LEVELS) + 1;
    switch (m_Phase) {
    case Phase::Tap:
        record.last_level_clicked = level;
        record.current_special_level = 3;
        if (!record.GetCurrentPiecesCompleted(level))
            record.SaveCurrentPiecesCompleted(level, std::make_shared<std::vector<std::string>>());
        m_PiecesPlaced = 0;
        m_Phase = Phase::Place;
        return StepKind::Record;
    case Phase::Place: {
        // The board appends to the list the record holds, then stores it.
        const int pieces = PiecesOf(level);
        // Relies on Tap having stored a list for this level. On level 1 with 8 pieces the names
        // run "1", "0", "7", "6" and so on.
        record.GetCurrentPiecesCompleted(level)->push_back(std::to_string((m_PiecesPlaced * 7 + level) % pieces));
        ++m_PiecesPlaced;
        record.SetCurrentLevelHint(level, m_PiecesPlaced / PIECES_PER_PART + 1);
        record.SaveTotal(level, pieces);
        if (m_PiecesPlaced == pieces)
            m_Phase = Phase::Complete;
        return StepKind::Record;
    }
    case Phase::Complete:
        // Only finishing the level the player has reached moves it on; replaying another level
        // leaves it alone.
        if (record.current_normal_level == level)
            ++record.current_normal_level;
        record.ReSetProgressLevel(level);
        m_Phase = Phase::Next;
        return StepKind::Record;
    case Phase::Next:
        record.SetCurrentLevelHint(level, 1);
        m_Phase = Phase::Claim;
        return StepKind::Record;
    case Phase::Claim:
        record.money += RewardOf(m_LevelsPlayed);
        ++m_LevelsPlayed;
        // Tested after the increment, so the third claim (3 % 3 == 0) is the first to lead to
        // Volume.
        m_Phase = m_LevelsPlayed % LEVELS_PER_VOLUME_CHANGE == 0 ? Phase::Volume : Phase::Tap;
        return StepKind::Record;
    case Phase::Volume:
        // Steps through 0.1, 0.2 up to 1.0, then 0.0: 3 levels give 1 % 11 = 1, 30 give 10, 33
        // give 11 % 11 = 0.
        sfxVolume = static_cast<float>(m_LevelsPlayed / LEVELS_PER_VOLUME_CHANGE % 11) / 10.0f;
        m_Phase = Phase::Tap;
        return StepKind::Volume;
    }
    return StepKind::Record;
}

} // namespace Soak
