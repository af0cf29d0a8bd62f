/*
 * Turns play requests from numbered sources into SDL2_mixer channel and music calls. Decode picks
 * the kind of samples a clip gets, and that kind later decides its path: decoded chunks go through
 * Start onto a channel, a streamed clip played as a source's own goes through StartMusic, and
 * samples with only a length stay silent. Slot i of m_Channels describes mixer channel i, and its
 * shared pointer keeps the chunk alive while the mixer reads it. Public methods check that the
 * mixer is open before touching it, and the private helpers rely on that check.
 */
#include "platform/backend/SdlMixerOutput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/engine/AudioWave.h"
#include "platform/engine/Log.h"

namespace Engine {

namespace {

/// A clip decoded by the mixer into its own format, with the chunks resampled
/// for the pitches it has been played at.
class MixerSamples final : public AudioSamples {
public:
    MixerSamples(Mix_Chunk* chunk, float lengthSeconds) : AudioSamples(lengthSeconds), m_Chunk(chunk) {}
    ~MixerSamples() override
    {
        // Freeing a chunk halts the channels playing it; the pitched ones go first.
        m_Pitched.clear();
        Mix_FreeChunk(m_Chunk);
    }

    /// The chunk for a pitch; the unchanged chunk where resampling fails.
    Mix_Chunk* ForPitch(float pitch);

private:
    // Held by unique_ptr, so the buffer stays put while the mixer reads from it. The destructor
    // body runs before `data` is destroyed, so the chunk goes before the bytes it points to.
    struct Pitched {
        std::vector<Uint8> data;
        /// Refers to `data`, which outlives it.
        Mix_Chunk* chunk = nullptr;
        ~Pitched()
        {
            if (chunk)
                Mix_FreeChunk(chunk);
        }
    };

    std::unique_ptr<Pitched> Resample(int pitchThousandths) const;

    Mix_Chunk* m_Chunk;
    /// By pitch in thousandths; an entry without a chunk marks a failed resampling.
    std::map<long, std::unique_ptr<Pitched>> m_Pitched;
};

// Rounding to thousandths bounds the number of copies: 1.0004 gives key 1000 and plays the
// original, 1.5 gives 1500 and is resampled once. A failed attempt is stored too, so it is neither
// repeated nor logged again for that pitch.
Mix_Chunk* MixerSamples::ForPitch(float pitch)
{
    const long key = std::lround(pitch * 1000.0f);
    if (key == 1000)
        return m_Chunk;
    auto found = m_Pitched.find(key);
    if (found == m_Pitched.end())
        found = m_Pitched.emplace(key, Resample(static_cast<int>(key))).first;
    return found->second->chunk ? found->second->chunk : m_Chunk;
}

// Returns an entry in every case, with a null chunk on failure, because ForPitch dereferences what
// it finds in the map. At 44100 Hz and pitch 1500 the samples are declared as 66150 Hz; converting
// them to 44100 leaves two thirds as many, which play 1.5 times as fast.
std::unique_ptr<MixerSamples::Pitched> MixerSamples::Resample(int pitchThousandths) const
{
    auto pitched = std::make_unique<Pitched>();
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels))
        return pitched;
    // Played back at the mixer's rate, samples taken as if recorded at
    // pitch × that rate come out faster and higher by the pitch.
    const int recordedRate = static_cast<int>(std::lround(static_cast<double>(frequency) * pitchThousandths / 1000.0));
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), recordedRate, format,
                                                 static_cast<Uint8>(channels), frequency);
    if (!stream) {
        Log::ErrorFormat("cannot change the pitch of a sound: {}", SDL_GetError());
        return pitched;
    }
    // Without the flush the stream holds back the last samples while it waits for more input, and
    // the end of the sound would be missing.
    if (SDL_AudioStreamPut(stream, m_Chunk->abuf, static_cast<int>(m_Chunk->alen)) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        pitched->data.resize(static_cast<size_t>(std::max(0, SDL_AudioStreamAvailable(stream))));
        const int got = SDL_AudioStreamGet(stream, pitched->data.data(), static_cast<int>(pitched->data.size()));
        pitched->data.resize(static_cast<size_t>(std::max(0, got)));
    }
    SDL_FreeAudioStream(stream);
    if (pitched->data.empty()) {
        Log::ErrorFormat("cannot change the pitch of a sound: {}", SDL_GetError());
        return pitched;
    }
    // The chunk points into `data` without copying it, so the vector must not be resized from here
    // on.
    pitched->chunk = Mix_QuickLoad_RAW(pitched->data.data(), static_cast<Uint32>(pitched->data.size()));
    if (!pitched->chunk)
        Log::ErrorFormat("cannot change the pitch of a sound: {}", Mix_GetError());
    return pitched;
}

