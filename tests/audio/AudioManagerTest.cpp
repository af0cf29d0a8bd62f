/*
 * Drives AudioManager through a test world and checks what reaches the recording output: which
 * files are decoded, which sounds start or stop, and how loud they are. Volumes are static state,
 * read from the key-value store on first use, cached, and written back by Save. Music, effects and
 * voice play through separate sources, while effects and voices share one cache of clips by name.
 * Clips are normally added and stored volumes set before Start creates the manager. A new
 * ManagerWorld brings a new runtime, which resets both the cached volumes and the current manager.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

namespace {

using AudioTesting::ManagerWorld;
using Kind = Engine::RecordingAudioOutput::EventKind;

// Pairs a store key with the static accessors of its volume, so that one test body can run for
// music, effects and voice alike.
struct VolumeCase {
    const char* name;
    const char* key;
    float (*read)();
    void (*write)(float);
};
const VolumeCase VOLUMES[] = {
    {"music", "BGM_VOLUME", &AudioManager::BgmVolume, &AudioManager::SetBgmVolume},
    {"effects", "SFX_VOLUME", &AudioManager::SfxVolume, &AudioManager::SetSfxVolume},
    {"voice", "VOICE_VOLUME", &AudioManager::VoiceVolume, &AudioManager::SetVoiceVolume},
};

TEST(AudioManagerVolumeTest, VolumesAreReadOnceFromTheStoreThenCached)
{
    for (const VolumeCase& c : VOLUMES) {
        SCOPED_TRACE(c.name);
        {
            // Reading before the store has a value caches the default of 1, so the 0.25 stored
            // afterwards goes unseen for as long as this runtime lives.
            ManagerWorld audio;
            EXPECT_FLOAT_EQ(c.read(), 1.0f);
            audio.Runtime().Store().SetFloat(c.key, 0.25f);
            EXPECT_FLOAT_EQ(c.read(), 1.0f);
        }
        {
            // A second world is needed to drop the cached value; here the store is filled before
            // the first read.
            ManagerWorld audio;
            audio.Runtime().Store().SetFloat(c.key, 0.25f);
            EXPECT_FLOAT_EQ(c.read(), 0.25f);
            c.write(0.75f);
            EXPECT_FLOAT_EQ(c.read(), 0.75f);
            // Setting a volume changes the cached value alone: the store keeps 0.25 until Save is
            // called.
            EXPECT_FLOAT_EQ(audio.Runtime().Store().GetFloat(c.key), 0.25f);
        }
    }
}

TEST(AudioManagerVolumeTest, SaveWritesAllThreeReadingUnreadOnesFirst)
{
    ManagerWorld audio;
    Engine::KeyValueStore& store = audio.Runtime().Store();
    store.SetFloat("VOICE_VOLUME", 0.5f);
    AudioManager::SetSfxVolume(0.25f);
    AudioManager::Save();
    // The fallback of -1 tells a value that was written from one that is absent, as music's saved
    // 1 is also its default. Voice must keep its stored 0.5, which Save would overwrite with the
    // default if it did not read it first.
    EXPECT_FLOAT_EQ(store.GetFloat("BGM_VOLUME", -1), 1.0f);
    EXPECT_FLOAT_EQ(store.GetFloat("SFX_VOLUME", -1), 0.25f);
    EXPECT_FLOAT_EQ(store.GetFloat("VOICE_VOLUME", -1), 0.5f);
}

TEST(AudioManagerVolumeTest, MusicVolumeWriteAppliesAtOnceOrWhenAManagerArrives)
{
    ManagerWorld audio;
    audio.AddClip("Sounds/Bgm/bgm", 2.0);
    AudioManager::SetBgmVolume(0.5f);
    AudioManager& manager = audio.Start();
    // The volume was set while no manager existed, so the new one has to pick it up as it starts.
    EXPECT_FLOAT_EQ(ManagerWorld::Bgm().GetVolume(), 0.5f);

    manager.PlayBgm("bgm", 0.5f);
    EXPECT_FLOAT_EQ(ManagerWorld::Bgm().GetVolume(), 0.25f);
    AudioManager::SetBgmVolume(0.8f);
    // The manager remembers the scale given to PlayBgm and applies it again: 0.8 * 0.5 = 0.4. The
    // sound already playing follows without a restart.
    EXPECT_FLOAT_EQ(ManagerWorld::Bgm().GetVolume(), 0.4f);
    ASSERT_EQ(audio.SoundsOf("bgm").size(), 1u);
    EXPECT_FLOAT_EQ(audio.SoundsOf("bgm")[0].loudness, 0.4f);
}

// Starts a manager with two pieces of music and two effects on disk. Their lengths, 2 s for music
// and 0.25 s and 1 s for the effects, are what the timing and length checks below rely on.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest()
    {
        m_Audio.AddClip("Sounds/Bgm/bgm", 2.0);
        m_Audio.AddClip("Sounds/Bgm/calm", 2.0);
        m_Audio.AddClip("Sounds/Sfx/Click", 0.25);
        m_Audio.AddClip("Sounds/Sfx/Completed", 1.0);
        m_Manager = &m_Audio.Start();
    }

    ManagerWorld m_Audio;
    // Borrowed from m_Audio, which must outlive its use.
    AudioManager* m_Manager = nullptr;
};

TEST_F(AudioManagerTest, SameMusicTwiceGoesOnWithTheNewVolume)
{
    m_Manager->PlayBgm("bgm", 1.0f);
    m_Audio.World().Step(0.5);
    m_Manager->PlayBgm("bgm", 0.5f);

    // One Play event for two calls shows that the music went on instead of starting over.
    EXPECT_EQ(m_Audio.Output().EventsOf(Kind::Play).size(), 1u);
    EXPECT_EQ(m_Audio.DecodesOf("bgm.wav"), 1);
    ASSERT_EQ(m_Audio.SoundsOf("bgm").size(), 1u);
    EXPECT_FLOAT_EQ(m_Audio.SoundsOf("bgm")[0].loudness, 0.5f);
    EXPECT_TRUE(m_Audio.SoundsOf("bgm")[0].loop);

    // Stopped music of the same name starts again without loading.
    m_Manager->StopBgm(false);
    // StopBgm(false) leaves the clip and its samples in place, so this call adds a second Play
    // event but no second decode.
    m_Manager->PlayBgm("bgm", 1.0f);
    EXPECT_EQ(m_Audio.Output().EventsOf(Kind::Play).size(), 2u);
    EXPECT_EQ(m_Audio.DecodesOf("bgm.wav"), 1);
}

TEST_F(AudioManagerTest, OtherMusicStopsAndReleasesTheFirst)
{
    m_Manager->PlayBgm("bgm", 1.0f);
    // Holding the clip keeps the object alive, so the check below sees its samples being released
    // explicitly and not merely lost with the last holder.
    const std::shared_ptr<Engine::AudioClip> first = ManagerWorld::Bgm().GetClip();
    ASSERT_NE(first, nullptr);
    // Drops the events of the first PlayBgm, so that the searches below find the stop and the play
    // of the change itself.
    m_Audio.Output().ClearEvents();

    m_Manager->PlayBgm("calm", 1.0f);

    EXPECT_FALSE(first->IsLoaded());
    const auto& events = m_Audio.Output().Events();
    const auto stop = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.kind == Kind::Stop; });
    const auto play = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.kind == Kind::Play; });
    ASSERT_NE(stop, events.end());
    ASSERT_NE(play, events.end());
    // The old music must stop before the new starts, or the two would sound together for a moment.
    EXPECT_LT(stop, play);
    EXPECT_EQ(play->clip, "calm");
    EXPECT_TRUE(m_Audio.SoundsOf("bgm").empty());
    EXPECT_EQ(m_Audio.SoundsOf("calm").size(), 1u);
}

TEST_F(AudioManagerTest, StopBgmKeepsOrClearsTheClip)
{
    for (const bool clearClip : {false, true}) {
        SCOPED_TRACE(clearClip ? "clear" : "keep");
        m_Manager->PlayBgm("bgm", 1.0f);
        // Taken before the stop, because with clearClip the source no longer has the clip to ask
        // about afterwards.
        const std::shared_ptr<Engine::AudioClip> clip = ManagerWorld::Bgm().GetClip();
        m_Manager->StopBgm(clearClip);
        EXPECT_FALSE(ManagerWorld::Bgm().IsPlaying());
        EXPECT_EQ(ManagerWorld::Bgm().GetClip() == nullptr, clearClip);
        EXPECT_EQ(clip->IsLoaded(), !clearClip);
    }
}

TEST_F(AudioManagerTest, PauseBgmHoldsAndResumesTheMusic)
{
    m_Manager->PlayBgm("bgm", 1.0f);
    m_Manager->pauseBgm(true);
    EXPECT_FALSE(ManagerWorld::Bgm().IsPlaying());
    ASSERT_EQ(m_Audio.SoundsOf("bgm").size(), 1u);
    // A paused source reports that it is not playing, yet its sound is still held by the output,
    // ready to go on.
    EXPECT_TRUE(m_Audio.SoundsOf("bgm")[0].paused);
    m_Manager->pauseBgm(false);
    EXPECT_TRUE(ManagerWorld::Bgm().IsPlaying());
}

TEST_F(AudioManagerTest, MusicStoppedAndClearedWhilePausedStaysSilentOnResume)
{
    m_Manager->PlayBgm("bgm", 1.0f);
    m_Manager->pauseBgm(true);
    // Clearing the clip during the pause also discards the held sound, so the resume that follows
    // has nothing to bring back.
    m_Manager->StopBgm(true);
    m_Manager->pauseBgm(false);
    EXPECT_FALSE(ManagerWorld::Bgm().IsPlaying());
    EXPECT_TRUE(m_Audio.SoundsOf("bgm").empty());
}

TEST_F(AudioManagerTest, MissingMusicLeavesTheSourceSilent)
{
    Engine::Log::Capture log;
    m_Manager->PlayBgm("nothing", 1.0f);
    EXPECT_EQ(ManagerWorld::Bgm().GetClip(), nullptr);
    EXPECT_FALSE(ManagerWorld::Bgm().IsPlaying());
    EXPECT_EQ(log.Count(Engine::Log::Level::Error, ""), 0);
}

TEST(AudioManagerEffectTest, EffectLoadsOnceAndOneShotsOverlapAtTheSquaredVolume)
{
    struct Case {
        const char* name;
        float stored;
        float master;
        float scale;
    };
    const Case cases[] = {
        {"defaults", -1, 1.0f, 1.0f},
        {"stored half", 0.5f, 1.0f, 1.0f},
        {"stored half, master and scale", 0.5f, 0.8f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerWorld audio;
        audio.AddClip("Sounds/Sfx/Click", 0.25);
        // A negative value in the table means that nothing is stored, which leaves the volume at
        // its default of 1.
        if (c.stored >= 0)
            audio.Runtime().Store().SetFloat("SFX_VOLUME", c.stored);
        audio.Runtime().Application().masterVolume = c.master;
        AudioManager& manager = audio.Start();

        manager.PlaySfx("Click", c.scale, true, false);
        manager.PlaySfx("Click", c.scale, true, false);

        const float volume = (c.stored >= 0 ? c.stored : 1.0f) * c.scale;
        // Two calls and one decode: the second effect uses the cached clip, though both sound at
        // once.
        EXPECT_EQ(audio.DecodesOf("Click.wav"), 1);
        const auto sounds = audio.SoundsOf("Click");
        ASSERT_EQ(sounds.size(), 2u);
        for (const auto& sound : sounds) {
            EXPECT_TRUE(sound.oneShot);
            EXPECT_FLOAT_EQ(sound.loudness, c.master * volume * volume);
        }
        EXPECT_FLOAT_EQ(ManagerWorld::Sfx().GetVolume(), volume);
        EXPECT_FLOAT_EQ(manager.GetLength("Click"), 0.25f);
    }
}

TEST_F(AudioManagerTest, EffectAsTheSourcesOwnClipLoopsWhenAsked)
{
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        m_Manager->PlaySfx("Completed", 1.0f, false, loop);
        EXPECT_EQ(ManagerWorld::Sfx().GetClip()->Name(), "Completed");
        EXPECT_EQ(ManagerWorld::Sfx().GetLoop(), loop);
        // Two seconds is twice the clip's length, so a sound still playing after it must be
        // looping.
        m_Audio.World().Step(2.0);
        EXPECT_EQ(ManagerWorld::Sfx().IsPlaying(), loop);
        m_Manager->StopSfx();
        EXPECT_FALSE(ManagerWorld::Sfx().IsPlaying());
    }
}

TEST_F(AudioManagerTest, ClipFormPlaysAtTheEffectsVolumeLeavingTheSourceAlone)
{
    AudioManager::SetSfxVolume(0.5f);
    ManagerWorld::Sfx().SetVolume(0.8f);
    const std::shared_ptr<Engine::AudioClip> clip = Engine::AudioClip::Load(m_Audio.Runtime(), "Sounds/Sfx/Completed");
    m_Manager->PlaySfx(clip, 0.5f);
    EXPECT_FLOAT_EQ(ManagerWorld::Sfx().GetVolume(), 0.8f);
    ASSERT_EQ(m_Audio.SoundsOf("Completed").size(), 1u);
    // The effects volume and the scale give 0.5 * 0.5 = 0.25, which multiplies the source's own
    // 0.8 to make 0.2. Unlike the form that takes a name, this one does not overwrite the source's
    // volume.
    EXPECT_FLOAT_EQ(m_Audio.SoundsOf("Completed")[0].loudness, 0.8f * 0.25f);
}

// The clip cache goes by the bare name, without the folder. Whichever call comes first decides the
// file, and the other then plays that same clip, even though its own folder holds a different one.
TEST(AudioManagerEffectTest, EffectAndVoiceOfOneNameShareTheFirstFoldersClip)
{
    struct Case {
        const char* name;
        bool voiceFirst;
        const char* expectedFile;
        float expectedLength;
    };
    const Case cases[] = {
        {"effect first", false, "Sfx/Hello.wav", 0.25f},
        {"voice first", true, "Voice/Hello.wav", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerWorld audio;
        audio.AddClip("Sounds/Sfx/Hello", 0.25);
        audio.AddClip("Sounds/Voice/Hello", 0.5);
        AudioManager& manager = audio.Start();
        if (c.voiceFirst)
            manager.PlayVoice("Hello", 1.0f, true);
        manager.PlaySfx("Hello", 1.0f, true, false);
        if (!c.voiceFirst)
            manager.PlayVoice("Hello", 1.0f, true);

        const auto decodes = audio.Output().EventsOf(Kind::Decode);
        ASSERT_EQ(decodes.size(), 1u);
        EXPECT_TRUE(decodes[0].clip.ends_with(c.expectedFile));
        EXPECT_FLOAT_EQ(manager.GetLength("Hello"), c.expectedLength);
        // Sharing one clip still gives two sounds, one from the effect and one from the voice.
        EXPECT_EQ(audio.SoundsOf("Hello").size(), 2u);
    }
}

TEST_F(AudioManagerTest, MissingEffectIsLoggedOnceThenSilent)
{
    Engine::Log::Capture log;
    m_Manager->PlaySfx("Nope", 1.0f, true, false);
    m_Manager->PlaySfx("Nope", 1.0f, true, false);
    m_Manager->PlayVoice("Nope", 1.0f, false);

    // The failed lookup is remembered under its name. That keeps the second effect quiet, and the
    // voice call too, because both kinds look in the same cache.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Engine::Log::Level::Error);
    EXPECT_EQ(log.Lines()[0].text, "audioclip not found Sounds/Sfx/Nope");
    EXPECT_TRUE(m_Audio.Output().Sounds().empty());
    EXPECT_FALSE(ManagerWorld::Voice().IsPlaying());
    EXPECT_FLOAT_EQ(m_Manager->GetLength("Nope"), 0.0f);
    EXPECT_FLOAT_EQ(m_Manager->GetLength("never cached"), 0.0f);
}

TEST_F(AudioManagerTest, ArrayFormsPickOneEntryOrNothingWhenEmpty)
{
    m_Manager->PlaySfx(std::span<const std::string>{}, 1.0f);
    // An empty list has no entry to pick, so both forms must return before choosing an index.
    m_Manager->PlaySfx(std::span<const std::shared_ptr<Engine::AudioClip>>{}, 1.0f);
    EXPECT_TRUE(m_Audio.Output().EventsOf(Kind::OneShot).empty());

    const std::vector<std::string> names = {"Click", "Completed"};
    for (int i = 0; i < 8; ++i)
        m_Manager->PlaySfx(names, 1.0f);
    const std::vector<std::shared_ptr<Engine::AudioClip>> clips = {Engine::AudioClip::Load(m_Audio.Runtime(), "Sounds/Sfx/Click")};
    m_Manager->PlaySfx(clips, 1.0f);

    const auto plays = m_Audio.Output().EventsOf(Kind::OneShot);
    // Eight picks by name and one by clip; the two calls with empty lists add nothing.
    ASSERT_EQ(plays.size(), 9u);
    int clicks = 0;
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(plays[i].clip == "Click" || plays[i].clip == "Completed") << plays[i].clip;
        clicks += plays[i].clip == "Click";
    }
    // Both names must turn up among the eight picks, so a choice that stuck to one entry would
    // fail here.
    EXPECT_GT(clicks, 0);
    EXPECT_LT(clicks, 8);
    EXPECT_EQ(plays.back().clip, "Click");
}

TEST_F(AudioManagerTest, VoiceFormsSetTheVoiceVolumeAndReturnTheLength)
{
    AudioManager::SetVoiceVolume(0.5f);
    // Added after the manager has started, which works because the voice is loaded when it is
    // first played.
    m_Audio.AddClip("Sounds/Voice/Line", 0.75);
    m_Manager->SetVoicePitch(1.5f);
    m_Manager->PlayVoice("Line", 0.5f, false);
    // The voice volume of 0.5 times the scale of 0.5.
    EXPECT_FLOAT_EQ(ManagerWorld::Voice().GetVolume(), 0.25f);
    EXPECT_TRUE(ManagerWorld::Voice().IsPlaying());
    EXPECT_FLOAT_EQ(m_Audio.Output().EventsOf(Kind::Play).back().pitch, 1.5f);

    const std::shared_ptr<Engine::AudioClip> clip = Engine::AudioClip::Load(m_Audio.Runtime(), "Sounds/Voice/Line");
    EXPECT_FLOAT_EQ(m_Manager->PlayVoice(clip, 1.0f), 0.75f);
    ASSERT_EQ(m_Audio.Output().EventsOf(Kind::OneShot).size(), 1u);
    EXPECT_FLOAT_EQ(m_Audio.Output().EventsOf(Kind::OneShot)[0].loudness, 0.25f);
    // A null clip is accepted: it plays nothing and returns a length of 0, so the count of
    // one-shots below stays at 1.
    EXPECT_FLOAT_EQ(m_Manager->PlayVoice(nullptr, 1.0f), 0.0f);
    EXPECT_EQ(m_Audio.Output().EventsOf(Kind::OneShot).size(), 1u);
}

TEST_F(AudioManagerTest, ClearingTheCacheReleasesAndForgets)
{
    m_Manager->CacheSfx(std::vector<std::string>{"Click", "Completed"});
    const std::shared_ptr<Engine::AudioClip> clip = Engine::AudioClip::Load(m_Audio.Runtime(), "Sounds/Sfx/Completed");
    m_Manager->CacheClip(clip, "Extra");
    // A null clip must not replace the entry already cached under the name, so the length remains
    // that of the 1 s clip.
    m_Manager->CacheClip(std::shared_ptr<Engine::AudioClip>(), "Extra");
    EXPECT_FLOAT_EQ(m_Manager->GetLength("Extra"), 1.0f);

    m_Manager->ClearCacheClip("Click", false);
    EXPECT_FLOAT_EQ(m_Manager->GetLength("Click"), 0.0f);
    m_Manager->PlaySfx("Click", 1.0f, true, false);
    // PlaySfx ran once, so the other decode came from caching the clip; forgetting it forced the
    // file to be read again.
    EXPECT_EQ(m_Audio.DecodesOf("Click.wav"), 2);

    m_Manager->ClearCacheClip();
    // The test still holds this clip, so it is unloaded because the cache released it, not because
    // it was destroyed.
    EXPECT_FALSE(clip->IsLoaded());
    EXPECT_FLOAT_EQ(m_Manager->GetLength("Extra"), 0.0f);
}

TEST(AudioManagerInstanceTest, ALaterManagerRemovesItselfAndTheFirstSurvivesSceneLoads)
{
    ManagerWorld audio;
    audio.World().RegisterScene("Second", [](Engine::Scene& scene) { AudioTesting::AddAudioManager(scene, "Second manager"); });
    AudioManager& first = audio.Start();
    // A handle can tell whether the manager still exists. It is checked before the plain reference
    // is used, which would dangle if the scene load had destroyed the object.
    Engine::Handle<AudioManager> firstHandle(&first);

    audio.World().LoadSceneNow("Second");
    // Runs a frame so that the second manager has removed itself before the managers are counted.
    audio.World().Step();

    ASSERT_TRUE(firstHandle);
    EXPECT_EQ(AudioManager::instance(), firstHandle.Get());
    EXPECT_EQ(first.GetObject().GetScene(), &audio.Runtime().Scenes().PersistentScene());
    EXPECT_EQ(audio.Runtime().FindObjectsOfType<AudioManager>().size(), 1u);
    // The whole object must be gone, not just its AudioManager component.
    for (Engine::Scene* scene : audio.Runtime().Scenes().LoadedScenes())
        for (Engine::Object* root : scene->RootObjects())
            EXPECT_NE(root->Name(), "Second manager");
}

TEST(AudioManagerInstanceTest, EachRuntimeStartsWithoutAManagerAndWithUnreadVolumes)
{
    {
        ManagerWorld audio;
        audio.Start();
        AudioManager::SetBgmVolume(0.5f);
        ASSERT_NE(AudioManager::instance(), nullptr);
    }
    // The world above has been torn down with its runtime. No manager is started in this one, so
    // the instance must be null, and the 0.5 set earlier must not leak into it.
    ManagerWorld audio;
    EXPECT_EQ(AudioManager::instance(), nullptr);
    EXPECT_FLOAT_EQ(AudioManager::BgmVolume(), 1.0f);
}

} // namespace
