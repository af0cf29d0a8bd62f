// piecewise-kill-soak: kills a process that saves the player record, again
// and again, and checks the store after each kill. Prints one summary line;
// exits 0 only when nothing was lost, damaged or kept aside.
//
//   piecewise-kill-soak --kills N --data-dir DIR [--seed S]

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "KillSoak.h"
#include "platform/engine/Log.h"

namespace {

// Accepts the text only when all of it is a number: "12x" stops before the end and is refused, as
// are an empty text and a value too large for the type. A minus sign passes for a signed type, so
// callers check the range themselves.
template <class Number>
bool ParseNumber(const char* text, Number& value)
{
    const std::string_view digits(text);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size();
}

int Usage(const char* program)
{
    std::fprintf(stderr, "usage: %s --kills N --data-dir DIR [--seed S]\n", program);
    // Differs from the 1 of a failed soak, so a script can tell a wrong command line from a bad
    // result.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Soak::KillSoakOptions options;
    // The clock gives each run its own kill moments; the summary prints the seed so that a run's
    // seed can be given again with --seed.
    options.seed = static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Options are read as name and value pairs; a last name without a value is not visited here
    // but caught by the parity test below.
    for (int arg = 1; arg + 1 < argc; arg += 2) {
        const std::string_view name = argv[arg];
        const char* value = argv[arg + 1];
        // The --data-dir branch uses the comma operator: it stores the folder, then yields whether
        // the value was non-empty. An unknown name counts as bad.
        const bool good = name == "--kills"      ? ParseNumber(value, options.kills) && options.kills > 0
                          : name == "--seed"     ? ParseNumber(value, options.seed)
                          : name == "--data-dir" ? (options.dataFolder = value, *value != '\0')
                                                 : false;
        if (!good)
            return Usage(argv[0]);
    }
    // argc counts the program name, so complete pairs make it odd: two options give 5.
    if (argc % 2 == 0 || options.dataFolder.empty())
        return Usage(argv[0]);

    Engine::Log::SetConsoleEnabled(false);
    options.onFailure = [](const std::string& line) { std::fprintf(stderr, "kill soak: %s\n", line.c_str()); };
    const auto start = std::chrono::steady_clock::now();
    const Soak::KillSoakSummary summary = Soak::RunKillSoak(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kill soak: %d kills, %d records checked, %d lost, %d damaged, %d kept aside, %d writer failures; "
                "%ld saves stored at the end; seed %u, %.1f s\n",
                summary.kills, summary.recordsChecked, summary.lost, summary.damaged, summary.keptAside, summary.writerFailures,
                summary.stepsStored, options.seed, seconds);
    return summary.Clean() ? 0 : 1;
}
