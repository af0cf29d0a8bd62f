/*
 * Turns JSON text into a checked Recipe, or throws a RecipeError that names the source, usually
 * the key path, and the problem. ParseRecipe goes over the text twice: SyntaxCheck first follows
 * it as a stream of events and refuses bad input, then the library builds the value tree. A
 * Section wraps one object of that tree and hands out its members, and its Finish has to come
 * after the last read, because it reports the keys nobody asked for. ScoreReader turns a track's
 * note text into timed notes. Order matters between the parts too: tempo and bar length come
 * before whatever is measured in beats, and instruments come before the tracks that look them up
 * by name.
 */
#include "synth/Recipe.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace Synth {

namespace {

using Json = nlohmann::ordered_json;

// Stands for "no upper limit" in Positive and RangeText, which then leave the maximum out of their
// messages.
constexpr double INF = std::numeric_limits<double>::infinity();

std::string FormatNumber(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

/// The library's message without its "[json.exception.parse_error.101] " tag.
std::string Untagged(const Json::exception& error)
{
    std::string message = error.what();
    if (!message.empty() && message.front() == '[') {
        // The tag ends with a bracket and a space, hence the 2 added below; a message without that
        // pair is left whole.
        const std::size_t end = message.find("] ");
        if (end != std::string::npos) {
            message.erase(0, end + 2);
        }
    }
    return message;
}

/// Reads the text once without building anything, to refuse what the value
/// reader must never see: text that is not JSON, numbers beyond a double's
/// range, and nesting deeper than MAX_NESTING. Keeps the key path of the value
/// being read so that a problem is named where it stands, as the recipe's
/// other problems are.
class SyntaxCheck final : public nlohmann::json_sax<Json> {
public:
    // Keeps a reference to the text, which must outlive the check; LineAndColumn goes back to it
    // when a number is refused.
    explicit SyntaxCheck(const std::string& text) : m_Text(text) {}

    /// Empty when the text may be read; otherwise what is wrong and where,
    /// without the file's name.
    const std::string& Problem() const { return m_Problem; }

    // The scalar events differ only in type, which does not matter here: each just counts as an
    // element if it stands in a list. Returning true tells the parser to go on.
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    // JSON text has no binary values, but the interface demands the override.
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override
    {
        // A key is only reported inside an open object, so there is a frame to write to. The name
        // stays until the next key replaces it and so covers the whole value, however deeply that
        // nests.
        m_Frames.back().m_Key = name;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken, const Json::exception& error) override
    {
        // The library reports a number beyond a double's range through this same callback, but
        // with an out_of_range exception. Any other type is a plain syntax error, whose own
        // message already tells the position.
        if (dynamic_cast<const Json::out_of_range*>(&error) == nullptr) {
            m_Problem = "not valid JSON: " + Untagged(error);
            return false;
        }
        // The number is the last token read; the library counts the bytes read
        // up to its end.
        const std::size_t start = position >= lastToken.size() ? position - lastToken.size() : 0;
        // The number is refused before its value event is sent, so a surrounding list has not
        // counted it yet; that is what `true` stands for.
        const std::string path = Path(m_Frames.size(), true);
        m_Problem = (path.empty() ? "" : path + ": ") + "the number " + lastToken + " is out of range (" + LineAndColumn(start) + ")";
        return false;
    }

private:
    /// One open object or list.
    struct Frame {
        // Decides which of the other two fields counts: m_Started for a list, m_Key for an object.
        bool m_IsList = false;
        /// Elements of a list started so far.
        std::size_t m_Started = 0;
        /// Name of the member being read in an object.
        std::string m_Key;
    };

    /// A value starts inside the innermost frame.
    bool Value()
    {
        // Members of an object are told apart by key and need no count, and the outermost value
        // has no frame at all.
        if (!m_Frames.empty() && m_Frames.back().m_IsList) {
            ++m_Frames.back().m_Started;
        }
        return true;
    }

    bool Open(bool isList)
    {
        // The new object or list is itself an element of the frame around it, so it has to be
        // counted there before its own frame is pushed.
        Value();
        // Tested before the push, so MAX_NESTING levels may be open at once and the next one is
        // refused.
        if (m_Frames.size() >= static_cast<std::size_t>(MAX_NESTING)) {
            // The whole path would be hundreds of steps long: the member of the
            // top level that holds the nesting says enough.
            const std::string path = Path(1, false);
            m_Problem = (path.empty() ? "" : path + ": ") + "nested deeper than " + std::to_string(MAX_NESTING) + " levels";
            return false;
        }
        m_Frames.push_back(Frame{isList, 0, {}});
        return true;
    }

    bool Close()
    {
        // The parser only reports the end of something it has opened, so the stack is not empty
        // here. The parent counted this value when it was opened and needs no update.
        m_Frames.pop_back();
        return true;
    }

    /// The path of the value being read through the `count` outermost frames,
    /// as Section names it ("instruments.bell.partials[2].gain"). `pending`: the
    /// innermost value has not started yet (its list has not counted it).
    std::string Path(std::size_t count, bool pending) const
    {
        std::string path;
        for (std::size_t i = 0; i < count && i < m_Frames.size(); ++i) {
            const Frame& frame = m_Frames[i];
            if (frame.m_IsList) {
                const bool innermost = i + 1 == m_Frames.size();
                // An outer list has already counted the element that is open inside it, so its
                // index is m_Started - 1. Only the innermost list can hold a value not yet
                // counted: after two finished elements m_Started is 2, and the pending third one
                // is "[2]". Subtracting there as well would name the wrong element, and wrap
                // around for the first.
                const std::size_t index = innermost && pending ? frame.m_Started : frame.m_Started - 1;
                path += "[" + std::to_string(index) + "]";
            } else {
                // The dot only joins a name to something before it, so a path never begins with
                // one.
                path += (path.empty() ? "" : ".") + frame.m_Key;
            }
        }
        return path;
    }

    /// "line L, column C" of a byte offset, both from 1.
    std::string LineAndColumn(std::size_t offset) const
    {
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < offset && i < m_Text.size(); ++i) {
            if (m_Text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
    }

    const std::string& m_Text;
    // Outermost first; the size is the current nesting depth.
    std::vector<Frame> m_Frames;
    std::string m_Problem;
};

/// Reads the members of one JSON object, remembering which were used so
/// that misspelt keys are reported instead of silently ignored.
class Section {
public:
    // Keeps references to the value and the source path, so both must outlive the section; only
    // the key path is its own copy.
    Section(const Json& value, std::string where, const std::filesystem::path& source)
        : m_Value(value), m_Where(std::move(where)), m_Source(source)
    {
        // Checked once here so that the lookups below can rely on having an object.
        if (!m_Value.is_object()) {
            Fail("must be an object");
        }
    }

    // Blames the object as a whole; the root has an empty path, so its message goes straight from
    // the source to the problem. Being noreturn, this and FailAt let the readers use a pointer
    // after a null check without an else branch.
    [[noreturn]] void Fail(const std::string& problem) const
    {
        throw RecipeError(m_Source.string() + ": " + (m_Where.empty() ? "" : m_Where + ": ") + problem);
    }

    // The key need not exist, which is how missing members are reported.
    [[noreturn]] void FailAt(const std::string& key, const std::string& problem) const
    {
        throw RecipeError(m_Source.string() + ": " + Path(key) + ": " + problem);
    }

    // In the section "instruments.bell" the key "gain" becomes "instruments.bell.gain"; at the
    // root a key stands alone.
    std::string Path(const std::string& key) const
    {
        return m_Where.empty() ? key : m_Where + "." + key;
    }

    // Does not mark the key as used: a caller that finds it must still read it, or Finish will
    // report it as unknown.
    bool Has(const std::string& key) const { return m_Value.contains(key); }

    /// A number from `min` to `max` inclusive; `fallback` when absent.
    double Number(const std::string& key, double fallback, double min, double max)
    {
        const Json* value = Find(key);
        // The fallback is returned without a range check, so the limits bind only what the recipe
        // states.
        if (value == nullptr) {
            return fallback;
        }
        const double number = ReadNumber(key, *value);
        if (number < min || number > max) {
            FailAt(key, RangeText(min, max) + ", got " + FormatNumber(number));
        }
        return number;
    }

    /// A number above 0 and at most `max`; `fallback` when absent.
    double Positive(const std::string& key, double fallback, double max = INF)
    {
        const Json* value = Find(key);
        if (value == nullptr) {
            return fallback;
        }
        const double number = ReadNumber(key, *value);
        // Unlike in Number, the lower limit is itself refused: 0 fails here.
        if (number <= 0.0 || number > max) {
            FailAt(key, "must be above 0" + (max < INF ? " and at most " + FormatNumber(max) : std::string()) +
                            ", got " + FormatNumber(number));
        }
        return number;
    }

    int Integer(const std::string& key, int fallback, int min, int max)
    {
        const Json* value = Find(key);
        if (value == nullptr) {
            return fallback;
        }
        // Goes by how the number is written: 4.0 is stored as a floating-point value and is
        // refused although it is whole.
        if (!value->is_number_integer()) {
            FailAt(key, "must be a whole number, got " + value->dump());
        }
        // An unsigned number above the range of long long would wrap around.
        constexpr auto LARGEST = std::numeric_limits<long long>::max();
        // Such a number is replaced by LARGEST, which is above every int maximum, so the range
        // check below refuses it. The message still shows the number as written, because it dumps
        // the value itself.
        const bool huge = value->is_number_unsigned() && value->get<unsigned long long>() > static_cast<unsigned long long>(LARGEST);
        const long long number = huge ? LARGEST : value->get<long long>();
        if (number < min || number > max) {
            FailAt(key, RangeText(min, max) + ", got " + value->dump());
        }
        // The number lies between two ints by now, so the cast cannot change it.
        return static_cast<int>(number);
    }

    bool Flag(const std::string& key, bool fallback)
    {
        const Json* value = Find(key);
        if (value == nullptr) {
            return fallback;
        }
        // Numbers are not taken as flags: 0 and 1 fail here.
        if (!value->is_boolean()) {
            FailAt(key, "must be true or false, got " + value->dump());
        }
        return value->get<bool>();
    }

    std::string Text(const std::string& key)
    {
        const Json* value = Find(key);
        // There is no fallback, so a caller with an optional text has to ask Has first, as the
        // filter's mode does.
        if (value == nullptr) {
            FailAt(key, "is missing");
        }
        if (!value->is_string()) {
            FailAt(key, "must be a text, got " + value->dump());
        }
        return value->get<std::string>();
    }

    /// The member as a sub-object, or none when absent.
    std::optional<Section> Child(const std::string& key)
    {
        // A member set to null counts as present and then fails in the constructor for not being
        // an object.
        const Json* value = Find(key);
        if (value == nullptr) {
            return std::nullopt;
        }
        // The child keeps its own record of used keys, so the caller must call Finish on it as
        // well; the parent's Finish looks only at the parent's members.
        return Section(*value, Path(key), m_Source);
    }

    /// The member as an array; required.
    const Json& Array(const std::string& key)
    {
        const Json* value = Find(key);
        if (value == nullptr) {
            FailAt(key, "is missing");
        }
        if (!value->is_array()) {
            FailAt(key, "must be a list");
        }
        // Points into the value tree. The elements are unchecked; callers wrap each one in a
        // Section, which does that.
        return *value;
    }

    /// The member as an object whose members are walked by the caller; required.
    const Json& Object(const std::string& key)
    {
        const Json* value = Find(key);
        if (value == nullptr) {
            FailAt(key, "is missing");
        }
        if (!value->is_object()) {
            FailAt(key, "must be an object");
        }
        // The object's own keys are not tracked here, which suits free names such as those of the
        // instruments.
        return *value;
    }

    /// Reports the first member that no reader asked for.
    void Finish() const
    {
        // Called before the last read, this would report a valid key as unknown. The ordered JSON
        // type keeps the text's order, so the first stray key in the text is the one named.
        for (const auto& item : m_Value.items()) {
            if (m_Used.count(item.key()) == 0) {
                FailAt(item.key(), "unknown key");
            }
        }
    }

private:
    const Json* Find(const std::string& key)
    {
        // Recorded even when the member is absent, which does no harm: Finish only goes through
        // members that exist.
        m_Used.insert(key);
        const auto it = m_Value.find(key);
        return it == m_Value.end() ? nullptr : &*it;
    }

    double ReadNumber(const std::string& key, const Json& value) const
    {
        // Whole numbers pass too and are converted to double.
        if (!value.is_number()) {
            FailAt(key, "must be a number, got " + value.dump());
        }
        return value.get<double>();
    }

    static std::string RangeText(double min, double max)
    {
        if (max == INF) {
            return "must be at least " + FormatNumber(min);
        }
        return "must be from " + FormatNumber(min) + " to " + FormatNumber(max);
    }

    const Json& m_Value;
    std::string m_Where;
    const std::filesystem::path& m_Source;
    std::set<std::string> m_Used;
};

// The values a new Partial starts with serve as fallbacks, so the defaults are written only in the
// struct; the other readers mostly do the same.
Partial ReadPartial(Section section)
{
    Partial partial;
    partial.m_Ratio = section.Positive("ratio", partial.m_Ratio, 64.0);
    partial.m_Gain = section.Number("gain", partial.m_Gain, 0.0, 4.0);
    partial.m_DecaySeconds = section.Number("decay", partial.m_DecaySeconds, 0.0, 60.0);
    section.Finish();
    return partial;
}

Instrument ReadInstrument(const std::string& name, Section section, const std::filesystem::path& source)
{
    Instrument instrument;
    instrument.m_Name = name;

    // Array would fail on a missing member, and an instrument may consist of noise alone.
    if (section.Has("partials")) {
        const Json& partials = section.Array("partials");
        for (std::size_t i = 0; i < partials.size(); ++i) {
            // The index goes into the path, so a bad gain in the third partial is reported at
            // "instruments.bell.partials[2].gain".
            instrument.m_Partials.push_back(
                ReadPartial(Section(partials[i], section.Path("partials") + "[" + std::to_string(i) + "]", source)));
        }
    }
    if (auto fm = section.Child("fm")) {
        FrequencyModulation& out = instrument.m_Fm;
        out.m_Ratio = fm->Positive("ratio", out.m_Ratio, 64.0);
        out.m_Index = fm->Number("index", out.m_Index, 0.0, 20.0);
        out.m_DecaySeconds = fm->Number("decay", out.m_DecaySeconds, 0.0, 60.0);
        out.m_Sustain = fm->Number("sustain", out.m_Sustain, 0.0, 1.0);
        fm->Finish();
    }
    instrument.m_Unison = section.Integer("unison", instrument.m_Unison, 1, 8);
    instrument.m_DetuneCents = section.Number("detune", instrument.m_DetuneCents, 0.0, 100.0);
    instrument.m_Spread = section.Number("spread", instrument.m_Spread, 0.0, 1.0);
    if (auto drop = section.Child("pitchDrop")) {
        instrument.m_PitchDropSemitones = drop->Number("semitones", 0.0, -48.0, 48.0);
        instrument.m_PitchDropSeconds = drop->Positive("time", instrument.m_PitchDropSeconds, 10.0);
        drop->Finish();
    }
    if (auto noise = section.Child("noise")) {
        instrument.m_NoiseGain = noise->Number("gain", 0.0, 0.0, 4.0);
        instrument.m_NoiseDecaySeconds = noise->Number("decay", instrument.m_NoiseDecaySeconds, 0.0, 60.0);
        noise->Finish();
    }
    if (auto envelope = section.Child("envelope")) {
        Envelope& out = instrument.m_Envelope;
        out.m_AttackSeconds = envelope->Number("attack", out.m_AttackSeconds, 0.0, 30.0);
        out.m_DecaySeconds = envelope->Number("decay", out.m_DecaySeconds, 0.0, 60.0);
        out.m_Sustain = envelope->Number("sustain", out.m_Sustain, 0.0, 1.0);
        out.m_ReleaseSeconds = envelope->Number("release", out.m_ReleaseSeconds, 0.0, 30.0);
        envelope->Finish();
    }
    if (auto filter = section.Child("filter")) {
        Filter& out = instrument.m_Filter;
        // The presence of the "filter" object switches the filter on, even if it is empty and
        // every setting keeps its default.
        out.m_Enabled = true;
        if (filter->Has("mode")) {
            const std::string mode = filter->Text("mode");
            if (mode == "lowpass") {
                out.m_Mode = FilterMode::LowPass;
            } else if (mode == "bandpass") {
                out.m_Mode = FilterMode::BandPass;
            } else if (mode == "highpass") {
                out.m_Mode = FilterMode::HighPass;
            } else {
                filter->FailAt("mode", "must be \"lowpass\", \"bandpass\" or \"highpass\", got \"" + mode + "\"");
            }
        }
        out.m_CutoffHz = filter->Number("cutoff", out.m_CutoffHz, 20.0, 20000.0);
        out.m_Resonance = filter->Number("resonance", out.m_Resonance, 0.3, 20.0);
        out.m_KeyTrack = filter->Number("keyTrack", out.m_KeyTrack, 0.0, 1.0);
        out.m_EnvelopeOctaves = filter->Number("envelope", out.m_EnvelopeOctaves, -8.0, 8.0);
        out.m_EnvelopeDecaySeconds = filter->Positive("envelopeDecay", out.m_EnvelopeDecaySeconds, 60.0);
        filter->Finish();
    }
    instrument.m_Drive = section.Number("drive", instrument.m_Drive, 0.0, 20.0);
    instrument.m_GainDb = section.Number("gain", instrument.m_GainDb, -96.0, 24.0);
    instrument.m_Pan = section.Number("pan", instrument.m_Pan, -1.0, 1.0);
    instrument.m_ReverbSend = section.Number("reverb", instrument.m_ReverbSend, 0.0, 1.0);
    instrument.m_DelaySend = section.Number("delay", instrument.m_DelaySend, 0.0, 1.0);
    // Comes before the sound check so that a misspelt "partials" is reported as an unknown key and
    // not as an instrument without sound.
    section.Finish();

    // Looks at whether partials exist, not at their gains: an empty list counts as none, while a
    // partial with gain 0 passes.
    if (instrument.m_Partials.empty() && instrument.m_NoiseGain == 0.0) {
        section.Fail("makes no sound: give it partials or noise");
    }
    return instrument;
}

/// Turns a track's note text into notes. Tokens, separated by spaces:
/// a pitch ("C4", "F#3", "Bb2"), a chord ("[C4 E4 G4]") or a rest ("r"),
/// each optionally followed by ":beats" (a number or a fraction such as
/// "1/3"; the last length is kept until changed, and each repeat of the text
/// starts again from 1) and "@velocity"; "|" marks
/// a bar line and must fall on a bar boundary.
class ScoreReader {
public:
    struct Settings {
        std::size_t m_Instrument = 0;
        // Converts score positions to seconds: 60 divided by the tempo.
        double m_BeatSeconds = 0.5;
        int m_BeatsPerBar = 4;
        // Multiplies the velocity of every note, so a track at 0.5 turns "@0.8" into 0.4.
        double m_Velocity = 1.0;
        // Part of each note's length that it is held; the next note starts after the full length
        // either way.
        double m_Gate = 1.0;
    };

    // The text and the source are kept by reference and must outlive the reader.
    ScoreReader(const std::string& text, std::string where, const std::filesystem::path& source, Settings settings)
        : m_Text(text), m_Where(std::move(where)), m_Source(source), m_Settings(settings)
    {
    }

    /// Reads the text once, starting at `startBeat`; returns the beat after its end.
    double Read(double startBeat, std::vector<Note>& notes)
    {
        m_Position = 0;
        m_Beat = startBeat;
        m_Length = 1.0;
        SkipSpace();
        // Each ReadToken call moves past at least one character or throws, so the loop ends.
        while (m_Position < m_Text.size()) {
            ReadToken(notes);
            SkipSpace();
        }
        return m_Beat;
    }

private:
    // Columns count bytes within the note text, from 1, not within the recipe file.
    [[noreturn]] void Fail(const std::string& problem, std::size_t column) const
    {
        throw RecipeError(m_Source.string() + ": " + m_Where + ": " + problem + " at column " +
                          std::to_string(column + 1));
    }

    void SkipSpace()
    {
        // The cast is needed because std::isspace is undefined for negative values, which a plain
        // char may hold for bytes outside ASCII.
        while (m_Position < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_Position])) != 0) {
            ++m_Position;
        }
    }

