/*
 * Ties a sound file to samples decoded by the audio system's shared output. Load decodes at once,
 * while Samples reuses what is held or decodes again when that no longer fits the output. Release
 * drops only the clip's own reference, so other holders keep the data alive.
 */
#include "platform/engine/AudioClip.h"

#include "platform/engine/AudioSystem.h"
#include "platform/engine/Runtime.h"

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::Load(Runtime& runtime, std::string_view path)
{
    const std::optional<std::filesystem::path> file = runtime.GetResources().FindFile(path, {".wav", ".ogg"});
    if (!file)
        return nullptr;
    AudioSystem& audio = AudioSystem::Of(runtime);
    const std::shared_ptr<AudioOutput>& output = audio.SharedOutput();
    std::shared_ptr<AudioSamples> samples = output->Decode(*file);
    if (!samples)
        return nullptr;
    return std::make_shared<AudioClip>(file->stem().string(), *file, std::move(samples), output);
}

// Members initialise in declaration order, so the length is read before samples is moved away;
// declaring m_Samples first would make it 0.
AudioClip::AudioClip(std::string name, std::filesystem::path file, std::shared_ptr<AudioSamples> samples,
                     std::weak_ptr<AudioOutput> decoder)
    : m_Name(std::move(name))
    , m_File(std::move(file))
    , m_LengthSeconds(samples ? samples->LengthSeconds() : 0.0f)
    , m_Samples(std::move(samples))
    , m_Decoder(std::move(decoder))
{
}

AudioClip::~AudioClip() = default;

void AudioClip::Release()
{
    m_Samples.reset();
}

std::shared_ptr<AudioSamples> AudioClip::Samples(AudioSystem& audio)
{
    const std::shared_ptr<AudioOutput>& output = audio.SharedOutput();
    // An output that is gone locks to null, so its samples never match a live one.
    if (m_Samples && m_Decoder.lock() == output)
        return m_Samples;
    // After a failed decode the old length stays, and the next call tries again.
    m_Samples = output->Decode(m_File);
    m_Decoder = output;
    if (m_Samples)
        m_LengthSeconds = m_Samples->LengthSeconds();
    return m_Samples;
}

} // namespace Engine
