#pragma once
/// A sound recipe: the score and the instruments of one clip, as read from a
/// recipe file, checked and with every default filled in.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Synth {

/// A recipe that cannot be read or is not valid. The message names the file
/// and the problem.
class RecipeError : public std::runtime_error {
public:
    /// Takes the whole message.
    using std::runtime_error::runtime_error;
};

/// One sine partial of an instrument.
struct Partial {
    /// Frequency as a multiple of the note's frequency.
    double m_Ratio = 1.0;
    /// Linear amplitude.
    double m_Gain = 1.0;
    /// Time to fall by 60 dB on its own; 0 keeps it steady under the envelope.
    double m_DecaySeconds = 0.0;
};

/// Attack, decay, sustain and release of a note's loudness. Decay and
/// release reach their targets exactly, on an exponential-like curve.
struct Envelope {
    /// Time to rise from silence to full level.
    double m_AttackSeconds = 0.002;
    /// Time to fall from full level to the sustain level.
    double m_DecaySeconds = 0.3;
    /// Level held while the note is on, 0 to 1.
    double m_Sustain = 1.0;
    /// Time to fall to silence once the note is let go.
    double m_ReleaseSeconds = 0.1;
};

/// Phase modulation of every partial by one sine at a ratio of the note.
struct FrequencyModulation {
    /// Modulator frequency as a multiple of the note's frequency.
    double m_Ratio = 1.0;
    /// Peak modulation index (radians) at the note's start; 0 turns it off.
    double m_Index = 0.0;
    /// Time for the index to fall by 60 dB towards its sustained part.
    double m_DecaySeconds = 0.0;
    /// Part of the index that stays, 0 to 1.
    double m_Sustain = 0.0;
};

/// Kind of response of the instrument's filter.
enum class FilterMode {
    /// Passes what is below the cutoff.
    LowPass,
    /// Passes a band around the cutoff.
    BandPass,
    /// Passes what is above the cutoff.
    HighPass,
};

/// A resonant two-pole filter after the oscillators.
struct Filter {
    /// Without a filter the oscillators pass unchanged.
    bool m_Enabled = false;
    /// Kind of response.
    FilterMode m_Mode = FilterMode::LowPass;
    /// Cutoff for a note at middle C with the filter envelope at rest.
    double m_CutoffHz = 18000.0;
    /// Q of the filter; 0.707 is flat, higher values ring at the cutoff.
    double m_Resonance = 0.707;
    /// 0: the cutoff ignores the note; 1: it follows the note's pitch.
    double m_KeyTrack = 0.0;
    /// Octaves added to the cutoff at the note's start, fading out.
    double m_EnvelopeOctaves = 0.0;
    /// Time for the added octaves to fall by 60 dB.
    double m_EnvelopeDecaySeconds = 0.1;
};

/// How one instrument turns a note into sound.
struct Instrument {
    /// Name the tracks use.
    std::string m_Name;
    /// The oscillators, summed.
    std::vector<Partial> m_Partials;
    /// Phase modulation of the partials.
    FrequencyModulation m_Fm;
    /// Detuned copies of the oscillators, spread over the stereo field.
    int m_Unison = 1;
    /// Distance between the outermost copies, in cents.
    double m_DetuneCents = 0.0;
    /// Stereo width of the copies, 0 to 1.
    double m_Spread = 0.0;
    /// The pitch starts this many semitones above the note and falls to it.
    double m_PitchDropSemitones = 0.0;
    /// Time for the pitch offset to fall by 60 dB.
    double m_PitchDropSeconds = 0.05;
    /// White noise added before the filter (a mallet strike, a breath).
    double m_NoiseGain = 0.0;
    /// Time for the noise to fall by 60 dB; 0 keeps it under the envelope.
    double m_NoiseDecaySeconds = 0.0;
    /// Loudness over the note.
    Envelope m_Envelope;
    /// Tone shaping after the oscillators and the noise.
    Filter m_Filter;
    /// Soft saturation after the envelope; 0 leaves the sound clean.
    double m_Drive = 0.0;
    /// Level of the instrument in the mix.
    double m_GainDb = 0.0;
    /// Position, -1 (left) to 1 (right).
    double m_Pan = 0.0;
    /// Share of the sound sent to the reverb, 0 to 1.
    double m_ReverbSend = 0.0;
    /// Share of the sound sent to the delay, 0 to 1.
    double m_DelaySend = 0.0;
};

