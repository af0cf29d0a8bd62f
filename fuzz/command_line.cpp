// The game's command line: the input is split into arguments at NUL bytes and
// parsed as the program's own arguments. CLI11 explains a bad option on the
// standard streams, which are muted here. A line that parses gives exit code
// 0, a usable frame count, level number, picture size and level count for the
// bot.

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

namespace {

/// Swallows what the parser writes while it is alive.
class MutedStreams {
public:
    MutedStreams() : m_Out(std::cout.rdbuf(m_Sink.rdbuf())), m_Err(std::cerr.rdbuf(m_Sink.rdbuf())) {}
    ~MutedStreams()
    {
        std::cout.rdbuf(m_Out);
        std::cerr.rdbuf(m_Err);
    }
    MutedStreams(const MutedStreams&) = delete;
    MutedStreams& operator=(const MutedStreams&) = delete;

private:
    std::ostringstream m_Sink;
    std::streambuf* m_Out;
    std::streambuf* m_Err;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments{"piecewise"};
    const std::string_view text = Fuzz::AsText(data, size);
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        if (end > start || end < text.size())
            arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int exitCode = -1;
    std::optional<App::Options> options;
    {
        const MutedStreams muted;
        options = App::ParseCommandLine(static_cast<int>(arguments.size()), argv.data(), exitCode);
    }
    if (options) {
        Fuzz::Check(exitCode == 0, "a command line that parses gives exit code 0");
        Fuzz::Check(options->frames >= 0, "the frame count is never negative");
        Fuzz::Check(!options->level || *options->level > 0, "a level to open is a level number");
        Fuzz::Check(!options->screenshot || options->headless, "a screenshot implies headless");
        Fuzz::Check(options->width >= 90 && options->width <= 8192 && options->height >= 90 && options->height <= 8192,
                    "the picture's size is from 90 to 8192 points each way");
        Fuzz::Check(!options->autoplay || *options->autoplay > 0, "the bot plays at least one level");
        Fuzz::Check(!options->noise || options->autoplay, "noise comes only with the bot");
        Fuzz::Check(!options->autoplay || options->preview.empty(), "the bot plays the game, never a preview");
    }
    return 0;
}
