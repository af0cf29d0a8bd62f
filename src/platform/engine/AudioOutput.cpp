/*
 * Imitates a sound device by bookkeeping alone: nothing runs in the background, and whether a
 * voice has ended is worked out from the clock whenever someone asks. Requests on a source look up
 * its id, change its voices or volume and append an event; an id that is not open is ignored and
 * leaves no event. Sounds and IsPlaying read the voices, while Events and EventsOf read the log,
 * which grows until it is cleared.
 */
#include "platform/engine/AudioOutput.h"

#include <algorithm>

#include "platform/engine/AudioWave.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Engine {

RecordingAudioOutput::RecordingAudioOutput(std::function<double()> now) : m_Now(std::move(now)) {}

double RecordingAudioOutput::Now() const
{
    // With neither a clock function nor a runtime, time stands still at 0, so voices don't age.
    if (m_Now)
        return m_Now();
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->GetTime().RealTimePrecise() : 0.0;
}

bool RecordingAudioOutput::Ended(const Voice& voice) const
{
    if (voice.loop)
        return false;
    // A paused voice counts only the time banked in playedSeconds. A 2 s voice that banked 1.5 s
    // and resumed at 10 ends when the clock reaches 10.5.
    const double played = voice.playedSeconds + (voice.paused ? 0.0 : Now() - voice.resumedAt);
    return played >= voice.durationSeconds;
}

RecordingAudioOutput::Voice RecordingAudioOutput::MakeVoice(const AudioPlayRequest& request, bool loop) const
{
    Voice voice;
    voice.clip = request.clipName;
    voice.pitch = request.pitch;
    // Duration is in clock seconds: a 4 s clip at pitch 2 lasts 2 s. The clamp also keeps the
    // divisor above zero, while voice.pitch keeps the value as requested. Callers must have
    // checked that samples is not null.
    voice.durationSeconds = request.samples->LengthSeconds() / std::clamp(request.pitch, MIN_PITCH, MAX_PITCH);
    voice.volumeScale = loop ? 1.0f : request.volumeScale;
    voice.loop = loop;
    voice.resumedAt = Now();
    return voice;
}

RecordingAudioOutput::Source* RecordingAudioOutput::Find(SourceId source)
{
    auto found = m_Sources.find(source);
    return found == m_Sources.end() ? nullptr : &found->second;
}

const RecordingAudioOutput::Source* RecordingAudioOutput::Find(SourceId source) const
{
    auto found = m_Sources.find(source);
    return found == m_Sources.end() ? nullptr : &found->second;
}

void RecordingAudioOutput::Record(EventKind kind, SourceId source, const AudioPlayRequest* request)
{
    Event event;
    event.kind = kind;
    event.source = source;
    // The volume is taken from the source as it stands now, so callers change it before recording.
    const Source* state = Find(source);
    event.volume = state ? state->volume : 0.0f;
    if (request) {
        event.clip = request->clipName;
        event.pitch = request->pitch;
        // A one-shot is logged as not looping even if the request asks for it, just as its voice
        // is made.
        event.loop = kind == EventKind::Play && request->loop;
        event.volumeScale = kind == EventKind::OneShot ? request->volumeScale : 1.0f;
        // Master 0.5, source 0.8 and a one-shot scale of 0.5 give 0.2. Events without a request
        // keep loudness 0.
        event.loudness = m_MasterVolume * event.volume * event.volumeScale;
    }
    m_Events.push_back(std::move(event));
}

std::shared_ptr<AudioSamples> RecordingAudioOutput::Decode(const std::filesystem::path& file)
{
    Event event;
    event.kind = EventKind::Decode;
    event.clip = file.string();
    // Recorded before the file is read, so failed decodes show up in the log too.
    m_Events.push_back(std::move(event));
    std::string error;
    const std::optional<float> length = ReadWaveLengthSeconds(file, error);
    if (!length) {
        Log::ErrorFormat("cannot read sound file {}: {}", file.string(), error);
        return nullptr;
    }
    return std::make_shared<AudioSamples>(*length);
}

AudioOutput::SourceId RecordingAudioOutput::OpenSource()
{
    // Ids count up and are not reused after a close, so a stale id can't reach a newer source.
    const SourceId id = m_NextSource++;
    m_Sources.emplace(id, Source{});
    return id;
}

void RecordingAudioOutput::CloseSource(SourceId source)
{
    if (!Find(source))
        return;
    // Must come before the erase, since Record looks the source up for its volume.
    Record(EventKind::Close, source, nullptr);
    m_Sources.erase(source);
}