/// One note (or one tone of a chord) on the score, in seconds.
struct Note {
    /// Index into the recipe's instruments.
    std::size_t m_Instrument = 0;
    /// MIDI note number; 60 is middle C (C4).
    int m_Pitch = 60;
    /// Time from the clip's start.
    double m_StartSeconds = 0.0;
    /// Time the note is held before its release.
    double m_GateSeconds = 0.0;
    /// 0 to 1.
    double m_Velocity = 1.0;
};

/// The shared room.
struct Reverb {
    /// 0 to 1; larger rooms ring longer.
    double m_Size = 0.7;
    /// 0 to 1; damped rooms lose their highs sooner.
    double m_Damping = 0.5;
    /// Stereo width, 0 to 1.
    double m_Width = 1.0;
    /// Level of the reverb's output.
    double m_Level = 1.0;
};

/// The shared echo.
struct Delay {
    /// Time between echoes.
    double m_TimeBeats = 0.75;
    /// 0 to below 1.
    double m_Feedback = 0.3;
    /// 0 to 1; damped echoes lose their highs with each repeat.
    double m_Damping = 0.3;
    /// Echoes alternate between the left and the right.
    bool m_PingPong = true;
    /// Level of the delay's output.
    double m_Level = 1.0;
};

/// How the finished clip is scaled.
struct Loudness {
    /// Ceiling (or, without an RMS target, the target) of the highest sample, dBFS.
    double m_PeakDb = -3.0;
    /// There is an RMS target.
    bool m_HasRmsTarget = false;
    /// Target RMS in dBFS; the peak ceiling wins where the two disagree.
    double m_RmsDb = -20.0;
};

/// A complete recipe.
struct Recipe {
    /// Where it was read from; used in messages.
    std::filesystem::path m_Source;
    /// Beats per minute.
    double m_Tempo = 120.0;
    /// Bar length that bar lines in the notes are checked against.
    int m_BeatsPerBar = 4;
    /// 1 (mono) or 2 (stereo).
    int m_Channels = 2;
    /// Length of the finished clip.
    double m_LengthSeconds = 1.0;
    /// The clip repeats seamlessly: sound ringing past its end is folded
    /// onto its start.
    bool m_Loop = false;
    /// Fade at the end of a clip that does not loop.
    double m_FadeOutSeconds = 0.01;
    /// Master soft saturation; 0 leaves the mix clean.
    double m_Saturation = 0.0;
    /// The mix has the shared reverb, set by `m_Reverb`.
    bool m_HasReverb = false;
    /// Settings of the shared reverb.
    Reverb m_Reverb;
    /// The mix has the shared delay, set by `m_Delay`.
    bool m_HasDelay = false;
    /// Settings of the shared delay.
    Delay m_Delay;
    /// Scaling of the finished clip.
    Loudness m_Loudness;
    /// Instruments in the order the recipe names them.
    std::vector<Instrument> m_Instruments;
    /// Every note of every track, track by track.
    std::vector<Note> m_Notes;
};

/// Output sample rate of every clip.
constexpr int SAMPLE_RATE = 44100;
/// Longest clip a recipe may ask for.
constexpr double MAX_LENGTH_SECONDS = 600.0;
/// Deepest nesting of objects and lists a recipe may have. Recipes nest a few
/// levels; copies of values and the messages that show them recurse once per
/// level, so deeper texts are refused before any value is built.
constexpr int MAX_NESTING = 256;

/// Reads and checks a recipe from JSON text (comments allowed). `source`
/// names it in messages. Throws RecipeError, also for text that is not JSON,
/// nests deeper than MAX_NESTING or holds a number too large for a double.
Recipe ParseRecipe(const std::string& text, const std::filesystem::path& source);

/// Reads and checks a recipe file. Throws RecipeError.
Recipe LoadRecipe(const std::filesystem::path& path);

} // namespace Synth
