// Broken recipes are refused with a message naming the file and the problem,
// and leave no output behind.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SoundChecks.h"
#include "synth/Recipe.h"
#include "synth/RenderFile.h"

namespace {

using namespace SynthTest;

// m_Problem is a part of the expected message, without the file name. m_Text is a std::string
// because one case is built at run time.
struct BrokenRecipe {
    const char* m_Name;
    std::string m_Text;
    const char* m_Problem;
};

/// A recipe whose tracks are lists in lists, `depth` deep.
std::string NestedTracks(int depth)
{
    // The brackets stand directly as the value of "tracks": a depth of 2 gives [[]]. The rest of
    // the recipe is valid, so nesting is the one thing to complain about.
    return R"({ "length": 4, "instruments": { "tone": { "partials": [ {} ] } }, "tracks": )" +
           std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']') + " }";
}

// Columns count from 1, and mean two things. For numbers out of range they are places in the JSON
// text: in { "tempo": 1E400 the digit 1 is character 12, and a minus sign counts as the start of
// its number. Re-indenting those raw strings therefore changes the expected column. For notes they
// are places within the note string: the x of "C4:x" is at 4. At tempo 60 a beat lasts a second,
// so length 100000 is reported as 100000 s. "C4:2 D4" puts D4 at beat 2, exactly the end of a
// two-beat clip, which is already too late.
const BrokenRecipe BROKEN_RECIPES[] = {
    {"not JSON", R"({ "tempo": 120, )", "not valid JSON"},
    {"number beyond a double", "{ \"tempo\": 1E400, \"length\": 4 }", "tempo: the number 1E400 is out of range (line 1, column 12)"},
    {"number beyond a double in a list", R"({ "length": 4,
        "instruments": { "tone": { "partials": [ {}, { "gain": -1e999 } ] } } })",
     "instruments.tone.partials[1].gain: the number -1e999 is out of range (line 2, column 64)"},
    {"number beyond a double as a list element", "// comment\n{ \"x\": [1, 2, 3e500] }", "x[2]: the number 3e500 is out of range (line 2, column 15)"},
    {"whole number beyond 64 bits", R"({ "length": 4, "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "C4", "repeat": 18446744073709551615 } ] })",
     "tracks[0].repeat: must be from 1 to 1000, got 18446744073709551615"},
    {"nested 300000 levels deep", NestedTracks(300000), "tracks: nested deeper than 256 levels"},
    {"no length", R"({ "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "C4" } ] })",
     "length: is missing"},
    {"number as text", R"({ "tempo": "fast", "length": 4,
        "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "C4" } ] })",
     "tempo: must be a number, got \"fast\""},
    {"misspelt key", R"({ "length": 4,
        "instruments": { "tone": { "partials": [ {} ], "envelope": { "atack": 0.1 } } },
        "tracks": [ { "instrument": "tone", "notes": "C4" } ] })",
     "instruments.tone.envelope.atack: unknown key"},
    {"value out of range", R"({ "length": 4, "channels": 3,
        "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "C4" } ] })",
     "channels: must be from 1 to 2, got 3"},
    {"loud ceiling", R"({ "length": 4, "loudness": { "peak": 0 },
        "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "C4" } ] })",
     "loudness.peak: must be from -60 to -0.1, got 0"},
    {"too long", R"({ "tempo": 60, "length": 100000,
        "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "C4" } ] })",
     "length: is 100000 s; at most 600 s is allowed"},
    {"unknown filter mode", R"({ "length": 4,
        "instruments": { "tone": { "partials": [ {} ], "filter": { "mode": "notch" } } },
        "tracks": [ { "instrument": "tone", "notes": "C4" } ] })",
     "instruments.tone.filter.mode: must be \"lowpass\", \"bandpass\" or \"highpass\", got \"notch\""},
    {"silent instrument", R"({ "length": 4, "instruments": { "tone": { "gain": -6 } },
        "tracks": [ { "instrument": "tone", "notes": "C4" } ] })",
     "instruments.tone: makes no sound"},
    {"unknown instrument", R"({ "length": 4, "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "piano", "notes": "C4" } ] })",
     "tracks[0].instrument: unknown instrument 'piano'"},
    {"bad pitch", R"({ "length": 4, "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "C4 H4:2" } ] })",
     "tracks[0].notes: bad pitch 'H4' at column 4"},
    {"bad length", R"({ "length": 4, "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "C4:x" } ] })",
     "tracks[0].notes: expected a number at column 4"},
    {"open chord", R"({ "length": 4, "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "[C4 E4" } ] })",
     "tracks[0].notes: chord without closing ']' at column 1"},
    {"bar line off the bar", R"({ "length": 8, "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "C4:3 | C4" } ] })",
     "bar line at beat 3 is not on a bar boundary (4 beats per bar)"},
    {"note after the end", R"({ "length": 2, "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "C4:2 D4" } ] })",
     "tracks[0].notes: a note starts at beat 2, at or after the clip's end (2 beats)"},
    {"only rests", R"({ "length": 4, "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "r:4" } ] })",
     "the score has no notes"},
    {"silent score", R"({ "length": 4, "instruments": { "tone": { "partials": [ {} ] } },
        "tracks": [ { "instrument": "tone", "notes": "C4@0" } ] })",
     "the score makes no sound"},
};