void RecordingAudioOutput::SetSourceVolume(SourceId source, float volume)
{
    Source* state = Find(source);
    if (!state)
        return;
    state->volume = volume;
    Record(EventKind::SourceVolume, source, nullptr);
}

void RecordingAudioOutput::Play(SourceId source, const AudioPlayRequest& request)
{
    Source* state = Find(source);
    if (!state || !request.samples)
        return;
    // The new voice starts unpaused, even if the one it replaces was paused.
    state->main = MakeVoice(request, request.loop);
    Record(EventKind::Play, source, &request);
}

void RecordingAudioOutput::PlayOneShot(SourceId source, const AudioPlayRequest& request)
{
    Source* state = Find(source);
    if (!state || !request.samples)
        return;
    // Nothing signals the end of a one-shot, so finished ones are swept out here; otherwise the
    // list would grow with every shot until a Stop.
    std::erase_if(state->oneShots, [this](const Voice& voice) { return Ended(voice); });
    state->oneShots.push_back(MakeVoice(request, false));
    Record(EventKind::OneShot, source, &request);
}

void RecordingAudioOutput::Stop(SourceId source)
{
    Source* state = Find(source);
    if (!state)
        return;
    // Only the voices go; the source stays open with its volume.
    state->main.reset();
    state->oneShots.clear();
    Record(EventKind::Stop, source, nullptr);
}

void RecordingAudioOutput::Pause(SourceId source)
{
    Source* state = Find(source);
    if (!state)
        return;
    // One clock reading for all voices, so they are held at the same instant.
    const double now = Now();
    auto hold = [now](Voice& voice) {
        // A second pause must not bank time again: resumed at 10 and paused at 12, a voice has 2
        // s, and pausing again at 15 would wrongly add 5.
        if (voice.paused)
            return;
        voice.playedSeconds += now - voice.resumedAt;
        voice.paused = true;
    };
    if (state->main)
        hold(*state->main);
    for (Voice& voice : state->oneShots)
        hold(voice);
    Record(EventKind::Pause, source, nullptr);
}

void RecordingAudioOutput::UnPause(SourceId source)
{
    Source* state = Find(source);
    if (!state)
        return;
    const double now = Now();
    auto resume = [now](Voice& voice) {
        // Moving resumedAt on a running voice would lose the time played since its last resume.
        if (!voice.paused)
            return;
        voice.paused = false;
        voice.resumedAt = now;
    };
    if (state->main)
        resume(*state->main);
    for (Voice& voice : state->oneShots)
        resume(voice);
    Record(EventKind::UnPause, source, nullptr);
}

bool RecordingAudioOutput::IsPlaying(SourceId source) const
{
    const Source* state = Find(source);
    // One-shots don't count. A finished main voice stays stored until it is replaced or stopped,
    // hence the check on Ended.
    return state && state->main && !state->main->paused && !Ended(*state->main);
}

void RecordingAudioOutput::SetMasterVolume(float volume)
{
    m_MasterVolume = volume;
    Event event;
    event.kind = EventKind::MasterVolume;
    event.volume = volume;
    m_Events.push_back(std::move(event));
}

std::vector<RecordingAudioOutput::Event> RecordingAudioOutput::EventsOf(EventKind kind) const
{
    std::vector<Event> result;
    std::copy_if(m_Events.begin(), m_Events.end(), std::back_inserter(result), [kind](const Event& event) { return event.kind == kind; });
    return result;
}

std::vector<RecordingAudioOutput::Sound> RecordingAudioOutput::Sounds() const
{
    std::vector<Sound> result;
    auto add = [&](SourceId id, const Source& source, const Voice& voice, bool oneShot) {
        // Ended voices may still be stored, so they are filtered out here.
        if (Ended(voice))
            return;
        // Uses the present volumes, so the result can differ from the loudness logged when the
        // sound began.
        result.push_back({id, voice.clip, oneShot, voice.loop, voice.paused, voice.pitch, voice.volumeScale,
                          m_MasterVolume * source.volume * voice.volumeScale});
    };
    // Two passes put main clips ahead of all one-shots; within each pass the map yields sources by
    // ascending id, the order they were opened in.
    for (const auto& [id, source] : m_Sources)
        if (source.main)
            add(id, source, *source.main, false);
    for (const auto& [id, source] : m_Sources)
        for (const Voice& voice : source.oneShots)
            add(id, source, voice, true);
    return result;
}

std::optional<float> RecordingAudioOutput::SourceVolume(SourceId source) const
{
    const Source* state = Find(source);
    return state ? std::optional<float>(state->volume) : std::nullopt;
}

} // namespace Engine
