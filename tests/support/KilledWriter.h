#pragma once
/// Kills a writing process in the middle of its work, as a crash or a power
/// cut would: a forked child commits again and again, reporting each counter
/// through a pipe after its commit returned, and is killed with SIGKILL after
/// a number of reports (and, for a random moment, a further delay).
/// Durability tests and the kill soak then reopen what it wrote.

#include <chrono>
#include <functional>
#include <string>

namespace Testing {

/// What the parent saw of the killed child.
struct KilledWriterResult {
    /// Reports read before the kill was sent, the delay not counted (the count
    /// asked for, unless the child stopped early).
    int reportsBeforeKill = 0;
    /// The last counter the child reported, including reports that arrived after the kill.
    int lastReported = -1;
    /// Empty when the child was killed by the signal; otherwise how it ended.
    std::string failure;
};

/// Reports one committed counter to the parent; the child exits if the parent is gone.
using ReportCommitted = std::function<void(int counter)>;

/// When the child is killed.
struct KillMoment {
    /// Reports to wait for; 0 kills while the child is still starting.
    int reportsBeforeKill = 1;
    /// Real time to wait after those reports, while the child goes on writing.
    std::chrono::microseconds delayAfterReports{0};
};

/// Forks a child that runs `writeForever(report)` (which must not return) and
/// kills it at `moment`. Reports that arrive after the kill was sent still
/// count in `lastReported`.
KilledWriterResult RunAndKillWriter(const KillMoment& moment, const std::function<void(const ReportCommitted&)>& writeForever);

/// Kills the child after `reportsBeforeKill` reports, at once.
KilledWriterResult RunAndKillWriter(int reportsBeforeKill, const std::function<void(const ReportCommitted&)>& writeForever);

} // namespace Testing