    bool AtTokenEnd() const
    {
        return m_Position >= m_Text.size() || std::isspace(static_cast<unsigned char>(m_Text[m_Position])) != 0;
    }

    // Expects the position to be on a character that is not a space. Reads one token in fixed
    // order: pitches, then length, then velocity.
    void ReadToken(std::vector<Note>& notes)
    {
        const std::size_t start = m_Position;
        if (m_Text[m_Position] == '|') {
            ++m_Position;
            // With 4 beats per bar, beat 8 gives 2 and passes, while beat 6 gives 1.5 and fails.
            // Beats count from the clip's start, so a repeat that begins inside a bar can fail
            // where the first pass did not.
            const double bars = m_Beat / m_Settings.m_BeatsPerBar;
            // The tolerance absorbs the rounding of summed fractions such as "1/3".
            if (std::abs(bars - std::round(bars)) > 1e-6) {
                Fail("bar line at beat " + FormatNumber(m_Beat) + " is not on a bar boundary (" +
                         std::to_string(m_Settings.m_BeatsPerBar) + " beats per bar)",
                     start);
            }
            // A bar line takes no time, length or velocity, and a note may follow it without a
            // space.
            return;
        }

        // Stays empty for a rest: no note is added below, but the beat still moves on.
        std::vector<int> pitches;
        if (m_Text[m_Position] == 'r') {
            ++m_Position;
        } else if (m_Text[m_Position] == '[') {
            ++m_Position;
            SkipSpace();
            while (m_Position < m_Text.size() && m_Text[m_Position] != ']') {
                pitches.push_back(ReadPitch());
                SkipSpace();
            }
            if (m_Position >= m_Text.size()) {
                Fail("chord without closing ']'", start);
            }
            ++m_Position;
            // Without this check "[]" would be read as a rest.
            if (pitches.empty()) {
                Fail("empty chord", start);
            }
        } else {
            pitches.push_back(ReadPitch());
        }

        if (m_Position < m_Text.size() && m_Text[m_Position] == ':') {
            ++m_Position;
            // Stored in a member so that it carries over: in "C4:2 D4" both notes last 2 beats.
            m_Length = ReadLength();
        }
        // Local, so unlike the length it goes back to 1 with each token.
        double velocity = 1.0;
        if (m_Position < m_Text.size() && m_Text[m_Position] == '@') {
            ++m_Position;
            const std::size_t at = m_Position;
            velocity = ReadNumber();
            if (velocity < 0.0 || velocity > 1.0) {
                Fail("velocity must be from 0 to 1", at);
            }
        }
        if (!AtTokenEnd()) {
            Fail("unexpected '" + std::string(1, m_Text[m_Position]) + "'", m_Position);
        }

        for (int pitch : pitches) {
            Note note;
            note.m_Instrument = m_Settings.m_Instrument;
            note.m_Pitch = pitch;
            // At 0.5 s per beat, a note at beat 2 with length 1.5 and gate 0.8 starts at 1 s and
            // is held for 0.6 s. All tones of a chord share these times.
            note.m_StartSeconds = m_Beat * m_Settings.m_BeatSeconds;
            note.m_GateSeconds = m_Length * m_Settings.m_Gate * m_Settings.m_BeatSeconds;
            note.m_Velocity = velocity * m_Settings.m_Velocity;
            notes.push_back(note);
        }
        m_Beat += m_Length;
    }

