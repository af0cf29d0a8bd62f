/*
 * Keeps the output's master volume equal to the application's, checking in the input pass of each
 * frame and whenever the output is handed out. The volume is sent only when it differs from the
 * last value sent.
 */
#include "platform/engine/AudioSystem.h"

#include "platform/engine/Runtime.h"

namespace Engine {

AudioSystem::AudioSystem()
    : m_Runtime(Runtime::CurrentOrNull())
    , m_Output(std::make_shared<RecordingAudioOutput>())
{
    // The hook captures this, so the destructor has to remove it.
    if (m_Runtime)
        m_FrameHook = m_Runtime->AddFrameHook(FramePass::Input, [this] { ApplyMasterVolume(); });
}

AudioSystem::~AudioSystem()
{
    if (m_Runtime && m_FrameHook)
        m_Runtime->RemoveFrameHook(m_FrameHook);
}

AudioSystem& AudioSystem::Of(Runtime& runtime)
{
    return runtime.Service<AudioSystem>();
}

AudioOutput& AudioSystem::Output()
{
    return *SharedOutput();
}

const std::shared_ptr<AudioOutput>& AudioSystem::SharedOutput()
{
    ApplyMasterVolume();
    return m_Output;
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output)
{
    // Ignoring null keeps m_Output set at all times, which Output relies on.
    if (!output)
        return;
    m_Output = std::move(output);
    m_AppliedMasterVolume.reset();
    ApplyMasterVolume();
}

void AudioSystem::ApplyMasterVolume()
{
    if (!m_Runtime)
        return;
    const float master = m_Runtime->Application().masterVolume;
    // An empty optional equals no float, so a new output is sent the volume even if it has not
    // changed.
    if (master == m_AppliedMasterVolume)
        return;
    m_AppliedMasterVolume = master;
    m_Output->SetMasterVolume(master);
}

} // namespace Engine
