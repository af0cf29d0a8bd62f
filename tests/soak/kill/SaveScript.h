#pragma once
/// The saves a player's run makes, as one endless script: tap a level in the
/// library, place its pieces one by one, complete it, press Next, claim the
/// reward, and now and then change the sound volume. Every step is one change
/// followed by one commit, and the state after step n depends on n alone, so
/// a process killed anywhere can be checked against the steps around it.

#include <optional>
#include <string>

#include "data/UserData.h"

namespace Soak {

/// Key of the sound volume the script changes, as the audio manager stores it.
inline constexpr const char* SFX_VOLUME_KEY = "SFX_VOLUME";

/// Everything the script writes, as the store holds it: the player record's
/// text and the sound volume.
struct StoredForm {
    /// "USER_DATA"; none before the first save.
    std::optional<std::string> record;
    /// "SFX_VOLUME"; none before the script first sets it.
    std::optional<float> sfxVolume;

    /// Both values in one line, for messages.
    std::string Describe() const;
    bool operator==(const StoredForm&) const = default;
};

/// What one step changed, and so how it is committed.
enum class StepKind {
    /// The record: committed with User::Save().
    Record,
    /// The sound volume: the store's "SFX_VOLUME", committed with a flush.
    Volume,
};

/// The script's position; copyable, so a forked writer goes on from where
/// its parent's copy stands.
class SaveScript {
public:
    /// Levels played in turn; level numbers run 1..LEVELS and then again.
    static constexpr int LEVELS = 30;

    /// Steps done so far; 0 for a fresh record that was saved once.
    long StepsDone() const { return m_StepsDone; }

    /// Makes the next step's change in `record` (User's own, in a writer) or
    /// in `sfxVolume`, and says how to commit it.
    StepKind Advance(UserData& record, std::optional<float>& sfxVolume);

private:
    /// Pieces of a level: from 8 on level 1 to 60 on level 27 and after.
    static int PiecesOf(int level);
    /// The reward claimed after a level, from 10 to 109.
    static int RewardOf(long levelsPlayed);

    enum class Phase { Tap, Place, Complete, Next, Claim, Volume };

    long m_StepsDone = 0;
    long m_LevelsPlayed = 0;
    Phase m_Phase = Phase::Tap;
    int m_PiecesPlaced = 0;
};

} // namespace Soak