    int ReadPitch()
    {
        static constexpr int STEPS[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
        const std::size_t start = m_Position;
        // Quotes the pitch from its start, wherever reading stopped, up to a space, ']' or ':'. It
        // does not return, because Fail throws.
        auto bad = [&]() {
            std::size_t end = start;
            while (end < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[end])) == 0 &&
                   m_Text[end] != ']' && m_Text[end] != ':') {
                ++end;
            }
            Fail("bad pitch '" + m_Text.substr(start, end - start) + "'", start);
        };
        const char letter = m_Text[m_Position];
        if (letter < 'A' || letter > 'G') {
            bad();
        }
        int semitone = STEPS[letter - 'A'];
        ++m_Position;
        if (m_Position < m_Text.size() && (m_Text[m_Position] == '#' || m_Text[m_Position] == 'b')) {
            // The step may leave 0 to 11, and the sum below carries it into the next octave: "Cb4"
            // gives 60 - 1 = 59, the same as "B3".
            semitone += m_Text[m_Position] == '#' ? 1 : -1;
            ++m_Position;
        }
        bool negative = false;
        if (m_Position < m_Text.size() && m_Text[m_Position] == '-') {
            negative = true;
            ++m_Position;
        }
        if (m_Position >= m_Text.size() || std::isdigit(static_cast<unsigned char>(m_Text[m_Position])) == 0) {
            bad();
        }
        const int octave = (m_Text[m_Position] - '0') * (negative ? -1 : 1);
        ++m_Position;
        // An octave is a single digit, so "C10" is refused here and not read as "C1" with a stray
        // 0.
        if (m_Position < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[m_Position])) != 0) {
            bad();
        }
        // Octave -1 starts at pitch 0, hence the 1 added: "A4" is 5 * 12 + 9 = 69.
        const int pitch = (octave + 1) * 12 + semitone;
        // The highest pitch accepted is "G9" at 127; "Cb-1" would be -1 and fails.
        if (pitch < 0 || pitch > 127) {
            bad();
        }
        return pitch;
    }

    double ReadLength()
    {
        const std::size_t start = m_Position;
        double length = ReadNumber();
        if (m_Position < m_Text.size() && m_Text[m_Position] == '/') {
            ++m_Position;
            const double divisor = ReadNumber();
            // Refused before the division, since a divisor of 0 would make the length infinite.
            if (divisor <= 0.0) {
                Fail("bad length", start);
            }
            length /= divisor;
        }
        if (length <= 0.0) {
            Fail("length must be above 0", start);
        }
        return length;
    }

    double ReadNumber()
    {
        const std::size_t start = m_Position;
        // Takes only digits and dots. A sign or exponent is not part of the number, so the caller
        // meets it as an unexpected character.
        while (m_Position < m_Text.size() &&
               (std::isdigit(static_cast<unsigned char>(m_Text[m_Position])) != 0 || m_Text[m_Position] == '.')) {
            ++m_Position;
        }
        const std::string digits = m_Text.substr(start, m_Position - start);
        std::size_t used = 0;
        double value = 0.0;
        try {
            value = std::stod(digits, &used);
        } catch (const std::exception&) {
            // std::stod throws for no digits, for "." and for values too large; setting `used` to
            // 0 lets the checks below report them.
            used = 0;
        }
        // Needs its own check, as an empty text has size 0 and would match `used`.
        if (digits.empty()) {
            Fail("expected a number", start);
        }
        // std::stod stops at the first character it cannot use: "1.2.3" gives 1.2 with 3 of 5
        // characters used, and is refused.
        if (used != digits.size()) {
            Fail("bad number '" + digits + "'", start);
        }
        return value;
    }

    const std::string& m_Text;
    std::string m_Where;
    const std::filesystem::path& m_Source;
    Settings m_Settings;
    std::size_t m_Position = 0;
    double m_Beat = 0.0;
    double m_Length = 1.0;
};

