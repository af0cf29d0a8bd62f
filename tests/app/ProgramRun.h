#pragma once
/// Runs the built game as a separate program, the way a player or a script
/// starts it, and reads what it printed.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace Testing {

/// What a run of the game printed and how it ended.
struct GameRun {
    int status = -1;
    std::string output;
};

/// Runs a shell command line, its error stream merged into its output.
inline GameRun RunCommand(const std::string& command)
{
    GameRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    while (size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// The built game's path.
inline std::string GameProgram()
{
    return std::string(PIECEWISE_RUNTIME_DIR) + "/piecewise";
}

/// Runs the built game with the environment and arguments given (shell words).
inline GameRun RunGame(const std::string& environment, const std::string& arguments)
{
    return RunCommand(environment + " " + GameProgram() + " " + arguments);
}

/// The bot's summary line of a run's output, its wall-clock seconds left out.
inline std::string SummaryOf(const std::string& output)
{
    // The summary starts a line of its own; the log's lines start with their time.
    const size_t start = output.rfind("\nautoplay: ");
    if (start == std::string::npos)
        return output.rfind("autoplay: ", 0) == 0 ? output.substr(0, output.find('\n')) : std::string();
    std::string line = output.substr(start + 1, output.find('\n', start + 1) - start - 1);
    // "… s of play in 12.3 s, seed …": the wall-clock part differs from run to run.
    const size_t in = line.find(" s of play in ");
    const size_t end = in == std::string::npos ? std::string::npos : line.find(" s,", in + 14);
    if (end != std::string::npos)
        line.erase(in + 10, end + 2 - (in + 10));
    return line;
}

/// How often `fragment` appears in `text`.
inline int Occurrences(const std::string& text, const std::string& fragment)
{
    int count = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + fragment.size()))
        ++count;
    return count;
}

} // namespace Testing
