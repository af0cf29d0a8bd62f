#pragma once
/// Variables of the current run: a level number, a money value and the attempt
/// counters per level. Nothing here is stored; each runtime starts afresh.

#include <map>

/// Run-wide variables, kept in a service of the current runtime and made with
/// their initial values on first touch.
class GlobalVar {
public:
    /// Level number the attempt counters count under; starts at 1.
    static int& currentLevel();
    /// Money value of the run; starts at 0.
    static int& currentMoney();
    /// Start attempts per level number.
    static std::map<int, int>& dic_attempNumStart();
    /// Completion attempts per level number.
    static std::map<int, int>& dic_attempNumComplete();
    /// Failed attempts per level number.
    static std::map<int, int>& dic_attempNumFail();
    /// Restart attempts per level number.
    static std::map<int, int>& dic_attempNumReStart();
};
