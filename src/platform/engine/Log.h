#pragma once
/// The debug log: plain and error-level lines to the console and, once a data
/// folder is known, to "piecewise.log" in it; detail lines to the file only.
/// Process-wide, like the device's log.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Engine::Log {

/// Plain lines, error lines, and details kept for the log file only.
enum class Level { Info, Error, Detail };

/// Writes a plain line.
void Info(std::string_view message);
/// Writes an error-level line.
void Error(std::string_view message);
/// Writes a line to the log file (and captures) but never to the console: the
/// particulars behind a plain message the player has already been given.
void Detail(std::string_view message);

/// Writes a plain line made with a format string.
template <class... Args>
void InfoFormat(fmt::format_string<Args...> format, Args&&... args)
{
    Info(fmt::format(format, std::forward<Args>(args)...));
}

/// Writes an error-level line made with a format string.
template <class... Args>
void ErrorFormat(fmt::format_string<Args...> format, Args&&... args)
{
    Error(fmt::format(format, std::forward<Args>(args)...));
}

/// Adds the log file "piecewise.log" in the given folder (made if missing).
/// Failing to open it is reported on the console and otherwise ignored.
void OpenFile(const std::filesystem::path& folder);

/// Turns console output off or on (tests and benchmarks keep it quiet).
void SetConsoleEnabled(bool enabled);

/// One captured line.
struct Line {
    Level level;
    std::string text;
};

/// Records every line written while it is alive, so tests can assert expected
/// errors instead of printing them. Captures nest; each sees every line.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    /// Lines written since this capture began, in order.
    const std::vector<Line>& Lines() const;
    /// Number of lines at the given level whose text contains the fragment.
    int Count(Level level, std::string_view fragment) const;

private:
    struct Sink;
    std::shared_ptr<Sink> m_Sink;
};

} // namespace Engine::Log