// Needs the tempo, the bar length and the instruments already in the recipe. Notes are appended
// track by track, in score order within each.
void ReadTracks(Section& root, Recipe& recipe, double lengthBeats)
{
    const double beatSeconds = 60.0 / recipe.m_Tempo;
    const Json& tracks = root.Array("tracks");
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Section track(tracks[i], "tracks[" + std::to_string(i) + "]", recipe.m_Source);
        const std::string instrumentName = track.Text("instrument");
        ScoreReader::Settings settings;
        settings.m_BeatSeconds = beatSeconds;
        settings.m_BeatsPerBar = recipe.m_BeatsPerBar;
        std::size_t index = 0;
        // The position found becomes the note's instrument index, so the list of instruments must
        // not be reordered afterwards.
        while (index < recipe.m_Instruments.size() && recipe.m_Instruments[index].m_Name != instrumentName) {
            ++index;
        }
        if (index == recipe.m_Instruments.size()) {
            track.FailAt("instrument", "unknown instrument '" + instrumentName + "'");
        }
        settings.m_Instrument = index;
        settings.m_Velocity = track.Number("velocity", 1.0, 0.0, 1.0);
        settings.m_Gate = track.Positive("gate", 1.0, 1.0);
        const int repeat = track.Integer("repeat", 1, 1, 1000);
        const std::string text = track.Text("notes");
        track.Finish();

        ScoreReader reader(text, track.Path("notes"), recipe.m_Source, settings);
        // Marks where this track's notes begin, so that the check below blames the right track.
        const std::size_t first = recipe.m_Notes.size();
        double beat = 0.0;
        for (int pass = 0; pass < repeat; ++pass) {
            // Each pass starts at the beat where the one before ended, so a text of 4 beats
            // repeated 3 times ends at beat 12.
            beat = reader.Read(beat, recipe.m_Notes);
        }
        for (std::size_t n = first; n < recipe.m_Notes.size(); ++n) {
            const double startBeat = recipe.m_Notes[n].m_StartSeconds / beatSeconds;
            // Beats are recovered from seconds, and the small margin catches a note at the very
            // end that rounding put just below it. With a length of 16, beat 16 fails and 15.5
            // passes, even if the note is held past the end. Rests leave no note and may run over.
            if (startBeat >= lengthBeats - 1e-9) {
                track.FailAt("notes", "a note starts at beat " + FormatNumber(startBeat) +
                                          ", at or after the clip's end (" + FormatNumber(lengthBeats) + " beats)");
            }
        }
    }
}

} // namespace

