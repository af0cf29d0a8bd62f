#pragma once
/// Writes the moment of every presented frame to a text file, one line per
/// frame in seconds of the system's steady clock (CLOCK_MONOTONIC on Linux,
/// the clock of Python's time.monotonic()), so that a measuring script can
/// work out frame spacing over a stretch of time it chose.

#include <chrono>
#include <filesystem>
#include <fstream>

namespace Engine {

class PresentTimesLog {
public:
    /// Opens (and empties) the file; a file that cannot be opened is said in the log and nothing is written.
    explicit PresentTimesLog(const std::filesystem::path& file);
    PresentTimesLog(const PresentTimesLog&) = delete;
    PresentTimesLog& operator=(const PresentTimesLog&) = delete;

    /// Appends one presented frame at the given moment.
    void Add(std::chrono::steady_clock::time_point presented);
    /// The file is open and takes lines.
    bool IsOpen() const { return m_Out.is_open(); }

private:
    std::ofstream m_Out;
};

} // namespace Engine
