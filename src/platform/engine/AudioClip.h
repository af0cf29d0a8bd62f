#pragma once
/// A sound loaded from the resources: its name, its length and its decoded
/// samples. Shared by whoever holds it (caches, sources); the samples go when
/// the clip is released or the last holder lets go.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AudioOutput;
class AudioSamples;
class AudioSystem;
class Runtime;

class AudioClip {
public:
    /// Loads the clip at a resource path ("Sounds/Sfx/Click"): the file with
    /// that path under the asset root plus ".wav", else plus ".ogg", decoded by
    /// the runtime's audio output. nullptr when there is no such file (nothing
    /// is logged: callers say what was missing) or when it cannot be decoded
    /// (the output logs why).
    static std::shared_ptr<AudioClip> Load(Runtime& runtime, std::string_view path);

    /// A clip of samples already decoded by `decoder` from `file`.
    AudioClip(std::string name, std::filesystem::path file, std::shared_ptr<AudioSamples> samples,
              std::weak_ptr<AudioOutput> decoder);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The file name without its extension ("Click").
    const std::string& Name() const { return m_Name; }
    /// Duration in seconds at normal pitch (known after a release too).
    float Length() const { return m_LengthSeconds; }
    /// The file the clip was loaded from.
    const std::filesystem::path& File() const { return m_File; }
    /// The decoded samples are held.
    bool IsLoaded() const { return m_Samples != nullptr; }

    /// Releases the decoded samples. Sounds already playing may finish; a later
    /// play decodes the file again.
    void Release();

    /// The samples for the present output of `audio`: decoded again after a
    /// release, or when the output was replaced since the last decode. nullptr
    /// when the file can no longer be decoded.
    std::shared_ptr<AudioSamples> Samples(AudioSystem& audio);

private:
    std::string m_Name;
    std::filesystem::path m_File;
    float m_LengthSeconds = 0;
    std::shared_ptr<AudioSamples> m_Samples;
    std::weak_ptr<AudioOutput> m_Decoder;
};

} // namespace Engine