/// A long sound that is read from its file while it plays; decoded whole
/// only if it is played as a one-shot.
class StreamedSamples final : public AudioSamples {
public:
    StreamedSamples(std::filesystem::path file, float lengthSeconds) : AudioSamples(lengthSeconds), m_File(std::move(file)) {}

    const std::filesystem::path& File() const { return m_File; }
    /// The whole sound decoded (made on first use), or nullptr after a log line.
    MixerSamples* Decoded();

private:
    std::filesystem::path m_File;
    std::unique_ptr<MixerSamples> m_Decoded;
    bool m_Failed = false;
};

// m_Failed remembers a file that could not be read, so repeated one-shots of it cost no further
// disk access or log lines.
MixerSamples* StreamedSamples::Decoded()
{
    if (!m_Decoded && !m_Failed) {
        if (Mix_Chunk* chunk = Mix_LoadWAV(m_File.string().c_str()))
            m_Decoded = std::make_unique<MixerSamples>(chunk, LengthSeconds());
        else
            Log::ErrorFormat("cannot read sound file {}: {}", m_File.string(), Mix_GetError());
        m_Failed = !m_Decoded;
    }
    return m_Decoded.get();
}

} // namespace

void SdlMixerOutput::MusicCloser::operator()(Mix_Music* music) const
{
    Mix_FreeMusic(music);
}

// Only channels with samples in their slot are halted. This happens before the members are
// destroyed, since dropping a slot's samples may free the chunk being played.
SdlMixerOutput::~SdlMixerOutput()
{
    if (!MixerOpen())
        return;
    HaltMusic();
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].samples)
            Mix_HaltChannel(static_cast<int>(i));
}

// Mix_QuerySpec returns how often the device has been opened, so 0 means closed. The mixer is
// asked each time because it is opened and closed outside this class.
bool SdlMixerOutput::MixerOpen() const
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

bool SdlMixerOutput::Ready()
{
    if (!MixerOpen()) {
        if (!m_SilenceLogged) {
            Log::Info("audio output is not open: sounds are silent");
            m_SilenceLogged = true;
        }
        return false;
    }
    // A mixer opened again starts with its default channels.
    if (Mix_AllocateChannels(-1) < static_cast<int>(m_Channels.size()) || m_Channels.empty())
        return GrowChannels(std::max(CHANNEL_COUNT, static_cast<int>(m_Channels.size())));
    return true;
}

// The mixer is only ever asked for more channels, since a smaller count would cut off sounds on
// the channels above it. After a reopening the slots may already suffice and just the mixer grows.
// At the maximum a larger request is cut to 128 and still returns true, so callers must compare
// the size to learn whether slots were added.
bool SdlMixerOutput::GrowChannels(int count)
{
    count = std::min(count, MAXIMUM_CHANNEL_COUNT);
    if (Mix_AllocateChannels(-1) < count)
        Mix_AllocateChannels(count);
    if (Mix_AllocateChannels(-1) < count)
        return false;
    if (static_cast<int>(m_Channels.size()) >= count)
        return static_cast<int>(m_Channels.size()) > 0;
    m_Channels.resize(static_cast<size_t>(count));
    return true;
}

// Tries a free channel, then new ones, then the oldest one-shot. With 32 busy channels it grows to
// 64 and returns 32, the first new index. A paused channel still counts as playing, so it is not
// taken as free. Returns -1 when every channel is dedicated.
int SdlMixerOutput::ChannelForOneShot()
{
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].dedicatedTo == 0 && !Mix_Playing(static_cast<int>(i)))
            return static_cast<int>(i);
    const int grown = static_cast<int>(m_Channels.size());
    if (GrowChannels(grown + CHANNEL_COUNT) && static_cast<int>(m_Channels.size()) > grown)
        return grown;
    int oldest = -1;
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].dedicatedTo == 0 && (oldest < 0 || m_Channels[i].startedAt < m_Channels[static_cast<size_t>(oldest)].startedAt))
            oldest = static_cast<int>(i);
    if (oldest >= 0)
        Halt(oldest);
    return oldest;
}

// The channel is taken on the source's first Play and kept until CloseSource. If none could be
// had, the -1 stays and the next Play tries again.
int SdlMixerOutput::DedicatedChannel(SourceId source, Source& state)
{
    if (state.channel < 0) {
        state.channel = ChannelForOneShot();
        if (state.channel >= 0)
            m_Channels[static_cast<size_t>(state.channel)].dedicatedTo = source;
    }
    return state.channel;
}

