#pragma once
/// The runtime's sound: the output that audio sources play through, with the
/// application's master volume (ApplicationSettings::masterVolume) applied to
/// it. Until the backend gives it a device output, sound goes to a
/// RecordingAudioOutput, so headless runs and tests work without a device.
///
/// The desktop game sets the SDL2_mixer output once the mixer is open:
///     AudioSystem::Of(runtime).SetOutput(std::make_unique<SdlMixerOutput>());

#include <memory>
#include <optional>

#include "platform/engine/AudioOutput.h"

namespace Engine {

class Runtime;

class AudioSystem {
public:
    /// Made by runtime.Service<AudioSystem>() (see Of); follows the current
    /// runtime's master volume every frame.
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The audio of a runtime.
    static AudioSystem& Of(Runtime& runtime);

    /// The output, with the master volume brought up to date.
    AudioOutput& Output();
    /// The output as a shared handle: clips and sources hold it weakly to tell
    /// when the output they used has been replaced.
    const std::shared_ptr<AudioOutput>& SharedOutput();

    /// Replaces the output. Everything playing on the old one stops; clips and
    /// sources move to the new one on their next use.
    void SetOutput(std::unique_ptr<AudioOutput> output);

private:
    void ApplyMasterVolume();

    Runtime* m_Runtime = nullptr;
    std::shared_ptr<AudioOutput> m_Output;
    /// Master volume last given to m_Output.
    std::optional<float> m_AppliedMasterVolume;
    int m_FrameHook = 0;
};

} // namespace Engine
