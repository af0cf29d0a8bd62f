#pragma once
/// Attempt counters of the current level and two navigation shortcuts.

#include <map>

#include "data/AttempNumEnum.h"

/// Counts and reads attempts of each kind for GlobalVar::currentLevel().
class Static {
public:
    /// Counts one attempt of the given kind. A kind outside 0..3 does nothing.
    static void AddAttemp(AttempNumEnum attempNumEnum);
    /// The count of the given kind; a first reading makes the entry 1 and gives 1.
    /// A kind outside 0..3 logs the error "cant get attemp number" and gives 0.
    static int GetAttemp(AttempNumEnum attempNumEnum);
    /// Opens the game screen with no data (it then loads no level).
    static void GoGame();
    /// Does nothing.
    static void GoHome() {}

private:
    /// The counter map of the kind, or nullptr for a kind outside 0..3.
    static std::map<int, int>* MapOf(AttempNumEnum attempNumEnum);
    /// Adds 1 to the entry of the current level, adding it as 1 when missing.
    static void CheckDictionary(std::map<int, int>& map);
    /// The entry of the current level, added as 1 when missing.
    static int GetFromDictionary(std::map<int, int>& map);
};