// For example, master 0.5 × source 0.8 × scale 1 is 0.4, and 0.4 × 128 rounds to 51. A slot whose
// source is unknown gets volume 0.
void SdlMixerOutput::ApplyVolume(int channel)
{
    const Channel& slot = m_Channels[static_cast<size_t>(channel)];
    auto source = m_Sources.find(slot.source);
    const float sourceVolume = source == m_Sources.end() ? 0.0f : source->second.volume;
    const float loudness = std::clamp(m_MasterVolume * sourceVolume * slot.volumeScale, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(loudness * MIX_MAX_VOLUME)));
}

// The mixer stops before the slot drops its samples, as that may free the chunk. Clearing the
// source keeps later volume, pause and stop calls from acting on this slot.
void SdlMixerOutput::Halt(int channel)
{
    Mix_HaltChannel(channel);
    Channel& slot = m_Channels[static_cast<size_t>(channel)];
    slot.samples.reset();
    slot.source = 0;
}

void SdlMixerOutput::Start(int channel, SourceId source, const AudioPlayRequest& request, float volumeScale, bool loop)
{
    // Samples decoded while the mixer was closed have nothing to play.
    auto* samples = dynamic_cast<MixerSamples*>(request.samples.get());
    if (auto* streamed = dynamic_cast<StreamedSamples*>(request.samples.get()))
        samples = streamed->Decoded();
    if (!samples)
        return;
    Mix_Chunk* chunk = samples->ForPitch(std::clamp(request.pitch, MIN_PITCH, MAX_PITCH));
    // The old sound must stop before slot.samples is replaced, which may release its chunk.
    Mix_HaltChannel(channel);
    Channel& slot = m_Channels[static_cast<size_t>(channel)];
    slot.source = source;
    slot.volumeScale = volumeScale;
    slot.samples = request.samples;
    slot.startedAt = ++m_Starts;
    // Needs the slot's source and scale set above, and comes before playing so that the sound does
    // not begin at the channel's previous loudness.
    ApplyVolume(channel);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::ErrorFormat("cannot play sound {}: {}", request.clipName, Mix_GetError());
        slot.samples.reset();
        slot.source = 0;
    }
}

// The caller must have checked that the samples are a StreamedSamples, as the cast here does not.
// The running stream is halted first, whichever source owns it; if loading then fails, no source
// owns the stream.
void SdlMixerOutput::StartMusic(SourceId source, const AudioPlayRequest& request)
{
    auto* streamed = static_cast<StreamedSamples*>(request.samples.get());
    HaltMusic();
    m_Music.reset(Mix_LoadMUS(streamed->File().string().c_str()));
    if (!m_Music) {
        Log::ErrorFormat("cannot play sound {}: {}", request.clipName, Mix_GetError());
        return;
    }
    m_MusicSource = source;
    m_MusicSamples = request.samples;
    ApplyMusicVolume();
    // Music counts how often it is played, so 1 means once, whereas a channel counts extra repeats
    // and takes 0 for once.
    if (Mix_PlayMusic(m_Music.get(), request.loop ? -1 : 1) < 0) {
        Log::ErrorFormat("cannot play sound {}: {}", request.clipName, Mix_GetError());
        HaltMusic();
    }
}

void SdlMixerOutput::ApplyMusicVolume()
{
    auto source = m_Sources.find(m_MusicSource);
    const float sourceVolume = source == m_Sources.end() ? 0.0f : source->second.volume;
    const float loudness = std::clamp(m_MasterVolume * sourceVolume, 0.0f, 1.0f);
    Mix_VolumeMusic(static_cast<int>(std::lround(loudness * MIX_MAX_VOLUME)));
}

void SdlMixerOutput::HaltMusic()
{
    if (m_Music)
        Mix_HaltMusic();
    m_Music.reset();
    m_MusicSamples.reset();
    m_MusicSource = 0;
}

