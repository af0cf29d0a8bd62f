#pragma once
/// The one persistent player of all the game's sound: music on a music
/// source, effects on an effects source and voice on a voice source. Effect
/// and voice clips are loaded by name and kept in a cache; music clips are
/// loaded when they start and released when another replaces them. The music,
/// effects and voice volumes are read from the key-value store on first use.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

class AudioManager;

/// Class-level state of AudioManager, kept per runtime (a service of the
/// runtime) so each runtime starts afresh.
struct AudioManagerState {
    /// Cached volumes; empty: not yet read from the store.
    std::optional<float> bgmVolume;
    std::optional<float> sfxVolume;
    std::optional<float> voiceVolume;
    /// Volume scale given with the last music start.
    float bgmVolumeScale = 1.0f;
    /// The one live audio manager.
    Engine::Handle<AudioManager> instance;
};

class AudioManager : public Engine::Component {
public:
    /// Music volume when the store has none.
    static constexpr float DefaultBgmVolume = 1.0f;
    /// Effects volume when the store has none.
    static constexpr float DefaultSfxVolume = 1.0f;
    /// Voice volume when the store has none; also the fixed voice factor.
    static constexpr float DefaultVoiceVolume = 1.0f;
    /// Fixed music factor.
    static constexpr float DefaultBgmVolumeScale = 1.0f;
    /// Fixed effects factor.
    static constexpr float DefaultSfxVolumeScale = 1.0f;
    /// Voice counterpart of the fixed factors; voice uses DefaultVoiceVolume instead.
    static constexpr float DefaultVoiceVolumeScale = 1.0f;

    /// Store keys of the three volumes.
    static constexpr const char* PREF_SFX_VOLUME = "SFX_VOLUME";
    static constexpr const char* PREF_BGM_VOLUME = "BGM_VOLUME";
    static constexpr const char* PREF_VOICE_VOLUME = "VOICE_VOLUME";

    /// Resource folders of music, effect and voice clips, and the tap effect's name.
    std::string m_BgmPath = "Sounds/Bgm";
    std::string m_SfxPath = "Sounds/Sfx";
    std::string m_VoicePath = "Sounds/Voice";
    std::string m_ButtonTapSfx = "sfx_button_tap";
    /// The sources set by the scene. Operations on a source that is not set do nothing.
    Engine::Handle<Engine::AudioSource> m_BgmSource;
    Engine::Handle<Engine::AudioSource> m_SfxSource;
    Engine::Handle<Engine::AudioSource> m_VoiceSource;

    /// The first manager created in this runtime while it lives, else nullptr.
    static AudioManager* instance();

    /// The music volume: read from "BGM_VOLUME" (default DefaultBgmVolume) on
    /// first use, then cached for the run.
    static float BgmVolume();
    /// Caches v; the live manager's music source volume becomes
    /// bgmVolumeScale × DefaultBgmVolumeScale × v at once. With no live manager
    /// the value is kept and applied when a manager registers.
    static void SetBgmVolume(float v);
    /// The effects volume ("SFX_VOLUME", default DefaultSfxVolume), read once.
    static float SfxVolume();
    /// Caches v; it takes effect at the next effect start.
    static void SetSfxVolume(float v);
    /// The voice volume ("VOICE_VOLUME", default DefaultVoiceVolume), read once.
    static float VoiceVolume();
    /// Caches v; it takes effect at the next voice start.
    static void SetVoiceVolume(float v);
    /// Writes the three volumes to the store (reading any never read) and flushes it.
    static void Save();

    /// The resource folders of music, effects and voice.
    const std::string& bgmPath() const { return m_BgmPath; }
    const std::string& sfxPath() const { return m_SfxPath; }
    const std::string& voicePath() const { return m_VoicePath; }
    /// The voice source, or nullptr when the scene set none.
    Engine::AudioSource* voiceSource() const { return m_VoiceSource.Get(); }
    /// true pauses the music, false lets it go on.
    void pauseBgm(bool v);

    /// Registers as instance and survives scene loads, or, when a manager is
    /// registered already, destroys its own object.
    void Awake() override;

    /// Starts the music clip of that name at volumeScale × BgmVolume. The same
    /// clip already playing goes on (with the new volume); another clip is
    /// stopped and released first. A missing clip leaves the source silent.
    void PlayBgm(const std::string& audioName, float volumeScale = 1.0f);
    /// Stops the music; with clearClip also releases its clip and forgets it.
    void StopBgm(bool clearClip);

    /// Plays the effect of that name (cached on first use) at
    /// SfxVolume × volumeScale: as a one-shot (overlapping, at that volume
    /// squared) or as the effects source's own clip with the loop flag.
    void PlaySfx(const std::string& audioName, float volumeScale = 1.0f, bool oneShot = true, bool isLoop = false);
    /// A uniformly random name of the array as a one-shot; nothing for an empty array.
    void PlaySfx(std::span<const std::string> array, float volumeScale);
    /// A uniformly random clip of the array; nothing for an empty array.
    void PlaySfx(std::span<const std::shared_ptr<Engine::AudioClip>> array, float volumeScale);
    /// Plays the clip once on the effects source at SfxVolume × volumeScale,
    /// leaving the source's volume as it is.
    void PlaySfx(const std::shared_ptr<Engine::AudioClip>& audioClip, float volumeScale);
    /// The tap effect m_ButtonTapSfx as a one-shot.
    void PlayButtonTapSfx();
    /// Stops the effects source.
    void StopSfx();
    /// Length in seconds of the cached clip of that name; 0 when not cached or
    /// cached as missing.
    float GetLength(const std::string& audioName) const;

    /// Plays the voice clip of that name (cached like effects, sharing one
    /// cache) at VoiceVolume × volumeScale, as a one-shot or as the voice
    /// source's own clip.
    void PlayVoice(const std::string& audioName, float volumeScale, bool playOneShot);
    /// Plays the clip once on the voice source; returns its length, 0 for no clip.
    float PlayVoice(const std::shared_ptr<Engine::AudioClip>& audioClip, float volumeScale);
    /// Pitch of voice started from now on.
    void SetVoicePitch(float pitch);

    /// Loads path + "/" + audioName into the cache unless the name is cached.
    /// A missing clip is logged once as an error and cached as missing.
    void CacheClip(const std::string& path, const std::string& audioName);
    /// Caches the clip under the name unless the name is cached.
    void CacheClip(std::shared_ptr<Engine::AudioClip> clip, const std::string& audioName);
    /// CacheClip from the effects folder, for one name or each name in order.
    void CacheSfx(const std::string& audioName);
    void CacheSfx(std::span<const std::string> array);
    /// Forgets the cached name, first releasing its clip when unloadClip is set.
    void ClearCacheClip(const std::string& audioName, bool unloadClip);
    /// Releases every cached clip and empties the cache.
    void ClearCacheClip();
    /// Accepted and ignored: the music does not fade.
    void Fadeout();

private:
    static AudioManagerState& State();
    /// The cached clip of that name (nullptr when missing or not cached).
    std::shared_ptr<Engine::AudioClip> Cached(const std::string& audioName) const;
    void ApplyBgmVolume();

    std::map<std::string, std::shared_ptr<Engine::AudioClip>, std::less<>> m_AudioDict;
    bool m_PauseBgm = false;
};
