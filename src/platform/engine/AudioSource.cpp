/*
 * Forwards play, pause and volume calls to the runtime's audio output under an id that the output
 * issued to this source. Calls that start sound go through Connect, which opens the source in the
 * present output if needed; the others go through Connected and have no effect once the output
 * they used is gone. Volume, pitch and loop are kept here, so they carry over to a replacement
 * output.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSystem.h"
#include "platform/engine/Runtime.h"

namespace Engine {

AudioSource::~AudioSource()
{
    if (AudioOutput* output = Connected())
        output->CloseSource(m_SourceId);
}

AudioOutput* AudioSource::Connected() const
{
    // The lock ends with this function, so the pointer is good only while another owner, such as
    // AudioSystem, holds the output.
    const std::shared_ptr<AudioOutput> output = m_Output.lock();
    return output ? output.get() : nullptr;
}

AudioOutput* AudioSource::Connect()
{
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime)
        return nullptr;
    const std::shared_ptr<AudioOutput>& output = AudioSystem::Of(*runtime).SharedOutput();
    // An id belongs to one output. On first use or after a replacement the source takes a new id,
    // and the new output must be told the volume.
    if (m_Output.lock() != output) {
        m_Output = output;
        m_SourceId = output->OpenSource();
        output->SetSourceVolume(m_SourceId, m_Volume);
    }
    return output.get();
}

// Fills in samples, name and pitch, and returns false for a null clip or one without samples. Loop
// and volume scale are left to the callers.
bool AudioSource::MakeRequest(AudioSystem& audio, const std::shared_ptr<AudioClip>& clip, AudioPlayRequest& request) const
{
    if (!clip)
        return false;
    request.samples = clip->Samples(audio);
    if (!request.samples)
        return false;
    request.clipName = clip->Name();
    request.pitch = m_Pitch;
    return true;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    if (clip == m_Clip)
        return;
    // A paused clip would sound again at UnPause: it is stopped like a playing one.
    if (IsPlaying() || m_OwnClipPaused)
        Stop();
    m_Clip = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioOutput* output = Connected())
        output->SetSourceVolume(m_SourceId, m_Volume);
}

void AudioSource::SetPitch(float pitch)
{
    m_Pitch = std::clamp(pitch, AudioOutput::MIN_PITCH, AudioOutput::MAX_PITCH);
}

void AudioSource::Play()
{
    AudioOutput* output = Connect();
    if (!output)
        return;
    AudioPlayRequest request;
    // Connect has already returned null if there is no current runtime, so this dereference has
    // one.
    if (!MakeRequest(AudioSystem::Of(*Runtime::CurrentOrNull()), m_Clip, request))
        return;
    request.loop = m_Loop;
    output->Play(m_SourceId, request);
    // Reached only once the clip has started: a Play that gives up earlier leaves a paused clip
    // marked as paused.
    m_OwnClipPaused = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale)
{
    AudioOutput* output = Connect();
    if (!output)
        return;
    AudioPlayRequest request;
    if (!MakeRequest(AudioSystem::Of(*Runtime::CurrentOrNull()), clip, request))
        return;
    request.volumeScale = volumeScale;
    output->PlayOneShot(m_SourceId, request);
}

void AudioSource::Stop()
{
    m_OwnClipPaused = false;
    if (AudioOutput* output = Connected())
        output->Stop(m_SourceId);
}

void AudioSource::Pause()
{
    // Read before the output pauses, while IsPlaying can still be true. The "or" keeps the mark
    // through a second Pause.
    m_OwnClipPaused = m_OwnClipPaused || IsPlaying();
    if (AudioOutput* output = Connected())
        output->Pause(m_SourceId);
}

void AudioSource::UnPause()
{
    m_OwnClipPaused = false;
    if (AudioOutput* output = Connected())
        output->UnPause(m_SourceId);
}

bool AudioSource::IsPlaying() const
{
    const AudioOutput* output = Connected();
    return output && output->IsPlaying(m_SourceId);
}

} // namespace Engine
