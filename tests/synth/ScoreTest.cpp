// The note text of a track becomes notes with the right pitch, timing,
// length and velocity.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "synth/Recipe.h"

namespace {

// Times are in beats, and the test turns them into seconds. The gate is how long the note sounds,
// which can be shorter than the step to the next note.
struct ExpectedNote {
    int m_Pitch;
    double m_StartBeat;
    double m_GateBeats;
    double m_Velocity;
};

struct ScoreCase {
    const char* m_Name;
    // Pasted in just before the "notes" key, so it must be empty or end with a comma.
    const char* m_TrackOptions;
    const char* m_Notes;
    std::vector<ExpectedNote> m_Expected;
};

const ScoreCase SCORE_CASES[] = {
    {"length carries over", "", "C4 D4:0.5 E4", {{60, 0, 1, 1}, {62, 1, 0.5, 1}, {64, 1.5, 0.5, 1}}},
    {"chord and rest", "", "[C4 E4 G4]:2 r:1 A4",
     {{60, 0, 2, 1}, {64, 0, 2, 1}, {67, 0, 2, 1}, {69, 3, 1, 1}}},
    {"accidentals, fractions, velocity", "", "A4:1/3@0.5 Bb2:2/3 F#3",
     {{69, 0, 1.0 / 3, 0.5}, {46, 1.0 / 3, 2.0 / 3, 1}, {54, 1, 2.0 / 3, 1}}},
    {"lowest and highest pitch", "", "C-1 G9", {{0, 0, 1, 1}, {127, 1, 1, 1}}},
    {"bar lines on the bar", "", "| C4:4 | D4:2 E4 |", {{60, 0, 4, 1}, {62, 4, 2, 1}, {64, 6, 2, 1}}},
    {"gate and track velocity", R"("gate": 0.5, "velocity": 0.8,)", "C4:2@0.5 D4",
     {{60, 0, 1, 0.4}, {62, 2, 1, 0.8}}},
    {"repeat", R"("repeat": 3,)", "C4 r:0.5", {{60, 0, 1, 1}, {60, 1.5, 1, 1}, {60, 3, 1, 1}}},
};

TEST(ScoreTest, NoteTextBecomesNotes)
{
    constexpr double BEAT_SECONDS = 0.5; // tempo 120
    for (const ScoreCase& score : SCORE_CASES) {
        SCOPED_TRACE(score.m_Name);
        const std::string text = std::string(R"({ "tempo": 120, "length": 16,
            "instruments": { "a": { "partials": [ {} ] }, "b": { "partials": [ {} ] } },
            "tracks": [ { "instrument": "a", "notes": "C4" },
                        { "instrument": "b", )") +
                                 score.m_TrackOptions + R"( "notes": ")" + score.m_Notes + R"(" } ] })";
        const Synth::Recipe recipe = Synth::ParseRecipe(text, "score.json");

        // The extra note is the C4 of the first track. Stopping on a wrong count keeps the
        // indexing below in range.
        ASSERT_EQ(recipe.m_Notes.size(), score.m_Expected.size() + 1);
        for (std::size_t i = 0; i < score.m_Expected.size(); ++i) {
            SCOPED_TRACE("note " + std::to_string(i));
            const Synth::Note& note = recipe.m_Notes[i + 1];
            const ExpectedNote& expected = score.m_Expected[i];
            // The tested track plays the second instrument, so an index left at zero would be
            // noticed.
            EXPECT_EQ(recipe.m_Instruments[note.m_Instrument].m_Name, "b");
            EXPECT_EQ(note.m_Pitch, expected.m_Pitch);
            EXPECT_NEAR(note.m_StartSeconds, expected.m_StartBeat * BEAT_SECONDS, 1e-9);
            EXPECT_NEAR(note.m_GateSeconds, expected.m_GateBeats * BEAT_SECONDS, 1e-9);
            EXPECT_NEAR(note.m_Velocity, expected.m_Velocity, 1e-9);
        }
    }
}

} // namespace
