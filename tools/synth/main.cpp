// piecewise-synth: renders a sound recipe to a 16-bit WAV file.

#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "synth/RenderFile.h"

int main(int argc, char** argv)
{
    CLI::App app{"Renders a Piecewise sound recipe (JSON score and instruments) to a 16-bit PCM WAV file."};
    std::string recipe;
    std::string output;
    bool stats = false;
    app.add_option("recipe", recipe, "Recipe file to render")->required();
    app.add_option("--out,-o", output, "WAV file to write")->required();
    app.add_flag("--stats", stats, "Print the clip's length, peak and RMS");
    // On a usage error or --help this macro prints its text and returns from main with the
    // parser's exit code, so rendering starts only with both paths given.
    CLI11_PARSE(app, argc, argv);

    try {
        const Synth::ClipSummary summary = Synth::RenderFile(recipe, output);
        // The flag decides only whether the summary is printed; rendering is the same either way.
        if (stats) {
            std::printf("%s: %.3f s, %d ch, peak %.2f dBFS, RMS %.2f dBFS\n", output.c_str(),
                        summary.m_DurationSeconds, summary.m_Channels, summary.m_PeakDb, summary.m_RmsDb);
        }
    } catch (const std::exception& error) {
        // A failure becomes one line on stderr and exit status 1, which a calling script can test.
        std::fprintf(stderr, "piecewise-synth: error: %s\n", error.what());
        return 1;
    }
    return 0;
}