// GoogleTest builds a new fixture object for each test, so the tests do not share files, and the
// folder goes away with the object.
class RecipeErrorTest : public ::testing::Test {
protected:
    // The folder takes its name from the running test. That works in a member because GoogleTest
    // sets the current test before it constructs the fixture.
    ScratchFolder m_Folder;
};

TEST_F(RecipeErrorTest, BrokenRecipeNamesFileAndProblemAndWritesNothing)
{
    for (const BrokenRecipe& broken : BROKEN_RECIPES) {
        SCOPED_TRACE(broken.m_Name);
        // Each case overwrites the same file, so a failure is told apart by the traced case name
        // and not by the path.
        const auto recipePath = m_Folder.Path() / "broken.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // RenderFile opens it.
        std::ofstream(recipePath) << broken.m_Text;
        // The out folder is not created here, and the checks below hold whether or not RenderFile
        // gets as far as making it.
        const auto outputPath = m_Folder.Path() / "out" / "broken.wav";

        try {
            // Just RecipeError is caught. An exception of another type ends the test at this case
            // and leaves the later ones unrun.
            Synth::RenderFile(recipePath, outputPath);
            // ADD_FAILURE records the failure and carries on, so one accepted recipe does not hide
            // the cases after it.
            ADD_FAILURE() << "accepted";
        } catch (const Synth::RecipeError& error) {
            const std::string message = error.what();
            // rfind with position 0 can match at the very start and nowhere else, so this asks
            // whether the message begins with the path.
            EXPECT_EQ(message.rfind(recipePath.string() + ": ", 0), 0u) << message;
            // The problem may stand anywhere in the message, because some entries leave out the
            // key path that comes before it.
            EXPECT_NE(message.find(broken.m_Problem), std::string::npos) << message;
        }
        EXPECT_FALSE(std::filesystem::exists(outputPath));
        // The .part name beside the output is checked as well, so that a half-written clip cannot
        // stay behind unnoticed.
        EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "out" / "broken.wav.part"));
    }
}

TEST_F(RecipeErrorTest, MissingRecipeIsNamed)
{
    const auto missing = m_Folder.Path() / "missing.json";
    try {
        Synth::RenderFile(missing, m_Folder.Path() / "out.wav");
        ADD_FAILURE() << "accepted";
    } catch (const Synth::RecipeError& error) {
        // Here the text must match in full: with no recipe to read there is no key or column to
        // add.
        EXPECT_EQ(std::string(error.what()), missing.string() + ": cannot open the recipe");
    }
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "out.wav"));
}

} // namespace
