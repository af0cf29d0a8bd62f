#pragma once
/// Shared set-up of the audio tests: WAV files written into a private asset
/// root, a runtime on a manual clock sounding through a recording output, and
/// a scene holding an audio manager with its three sources.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioManager.h"
#include "platform/engine/AudioOutput.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/AudioSystem.h"
#include "platform/engine/Runtime.h"
#include "support/TestWorld.h"

namespace AudioTesting {

inline constexpr int RATE = 44100;

/// Writes a 16-bit PCM WAV of `frames` frames at RATE: a quiet 440 Hz tone.
inline void WriteWave(const std::filesystem::path& file, int frames, int channels = 1)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto put32 = [&out](std::uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); };
    auto put16 = [&out](std::uint16_t value) { out.write(reinterpret_cast<const char*>(&value), 2); };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    out.write("RIFF", 4);
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels));
    put32(RATE);
    put32(static_cast<std::uint32_t>(RATE * channels * 2));
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    for (int frame = 0; frame < frames; ++frame) {
        const auto sample = static_cast<std::int16_t>(3000 * std::sin(2 * 3.14159265358979 * 440 * frame / RATE));
        for (int channel = 0; channel < channels; ++channel)
            put16(static_cast<std::uint16_t>(sample));
    }
}

/// A runtime whose asset root is a fresh folder, with the recording output installed.
class AudioWorld {
public:
    AudioWorld()
        : m_World(MakeOptions(m_Assets))
    {
        auto output = std::make_unique<Engine::RecordingAudioOutput>();
        m_Output = output.get();
        Engine::AudioSystem::Of(Runtime()).SetOutput(std::move(output));
    }

    Testing::TestWorld& World() { return m_World; }
    Engine::Runtime& Runtime() { return m_World.Runtime(); }
    Engine::RecordingAudioOutput& Output() { return *m_Output; }
    const std::filesystem::path& AssetRoot() const { return m_Assets.Path(); }

    /// Writes the clip of a resource path ("Sounds/Sfx/Click") as a WAV of that many seconds.
    std::filesystem::path AddClip(std::string_view resourcePath, double seconds, std::string_view extension = ".wav")
    {
        std::filesystem::path file = m_Assets.Path() / std::string(resourcePath);
        file += std::string(extension);
        WriteWave(file, static_cast<int>(std::lround(seconds * RATE)));
        return file;
    }

    /// Sounds now heard of one clip.
    std::vector<Engine::RecordingAudioOutput::Sound> SoundsOf(std::string_view clip) const
    {
        std::vector<Engine::RecordingAudioOutput::Sound> result;
        for (const auto& sound : m_Output->Sounds())
            if (sound.clip == clip)
                result.push_back(sound);
        return result;
    }

    /// How many decodes were of a file whose path ends with `suffix`.
    int DecodesOf(std::string_view suffix) const
    {
        int count = 0;
        for (const auto& event : m_Output->EventsOf(Engine::RecordingAudioOutput::EventKind::Decode))
            if (event.clip.ends_with(suffix))
                ++count;
        return count;
    }

private:
    static Testing::TestWorldOptions MakeOptions(const Testing::TempFolder& assets)
    {
        Testing::TestWorldOptions options;
        options.assetRoot = assets.Path();
        return options;
    }

    Testing::TempFolder m_Assets;
    Testing::TestWorld m_World;
    Engine::RecordingAudioOutput* m_Output = nullptr;
};

/// The scene content of an audio manager: a root "AudioManager" with the
/// manager and three child objects carrying its music (looping), effects and
/// voice sources.
inline void AddAudioManager(Engine::Scene& scene, std::string name = "AudioManager")
{
    auto root = std::make_unique<Engine::Object>(std::move(name));
    auto source = [&root](const char* child) -> Engine::AudioSource& {
        return root->AddChild(std::make_unique<Engine::Object>(child)).AddComponent<Engine::AudioSource>();
    };
    Engine::AudioSource& bgm = source("Bgm");
    bgm.SetLoop(true);
    Engine::AudioSource& sfx = source("Sfx");
    Engine::AudioSource& voice = source("Voice");
    AudioManager& manager = root->AddComponent<AudioManager>();
    manager.m_BgmSource = &bgm;
    manager.m_SfxSource = &sfx;
    manager.m_VoiceSource = &voice;
    scene.AddRoot(std::move(root));
}

/// An AudioWorld whose first scene "Main" holds an audio manager.
class ManagerWorld : public AudioWorld {
public:
    ManagerWorld()
    {
        World().RegisterScene("Main", [](Engine::Scene& scene) { AddAudioManager(scene); });
    }

    /// Loads "Main" and returns its manager.
    AudioManager& Start()
    {
        World().LoadSceneNow("Main");
        return *AudioManager::instance();
    }

    static Engine::AudioSource& Bgm() { return *AudioManager::instance()->m_BgmSource; }
    static Engine::AudioSource& Sfx() { return *AudioManager::instance()->m_SfxSource; }
    static Engine::AudioSource& Voice() { return *AudioManager::instance()->m_VoiceSource; }
};

} // namespace AudioTesting
