/*
 * Turns volume settings and clip names into calls on three audio sources. The volumes and the
 * handle to the live manager sit in a state object held by the runtime, so the static volume
 * functions work with no manager in the scene. Named effects and voices pass through a shared clip
 * cache before they play, while music is loaded straight onto its source. The setters change the
 * cached volume alone; Save must follow for the value to reach the store.
 */
#include "audio/AudioManager.h"

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace {

// The store is asked once, while `cached` is empty. A value put there by a setter therefore wins
// over the stored one, and later changes made directly in the store go unnoticed.
float ReadVolume(std::optional<float>& cached, const char* key, float defaultValue)
{
    if (!cached)
        cached = Engine::Runtime::Current().Store().GetFloat(key, defaultValue);
    return *cached;
}

} // namespace

AudioManagerState& AudioManager::State()
{
    return Engine::Runtime::Current().Service<AudioManagerState>();
}

AudioManager* AudioManager::instance()
{
    return State().instance.Get();
}

float AudioManager::BgmVolume()
{
    return ReadVolume(State().bgmVolume, PREF_BGM_VOLUME, DefaultBgmVolume);
}

void AudioManager::SetBgmVolume(float v)
{
    State().bgmVolume = v;
    if (AudioManager* manager = instance())
        manager->ApplyBgmVolume();
}

float AudioManager::SfxVolume()
{
    return ReadVolume(State().sfxVolume, PREF_SFX_VOLUME, DefaultSfxVolume);
}

void AudioManager::SetSfxVolume(float v)
{
    State().sfxVolume = v;
}

float AudioManager::VoiceVolume()
{
    return ReadVolume(State().voiceVolume, PREF_VOICE_VOLUME, DefaultVoiceVolume);
}

void AudioManager::SetVoiceVolume(float v)
{
    State().voiceVolume = v;
}

void AudioManager::Save()
{
    Engine::KeyValueStore& store = Engine::Runtime::Current().Store();
    store.SetFloat(PREF_BGM_VOLUME, BgmVolume());
    store.SetFloat(PREF_SFX_VOLUME, SfxVolume());
    store.SetFloat(PREF_VOICE_VOLUME, VoiceVolume());
    store.Flush();
}

void AudioManager::ApplyBgmVolume()
{
    // Uses the scale of the last PlayBgm, so a new setting keeps a quiet track quiet: scale 0.5
    // and volume 0.8 give 0.5 × 1 × 0.8 = 0.4.
    if (Engine::AudioSource* source = m_BgmSource.Get())
        source->SetVolume(State().bgmVolumeScale * DefaultBgmVolumeScale * BgmVolume());
}

void AudioManager::pauseBgm(bool v)
{
    m_PauseBgm = v;
    Engine::AudioSource* source = m_BgmSource.Get();
    if (!source)
        return;
    if (v)
        source->Pause();
    else
        source->UnPause();
}

void AudioManager::Awake()
{
    AudioManagerState& state = State();
    // The handle is empty once the registered manager is gone, so a newcomer can take its place. A
    // duplicate leaves before it can overwrite the instance or be kept across scene loads.
    if (state.instance && state.instance.Get() != this) {
        GetObject().Destroy();
        return;
    }
    state.instance = this;
    GetRuntime().DontDestroyOnLoad(GetObject());
    // A music volume set before any manager lived takes effect now.
    if (state.bgmVolume)
        ApplyBgmVolume();
}

void AudioManager::PlayBgm(const std::string& audioName, float volumeScale)
{
    // Stored before the source is checked, since ApplyBgmVolume needs it whenever the music volume
    // changes later.
    State().bgmVolumeScale = volumeScale;
    Engine::AudioSource* source = m_BgmSource.Get();
    if (!source)
        return;
    source->SetVolume(State().bgmVolumeScale * BgmVolume() * DefaultBgmVolumeScale);
    const std::shared_ptr<Engine::AudioClip>& current = source->GetClip();
    if (current && current->Name() == audioName) {
        // The same clip, when stopped or paused, skips the load and goes on to Play below.
        if (source->IsPlaying())
            return;
    } else {
        if (current)
            StopBgm(true);
        const std::string path = m_BgmPath + "/" + audioName;
        std::shared_ptr<Engine::AudioClip> clip = Engine::AudioClip::Load(GetRuntime(), path);
        // A failed load still reaches SetClip, so the source ends up with null and not the old
        // track. Nothing is remembered about the failure, so the next call with this name tries to
        // load again.
        if (!clip)
            Engine::Log::InfoFormat("music not found: {}", path);
        source->SetClip(std::move(clip));
    }
    source->Play();
}

void AudioManager::StopBgm(bool clearClip)
{
    Engine::AudioSource* source = m_BgmSource.Get();
    if (!source)
        return;
    if (source->IsPlaying())
        source->Stop();
    if (clearClip && source->GetClip()) {
        // The clip is reached through the source, so it must be released before the source lets go
        // of it.
        source->GetClip()->Release();
        source->SetClip(nullptr);
    }
}