Recipe ParseRecipe(const std::string& text, const std::filesystem::path& source)
{
    SyntaxCheck check(text);
    // The two last arguments refuse text after the JSON value and allow comments. The parse below
    // has to allow comments too, or it would refuse text that passed here.
    if (!Json::sax_parse(text, &check, Json::input_format_t::json, true, true)) {
        throw RecipeError(source.string() + ": " + check.Problem());
    }
    Json json;
    try {
        json = Json::parse(text, nullptr, true, true);
    } catch (const Json::exception& error) {
        throw RecipeError(source.string() + ": not valid JSON: " + Untagged(error));
    }

    Recipe recipe;
    recipe.m_Source = source;
    // The sections refer to `json` and to the recipe's own copy of the path, so both are declared
    // before them.
    Section root(json, "", recipe.m_Source);

    recipe.m_Tempo = root.Number("tempo", recipe.m_Tempo, 10.0, 400.0);
    recipe.m_BeatsPerBar = root.Integer("beatsPerBar", recipe.m_BeatsPerBar, 1, 32);
    recipe.m_Channels = root.Integer("channels", recipe.m_Channels, 1, 2);
    // Positive would quietly use its fallback of 1 beat, so a missing length has to be caught
    // first.
    if (!root.Has("length")) {
        root.FailAt("length", "is missing");
    }
    const double lengthBeats = root.Positive("length", 1.0);
    // 16 beats at a tempo of 120 last 8 s. The tempo's lower limit of 10 rules out a division by
    // 0.
    recipe.m_LengthSeconds = lengthBeats * 60.0 / recipe.m_Tempo;
    if (recipe.m_LengthSeconds > MAX_LENGTH_SECONDS) {
        root.FailAt("length", "is " + FormatNumber(recipe.m_LengthSeconds) + " s; at most " +
                                  FormatNumber(MAX_LENGTH_SECONDS) + " s is allowed");
    }
    recipe.m_Loop = root.Flag("loop", recipe.m_Loop);
    // The upper limit is the clip's length, which is why the length is read first.
    recipe.m_FadeOutSeconds = root.Number("fadeOut", recipe.m_FadeOutSeconds, 0.0, recipe.m_LengthSeconds);
    recipe.m_Saturation = root.Number("saturation", recipe.m_Saturation, 0.0, 10.0);

    if (auto loudness = root.Child("loudness")) {
        Loudness& out = recipe.m_Loudness;
        out.m_PeakDb = loudness->Number("peak", out.m_PeakDb, -60.0, -0.1);
        // Only the presence of "rms" sets the target; without it m_RmsDb keeps its default and the
        // flag stays false.
        out.m_HasRmsTarget = loudness->Has("rms");
        out.m_RmsDb = loudness->Number("rms", out.m_RmsDb, -60.0, -0.1);
        loudness->Finish();
    }
    if (auto reverb = root.Child("reverb")) {
        recipe.m_HasReverb = true;
        Reverb& out = recipe.m_Reverb;
        out.m_Size = reverb->Number("size", out.m_Size, 0.0, 1.0);
        out.m_Damping = reverb->Number("damping", out.m_Damping, 0.0, 1.0);
        out.m_Width = reverb->Number("width", out.m_Width, 0.0, 1.0);
        out.m_Level = reverb->Number("level", out.m_Level, 0.0, 4.0);
        reverb->Finish();
    }
    if (auto delay = root.Child("delay")) {
        recipe.m_HasDelay = true;
        Delay& out = recipe.m_Delay;
        out.m_TimeBeats = delay->Positive("time", out.m_TimeBeats, 16.0);
        // The limit keeps the feedback below 1, where echoes would no longer die away.
        out.m_Feedback = delay->Number("feedback", out.m_Feedback, 0.0, 0.95);
        out.m_Damping = delay->Number("damping", out.m_Damping, 0.0, 1.0);
        out.m_PingPong = delay->Flag("pingPong", out.m_PingPong);
        out.m_Level = delay->Number("level", out.m_Level, 0.0, 4.0);
        delay->Finish();
        // The limit in beats above cannot ensure this, since seconds depend on the tempo: at 120,
        // 8 beats are exactly 4 s and pass, while 16 beats are 8 s and fail.
        if (out.m_TimeBeats * 60.0 / recipe.m_Tempo > 4.0) {
            delay->FailAt("time", "is longer than 4 s");
        }
    }

    const Json& instruments = root.Object("instruments");
    // The keys are the instruments' names, chosen freely by the recipe, and the order of the text
    // becomes the order of the list.
    for (const auto& item : instruments.items()) {
        recipe.m_Instruments.push_back(ReadInstrument(
            item.key(), Section(item.value(), "instruments." + item.key(), recipe.m_Source), recipe.m_Source));
    }
    ReadTracks(root, recipe, lengthBeats);
    // Has to follow ReadTracks, which is what marks "tracks" as used.
    root.Finish();

    // Reached when there are no tracks or when they hold only rests and bar lines.
    if (recipe.m_Notes.empty()) {
        root.Fail("the score has no notes");
    }
    return recipe;
}

Recipe LoadRecipe(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are in the file, so reported columns match it on
    // platforms that translate line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw RecipeError(path.string() + ": cannot open the recipe");
    }
    std::ostringstream text;
    // An empty file yields an empty text, which ParseRecipe then refuses as not valid JSON.
    text << file.rdbuf();
    if (file.bad()) {
        throw RecipeError(path.string() + ": cannot read the recipe");
    }
    return ParseRecipe(text.str(), path);
}

} // namespace Synth
