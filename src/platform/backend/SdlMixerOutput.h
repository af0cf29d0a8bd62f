#pragma once
/// The audio output on SDL2_mixer. It plays through the mixer that the SDL
/// platform opened (Mix_OpenAudio) and checks that it is open before every
/// use: while it is not, it logs one line and stays silent (clips still load,
/// with the length of a WAV file read from its header, and stay silent until
/// they are loaded again).
///
/// Each source's own clip plays on a mixer channel dedicated to that source
/// (looping there when asked); one-shots take any other free channel. A file
/// larger than STREAM_FROM_BYTES (the music) is not decoded whole: as a
/// source's own clip it streams from its file through the mixer's one music
/// stream, at normal pitch (a second streamed clip takes the stream over);
/// played as a one-shot it is decoded then. Pitch
/// resamples the decoded chunk when a sound starts, kept per pitch with the
/// clip's samples. Loudness (master × source volume × one-shot scale, clamped
/// to 0..1) is the channel volume on the mixer's 0..128 scale.
///
/// Use: AudioSystem::Of(runtime).SetOutput(std::make_unique<SdlMixerOutput>());

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/AudioOutput.h"

struct _Mix_Music;

namespace Engine {

class SdlMixerOutput final : public AudioOutput {
public:
    /// Mixer channels asked for on first use; more are added as sources need them.
    static constexpr int CHANNEL_COUNT = 32;
    /// Most channels ever used; past that the oldest one-shot makes way.
    static constexpr int MAXIMUM_CHANNEL_COUNT = 128;
    /// Sound files of more than this many bytes stream instead of being decoded whole.
    static constexpr std::uintmax_t STREAM_FROM_BYTES = 1024 * 1024;

    SdlMixerOutput() = default;
    /// Stops every sound this output started.
    ~SdlMixerOutput() override;
    SdlMixerOutput(const SdlMixerOutput&) = delete;
    SdlMixerOutput& operator=(const SdlMixerOutput&) = delete;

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

private:
    struct Channel {
        /// The source whose own clip plays here (0: a one-shot channel).
        SourceId dedicatedTo = 0;
        /// The source of the sound started here last.
        SourceId source = 0;
        float volumeScale = 1;
        /// Keeps the chunk alive while it may still be sounding.
        std::shared_ptr<AudioSamples> samples;
        /// Order of starts, to find the oldest one-shot.
        std::uint64_t startedAt = 0;
    };
    struct Source {
        float volume = 1;
        int channel = -1;
    };

    /// The mixer is open (channels allocated); logs once when it is not.
    bool Ready();
    bool MixerOpen() const;
    /// Grows the mixer's channels to `count` (at most the maximum); false if it cannot.
    bool GrowChannels(int count);
    int ChannelForOneShot();
    int DedicatedChannel(SourceId source, Source& state);
    void Start(int channel, SourceId source, const AudioPlayRequest& request, float volumeScale, bool loop);
    void ApplyVolume(int channel);
    void Halt(int channel);
    /// Streams a source's own clip through the music stream.
    void StartMusic(SourceId source, const AudioPlayRequest& request);
    void ApplyMusicVolume();
    /// Stops the music stream and lets its file go.
    void HaltMusic();

    std::vector<Channel> m_Channels;
    /// The source whose own clip streams through the music stream (0: none),
    /// and the stream, freed when it stops or is replaced.
    SourceId m_MusicSource = 0;
    std::shared_ptr<AudioSamples> m_MusicSamples;
    struct MusicCloser {
        void operator()(::_Mix_Music* music) const;
    };
    std::unique_ptr<::_Mix_Music, MusicCloser> m_Music;
    std::map<SourceId, Source> m_Sources;
    SourceId m_NextSource = 1;
    float m_MasterVolume = 1;
    std::uint64_t m_Starts = 0;
    bool m_SilenceLogged = false;
};

} // namespace Engine
