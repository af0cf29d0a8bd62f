/*
 * Forks a child that commits and sends each counter as a raw int through a pipe, while the parent
 * counts reports, waits out the delay and sends SIGKILL. The parent then drains the pipe to learn
 * the last report, and reaps the child to see how it ended. Both ends depend on closing what they
 * do not use: the parent would never see end of file while it still held the write end.
 */
#include "support/KilledWriter.h"

#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace Testing {

namespace {

/// Reads one int from the pipe; false at end of file.
bool ReadCounter(int descriptor, int& counter)
{
    // A read may return fewer bytes than asked, so it goes on until the int is whole. On false the
    // counter may be partly overwritten and must not be used.
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&counter);
    while (got < sizeof counter) {
        const ssize_t n = ::read(descriptor, bytes + got, sizeof counter - got);
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

KilledWriterResult RunAndKillWriter(int reportsBeforeKill, const std::function<void(const ReportCommitted&)>& writeForever)
{
    return RunAndKillWriter(KillMoment{reportsBeforeKill, {}}, writeForever);
}

KilledWriterResult RunAndKillWriter(const KillMoment& moment, const std::function<void(const ReportCommitted&)>& writeForever)
{
    KilledWriterResult result;
    int reports[2];
    if (::pipe(reports) != 0) {
        result.failure = "cannot make a pipe";
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        result.failure = "cannot fork";
        return result;
    }
    // The child leaves through _exit, so it runs no exit handlers and flushes no buffers copied
    // from the parent. Status 3 means a report could not be written, 4 that writeForever returned.
    if (child == 0) {
        ::close(reports[0]);
        const int out = reports[1];
        writeForever([out](int counter) {
            if (::write(out, &counter, sizeof counter) != sizeof counter)
                ::_exit(3);
        });
        ::_exit(4);
    }
    ::close(reports[1]);

    int counter = 0;
    // The count is tested first, so 0 reports means no blocking read at all. End of file ends the
    // wait early if the child stops.
    while (result.reportsBeforeKill < moment.reportsBeforeKill && ReadCounter(reports[0], counter)) {
        result.lastReported = counter;
        ++result.reportsBeforeKill;
    }
    // The child goes on meanwhile; the pipe holds thousands of reports.
    if (moment.delayAfterReports.count() > 0)
        std::this_thread::sleep_for(moment.delayAfterReports);
    ::kill(child, SIGKILL);
    // Commits reported after the one we stopped at still count.
    while (ReadCounter(reports[0], counter))
        result.lastReported = counter;
    ::close(reports[0]);
    // Reaping comes after the kill because an unreaped child keeps its process id, so the signal
    // cannot reach another process.
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        result.failure = "the child was lost";
    else if (!WIFSIGNALED(status))
        result.failure = "the child ended by itself with status " + std::to_string(WEXITSTATUS(status));
    return result;
}

} // namespace Testing
