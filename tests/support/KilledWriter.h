#pragma once
/// Kills a writing process in the middle of its work, as a crash or a power
/// cut would: a forked child commits again and again, reporting each counter
/// through a pipe after its commit returned, and is killed with SIGKILL after
/// a number of reports. Durability tests then reopen what it wrote.

#include <functional>
#include <string>

namespace Testing {

/// What the parent saw of the killed child.
struct KilledWriterResult {
    /// Reports read before the kill was sent (the count asked for, unless the child stopped early).
    int reportsBeforeKill = 0;
    /// The last counter the child reported, including reports that arrived after the kill.
    int lastReported = -1;
    /// Empty when the child was killed by the signal; otherwise how it ended.
    std::string failure;
};

/// Reports one committed counter to the parent; the child exits if the parent is gone.
using ReportCommitted = std::function<void(int counter)>;

/// Forks a child that runs `writeForever(report)` (which must not return) and
/// kills it after `reportsBeforeKill` reports.
KilledWriterResult RunAndKillWriter(int reportsBeforeKill, const std::function<void(const ReportCommitted&)>& writeForever);

} // namespace Testing