void AudioManager::PlaySfx(const std::string& audioName, float volumeScale, bool oneShot, bool isLoop)
{
    CacheClip(m_SfxPath, audioName);
    Engine::AudioSource* source = m_SfxSource.Get();
    if (!source)
        return;
    source->SetVolume(SfxVolume() * DefaultSfxVolumeScale * volumeScale);
    std::shared_ptr<Engine::AudioClip> clip = Cached(audioName);
    if (oneShot) {
        // The volume counts twice here, on the source and in the call: SfxVolume 0.5 with scale 1
        // is heard at 0.5 × 0.5 = 0.25.
        source->PlayOneShot(clip, source->GetVolume());
        return;
    }
    source->SetLoop(isLoop);
    source->SetClip(std::move(clip));
    source->Play();
}

void AudioManager::PlaySfx(std::span<const std::string> array, float volumeScale)
{
    if (array.empty())
        return;
    // Relies on Range leaving out its upper bound: three names give index 0, 1 or 2. The empty
    // check above keeps the range from being empty.
    const int index = GetRuntime().GetRandom().Range(0, static_cast<int>(array.size()));
    PlaySfx(array[static_cast<size_t>(index)], volumeScale, true, false);
}

void AudioManager::PlaySfx(std::span<const std::shared_ptr<Engine::AudioClip>> array, float volumeScale)
{
    if (array.empty())
        return;
    const int index = GetRuntime().GetRandom().Range(0, static_cast<int>(array.size()));
    PlaySfx(array[static_cast<size_t>(index)], volumeScale);
}

void AudioManager::PlaySfx(const std::shared_ptr<Engine::AudioClip>& audioClip, float volumeScale)
{
    if (Engine::AudioSource* source = m_SfxSource.Get())
        source->PlayOneShot(audioClip, SfxVolume() * DefaultSfxVolumeScale * volumeScale);
}

void AudioManager::PlayButtonTapSfx()
{
    PlaySfx(m_ButtonTapSfx, 1.0f, true, false);
}

void AudioManager::StopSfx()
{
    if (Engine::AudioSource* source = m_SfxSource.Get())
        source->Stop();
}

float AudioManager::GetLength(const std::string& audioName) const
{
    // Looks in the cache without loading, so a clip must have been cached or played by name before
    // its real length is returned.
    const std::shared_ptr<Engine::AudioClip> clip = Cached(audioName);
    return clip ? clip->Length() : 0.0f;
}

void AudioManager::PlayVoice(const std::string& audioName, float volumeScale, bool playOneShot)
{
    CacheClip(m_VoicePath, audioName);
    Engine::AudioSource* source = m_VoiceSource.Get();
    if (!source)
        return;
    source->SetVolume(VoiceVolume() * DefaultVoiceVolume * volumeScale);
    std::shared_ptr<Engine::AudioClip> clip = Cached(audioName);
    if (playOneShot) {
        source->PlayOneShot(clip, source->GetVolume());
        return;
    }
    source->SetClip(std::move(clip));
    source->Play();
}

float AudioManager::PlayVoice(const std::shared_ptr<Engine::AudioClip>& audioClip, float volumeScale)
{
    Engine::AudioSource* source = m_VoiceSource.Get();
    if (!audioClip || !source)
        return 0.0f;
    source->SetVolume(VoiceVolume() * DefaultVoiceVolume * volumeScale);
    source->PlayOneShot(audioClip, source->GetVolume());
    return audioClip->Length();
}

void AudioManager::SetVoicePitch(float pitch)
{
    if (Engine::AudioSource* source = m_VoiceSource.Get())
        source->SetPitch(pitch);
}

// The key is the bare name without its folder, so an effect and a voice of the same name share one
// entry and the first one cached is played for both. A failed load is stored as null, which stops
// later calls from loading or logging again until the entry is cleared.
void AudioManager::CacheClip(const std::string& path, const std::string& audioName)
{
    if (m_AudioDict.contains(audioName))
        return;
    const std::string fullPath = path + "/" + audioName;
    std::shared_ptr<Engine::AudioClip> clip = Engine::AudioClip::Load(GetRuntime(), fullPath);
    if (!clip)
        Engine::Log::Error("audioclip not found " + fullPath);
    m_AudioDict.emplace(audioName, std::move(clip));
}

void AudioManager::CacheClip(std::shared_ptr<Engine::AudioClip> clip, const std::string& audioName)
{
    m_AudioDict.try_emplace(audioName, std::move(clip));
}

void AudioManager::CacheSfx(const std::string& audioName)
{
    CacheClip(m_SfxPath, audioName);
}

void AudioManager::CacheSfx(std::span<const std::string> array)
{
    for (const std::string& audioName : array)
        CacheClip(m_SfxPath, audioName);
}

void AudioManager::ClearCacheClip(const std::string& audioName, bool unloadClip)
{
    auto found = m_AudioDict.find(audioName);
    if (found == m_AudioDict.end())
        return;
    // An entry cached as missing holds null and is just erased, after which the next CacheClip
    // tries the load afresh.
    if (unloadClip && found->second)
        found->second->Release();
    m_AudioDict.erase(found);
}

void AudioManager::ClearCacheClip()
{
    for (const auto& [name, clip] : m_AudioDict)
        if (clip)
            clip->Release();
    m_AudioDict.clear();
}

void AudioManager::Fadeout() {}

std::shared_ptr<Engine::AudioClip> AudioManager::Cached(const std::string& audioName) const
{
    auto found = m_AudioDict.find(audioName);
    return found == m_AudioDict.end() ? nullptr : found->second;
}