// A file of exactly 1048576 bytes is still decoded whole. If the size cannot be read, the file
// goes to Mix_LoadWAV, whose failure is logged. Where only the header is read, an unreadable
// length becomes 0.
std::shared_ptr<AudioSamples> SdlMixerOutput::Decode(const std::filesystem::path& file)
{
    std::error_code sizeError;
    const std::uintmax_t bytes = std::filesystem::file_size(file, sizeError);
    if (!Ready() || (!sizeError && bytes > STREAM_FROM_BYTES)) {
        std::string error;
        const float length = ReadWaveLengthSeconds(file, error).value_or(0.0f);
        if (!MixerOpen())
            return std::make_shared<AudioSamples>(length);
        return std::make_shared<StreamedSamples>(file, length);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        Log::ErrorFormat("cannot read sound file {}: {}", file.string(), Mix_GetError());
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The chunk is already in the mixer's format, so the length follows from that. In 16-bit
    // stereo a frame is 4 bytes: 176400 bytes are 44100 frames, or one second at 44100 Hz. The
    // zero checks below avoid dividing by zero if the query fails.
    const Uint32 bytesPerFrame = static_cast<Uint32>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<Uint32>(channels);
    const float length = bytesPerFrame && frequency ? static_cast<float>(static_cast<double>(chunk->alen / bytesPerFrame) / frequency) : 0.0f;
    return std::make_shared<MixerSamples>(chunk, length);
}

// Ids count up from 1, because 0 stands for no source in the slots and in m_MusicSource.
AudioOutput::SourceId SdlMixerOutput::OpenSource()
{
    const SourceId id = m_NextSource++;
    m_Sources.emplace(id, Source{});
    return id;
}

// Stop comes first, while the source is still known, and also ends its one-shots. Then its channel
// returns to the one-shot pool.
void SdlMixerOutput::CloseSource(SourceId source)
{
    auto found = m_Sources.find(source);
    if (found == m_Sources.end())
        return;
    Stop(source);
    if (found->second.channel >= 0)
        m_Channels[static_cast<size_t>(found->second.channel)].dedicatedTo = 0;
    m_Sources.erase(found);
}

// The volume is stored even while the mixer is closed, so later starts use it. One-shots already
// sounding change as well.
void SdlMixerOutput::SetSourceVolume(SourceId source, float volume)
{
    auto found = m_Sources.find(source);
    if (found == m_Sources.end())
        return;
    found->second.volume = volume;
    if (!MixerOpen())
        return;
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].source == source)
            ApplyVolume(static_cast<int>(i));
    if (source == m_MusicSource)
        ApplyMusicVolume();
}

// A source has one own clip at a time, on its channel or on the music stream, so starting one kind
// ends the other. A stream needs no channel and plays even if none could be had.
void SdlMixerOutput::Play(SourceId source, const AudioPlayRequest& request)
{
    auto found = m_Sources.find(source);
    if (found == m_Sources.end() || !request.samples || !Ready())
        return;
    const int channel = DedicatedChannel(source, found->second);
    if (dynamic_cast<StreamedSamples*>(request.samples.get())) {
        // The source's own clip is now the stream: what its channel played stops.
        if (channel >= 0 && m_Channels[static_cast<size_t>(channel)].source == source)
            Halt(channel);
        StartMusic(source, request);
        return;
    }
    if (source == m_MusicSource)
        HaltMusic();
    if (channel >= 0)
        Start(channel, source, request, 1.0f, request.loop);
}

// Takes a channel apart from the source's own, so one-shots overlap each other and the source's
// clip.
void SdlMixerOutput::PlayOneShot(SourceId source, const AudioPlayRequest& request)
{
    if (!m_Sources.contains(source) || !request.samples || !Ready())
        return;
    const int channel = ChannelForOneShot();
    if (channel >= 0)
        Start(channel, source, request, request.volumeScale, false);
}

void SdlMixerOutput::Stop(SourceId source)
{
    if (!MixerOpen())
        return;
    if (source == m_MusicSource)
        HaltMusic();
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].source == source)
            Halt(static_cast<int>(i));
}

void SdlMixerOutput::Pause(SourceId source)
{
    if (!MixerOpen())
        return;
    if (source == m_MusicSource && Mix_PlayingMusic())
        Mix_PauseMusic();
    // A slot keeps its source after its sound has run out, so Mix_Playing is needed to pick those
    // still in use.
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].source == source && Mix_Playing(static_cast<int>(i)))
            Mix_Pause(static_cast<int>(i));
}

void SdlMixerOutput::UnPause(SourceId source)
{
    if (!MixerOpen())
        return;
    if (source == m_MusicSource && Mix_PausedMusic())
        Mix_ResumeMusic();
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].source == source && Mix_Paused(static_cast<int>(i)))
            Mix_Resume(static_cast<int>(i));
}

// Answers for the source's own clip only; one-shots do not count. The mixer reports paused sounds
// as playing, hence the separate paused checks.
bool SdlMixerOutput::IsPlaying(SourceId source) const
{
    auto found = m_Sources.find(source);
    if (found == m_Sources.end() || !MixerOpen())
        return false;
    if (source == m_MusicSource)
        return Mix_PlayingMusic() && !Mix_PausedMusic();
    if (found->second.channel < 0)
        return false;
    // The slot's source is compared because Halt clears it when the clip is stopped.
    const int channel = found->second.channel;
    return m_Channels[static_cast<size_t>(channel)].source == source && Mix_Playing(channel) && !Mix_Paused(channel);
}

void SdlMixerOutput::SetMasterVolume(float volume)
{
    m_MasterVolume = volume;
    if (!MixerOpen())
        return;
    if (m_MusicSource != 0)
        ApplyMusicVolume();
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].source != 0)
            ApplyVolume(static_cast<int>(i));
}

} // namespace Engine
