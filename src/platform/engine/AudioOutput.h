#pragma once
/// Where sound goes: the seam between audio sources and a sound device. The
/// SDL2_mixer output (platform/backend/SdlMixerOutput.h) plays through the
/// sound card; RecordingAudioOutput, the headless output, plays nothing and
/// records what would be heard, with its loudness.
///
/// Loudness of a sound = master volume × its source's volume × the one-shot
/// volume scale (1 for a source's own clip).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Decoded sound data of one clip, made by an output's Decode and meaningful
/// to that output only. Shared by the clip and by whatever is playing it.
class AudioSamples {
public:
    explicit AudioSamples(float lengthSeconds) : m_LengthSeconds(lengthSeconds) {}
    virtual ~AudioSamples() = default;
    AudioSamples(const AudioSamples&) = delete;
    AudioSamples& operator=(const AudioSamples&) = delete;

    /// Duration at normal pitch, in seconds.
    float LengthSeconds() const { return m_LengthSeconds; }

private:
    float m_LengthSeconds;
};

/// One request to sound a clip on a source.
struct AudioPlayRequest {
    /// What to play; never null.
    std::shared_ptr<AudioSamples> samples;
    /// The clip's name, for messages and recordings.
    std::string clipName;
    /// Playback speed (and so pitch), within AudioOutput::MIN_PITCH..MAX_PITCH.
    float pitch = 1;
    /// Start again at the end (a source's own clip only).
    bool loop = false;
    /// Multiplies the source's volume (one-shots only).
    float volumeScale = 1;
};

/// A sound device as audio sources see it. Each source opens an id, has a
/// volume, one clip of its own (Play replaces it) and any number of
/// overlapping one-shots. Main thread only.
class AudioOutput {
public:
    /// Names a source within one output; 0 is never a source.
    using SourceId = int;

    /// Range of playback speeds a source accepts.
    static constexpr float MIN_PITCH = 0.1f;
    static constexpr float MAX_PITCH = 3.0f;

    virtual ~AudioOutput() = default;

    /// Decodes a sound file; nullptr (after one error line) when it cannot be read.
    virtual std::shared_ptr<AudioSamples> Decode(const std::filesystem::path& file) = 0;

    /// A new source with volume 1.
    virtual SourceId OpenSource() = 0;
    /// Stops everything the source plays and forgets it.
    virtual void CloseSource(SourceId source) = 0;
    /// The source's volume, applied at once to everything it plays.
    virtual void SetSourceVolume(SourceId source, float volume) = 0;
    /// Plays the source's own clip from the start, replacing what it played before.
    virtual void Play(SourceId source, const AudioPlayRequest& request) = 0;
    /// Plays a clip once beside whatever the source plays already.
    virtual void PlayOneShot(SourceId source, const AudioPlayRequest& request) = 0;
    /// Stops the source's own clip and its one-shots.
    virtual void Stop(SourceId source) = 0;
    /// Holds the source's sounds where they are.
    virtual void Pause(SourceId source) = 0;
    /// Lets paused sounds go on.
    virtual void UnPause(SourceId source) = 0;
    /// The source's own clip is sounding (started, not paused, not finished).
    virtual bool IsPlaying(SourceId source) const = 0;
    /// Master volume of all sound, applied at once to everything playing.
    virtual void SetMasterVolume(float volume) = 0;
};

/// The headless output: decodes WAV files for their length only, plays
/// nothing, and records every request. A sound counts as audible from its
/// start until its length (divided by its pitch) has passed on the clock it
/// is given, which by default is the current runtime's real time; looping
/// sounds never end. Files that are not WAV cannot be decoded here.
class RecordingAudioOutput final : public AudioOutput {
public:
    /// Which request an event records (Play: a source's own clip).
    enum class EventKind { Decode, Play, OneShot, Stop, Pause, UnPause, SourceVolume, MasterVolume, Close };

    /// One recorded request.
    struct Event {
        EventKind kind = EventKind::Play;
        /// 0 for Decode and MasterVolume.
        SourceId source = 0;
        /// The clip played, or the file decoded.
        std::string clip;
        /// The volume set (SourceVolume, MasterVolume) or the source's volume at a play.
        float volume = 0;
        float volumeScale = 1;
        float pitch = 1;
        bool loop = false;
        /// Loudness of a play at its start.
        float loudness = 0;
    };

    /// A sound that has started and not yet ended.
    struct Sound {
        SourceId source;
        std::string clip;
        bool oneShot;
        bool loop;
        bool paused;
        float pitch;
        float volumeScale;
        /// Loudness now: master × source volume × volume scale.
        float loudness;
    };

    /// `now` gives seconds of real time; empty reads the current runtime's real time.
    explicit RecordingAudioOutput(std::function<double()> now = {});

    std::shared_ptr<AudioSamples> Decode(const std::filesystem::path& file) override;
    SourceId OpenSource() override;
    void CloseSource(SourceId source) override;
    void SetSourceVolume(SourceId source, float volume) override;
    void Play(SourceId source, const AudioPlayRequest& request) override;
    void PlayOneShot(SourceId source, const AudioPlayRequest& request) override;
    void Stop(SourceId source) override;
    void Pause(SourceId source) override;
    void UnPause(SourceId source) override;
    bool IsPlaying(SourceId source) const override;
    void SetMasterVolume(float volume) override;

    /// Every request so far, in order.
    const std::vector<Event>& Events() const { return m_Events; }
    /// Recorded requests of one kind, in order.
    std::vector<Event> EventsOf(EventKind kind) const;
    /// Sounds started and not ended (paused ones included), main clips first.
    std::vector<Sound> Sounds() const;
    /// The master volume last set.
    float MasterVolume() const { return m_MasterVolume; }
    /// The source's volume; nullopt for a source never opened or closed.
    std::optional<float> SourceVolume(SourceId source) const;
    /// Forgets the recorded events (sounds go on).
    void ClearEvents() { m_Events.clear(); }

private:
    struct Voice {
        std::string clip;
        float durationSeconds;
        float pitch;
        float volumeScale;
        bool loop;
        bool paused = false;
        /// Time played before the last resume, and when that resume was.
        double playedSeconds = 0;
        double resumedAt = 0;
    };
    struct Source {
        float volume = 1;
        std::optional<Voice> main;
        std::vector<Voice> oneShots;
    };

    double Now() const;
    bool Ended(const Voice& voice) const;
    Voice MakeVoice(const AudioPlayRequest& request, bool loop) const;
    void Record(EventKind kind, SourceId source, const AudioPlayRequest* request);
    Source* Find(SourceId source);
    const Source* Find(SourceId source) const;

    std::function<double()> m_Now;
    std::map<SourceId, Source> m_Sources;
    SourceId m_NextSource = 1;
    float m_MasterVolume = 1;
    std::vector<Event> m_Events;
};

} // namespace Engine
