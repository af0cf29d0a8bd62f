// The piecewise-synth program as the build runs it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "SoundChecks.h"

namespace {

using namespace SynthTest;

// m_Status is what std::system returns, not a decoded exit code, so it is compared with zero and
// nothing finer.
struct ProgramRun {
    int m_Status;
    std::string m_Errors;
};

ProgramRun RunProgram(const std::filesystem::path& recipe, const std::filesystem::path& output,
               const std::filesystem::path& errors)
{
    // The quotes keep paths with spaces in one piece. Standard error goes to a file because
    // std::system gives back a status and no text.
    const std::string command = std::string("\"") + PIECEWISE_SYNTH_PROGRAM + "\" \"" + recipe.string() +
                                "\" --out \"" + output.string() + "\" 2> \"" + errors.string() + "\"";
    const int status = std::system(command.c_str());
    std::ifstream file(errors);
    std::stringstream text;
    text << file.rdbuf();
    return {status, text.str()};
}

TEST(ProgramTest, RendersARecipeOrExplainsWhyNot)
{
    ScratchFolder folder;
    const auto good = folder.Path() / "good.json";
    // This recipe differs from the good one by the extra note J4. It starts at column 4 of "A4
    // J4", counting from 1, and the message below must say so.
    const auto bad = folder.Path() / "bad.json";
    std::ofstream(good) << R"({ "length": 1, "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "A4" } ] })";
    std::ofstream(bad) << R"({ "length": 1, "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "A4 J4" } ] })";

    // The Sounds folder is not made here, so the program has to create it.
    const auto goodOut = folder.Path() / "Sounds" / "good.wav";
    const ProgramRun goodRun = RunProgram(good, goodOut, folder.Path() / "good.log");
    EXPECT_EQ(goodRun.m_Status, 0) << goodRun.m_Errors;
    EXPECT_EQ(goodRun.m_Errors, "");
    EXPECT_TRUE(std::filesystem::is_regular_file(goodOut));

    const auto badOut = folder.Path() / "Sounds" / "bad.wav";
    const ProgramRun badRun = RunProgram(bad, badOut, folder.Path() / "bad.log");
    EXPECT_NE(badRun.m_Status, 0);
    // The whole error text is compared, including the newline, so an extra line of output fails as
    // well.
    EXPECT_EQ(badRun.m_Errors,
              "piecewise-synth: error: " + bad.string() + ": tracks[0].notes: bad pitch 'J4' at column 4\n");
    EXPECT_FALSE(std::filesystem::exists(badOut));
}

} // namespace
