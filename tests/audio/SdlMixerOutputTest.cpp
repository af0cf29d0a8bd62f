/*
 * Plays clips through the audio manager into SDL_mixer and checks the state the mixer itself
 * reports: channels, chunk sizes, volumes and the music stream. Each test swaps the recording
 * output of its ManagerWorld for an SdlMixerOutput, then drives the manager and compares the
 * sources' view with the mixer's. The first two tests open the mixer on a dummy driver before
 * building the world; the last leaves it closed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

#include "AudioTestSupport.h"
#include "platform/backend/SdlMixerOutput.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

namespace {

using AudioTesting::ManagerWorld;

/// The mixer on SDL's dummy audio driver, open while this lives or until Close.
class DummyMixer {
public:
    DummyMixer()
    {
        // SDL picks its audio driver while the subsystem starts, so the hint has to be set before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        m_Open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    ~DummyMixer() { Close(); }
    bool IsOpen() const { return m_Open; }
    void Close()
    {
        // Close may run twice, once from a test and again from the destructor; the flag turns the
        // second call into a no-op.
        if (!m_Open)
            return;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_Open = false;
    }

private:
    bool m_Open = false;
};

// A copy of one channel's state. The byte count is the length of the chunk in the mixer's output
// format, so it shows how long the sound lasts after any change of pitch.
struct Channel {
    int volume;
    Uint32 bytes;
    bool paused;
};

/// What the mixer's channels are playing now.
std::vector<Channel> PlayingChannels()
{
    std::vector<Channel> result;
    // Passing -1 to Mix_AllocateChannels and Mix_Volume only queries them. Mix_Playing also holds
    // for a paused channel, so paused sounds stay in the list with their flag set.
    for (int i = 0; i < Mix_AllocateChannels(-1); ++i)
        if (Mix_Playing(i))
            result.push_back({Mix_Volume(i, -1), Mix_GetChunk(i)->alen, Mix_Paused(i) != 0});
    return result;
}

TEST(SdlMixerOutputTest, ClipsLoadAndPlayThroughTheMixer)
{
    // Declared before the world so that it is destroyed after it: the output and sources go away
    // first.
    DummyMixer mixer;
    ASSERT_TRUE(mixer.IsOpen()) << Mix_GetError();
    ManagerWorld audio;
    Engine::AudioSystem::Of(audio.Runtime()).SetOutput(std::make_unique<Engine::SdlMixerOutput>());
    audio.AddClip("Sounds/Bgm/bgm", 4.0);
    audio.AddClip("Sounds/Sfx/Click", 4.0);
    audio.Runtime().Application().masterVolume = 0.5f;
    audio.Runtime().Store().SetFloat("BGM_VOLUME", 0.5f);
    Engine::Log::Capture log;
    AudioManager& manager = audio.Start();

    manager.PlayBgm("bgm", 1.0f);
    ASSERT_NE(ManagerWorld::Bgm().GetClip(), nullptr);
    EXPECT_NEAR(ManagerWorld::Bgm().GetClip()->Length(), 4.0, 1e-3);
    EXPECT_TRUE(ManagerWorld::Bgm().IsPlaying());
    std::vector<Channel> playing = PlayingChannels();
    ASSERT_EQ(playing.size(), 1u);
    // 0.5 master × 0.5 music volume on the mixer's 0..128 scale.
    EXPECT_EQ(playing[0].volume, 32);
    // Both clips last 4 seconds, so the music's size serves as the size of an effect at normal
    // pitch. In 16-bit stereo at 44100 Hz that is 4 × 44100 × 4 = 705600 bytes.
    const Uint32 normalBytes = playing[0].bytes;

    ManagerWorld::Sfx().SetPitch(2.0f);
    manager.PlaySfx("Click", 1.0f, true, false);
    manager.PlaySfx("Click", 1.0f, true, false);
    playing = PlayingChannels();
    ASSERT_EQ(playing.size(), 3u);
    // The music started first and holds entry 0, so the two effects are entries 1 and 2. Their
    // volume is 0.5 master × 128 = 64, without the music volume, and at pitch 2 they need half the
    // bytes.
    for (size_t i = 1; i < playing.size(); ++i) {
        EXPECT_EQ(playing[i].volume, 64);
        EXPECT_NEAR(static_cast<double>(playing[i].bytes) / normalBytes, 0.5, 0.01);
    }

    manager.pauseBgm(true);
    EXPECT_FALSE(ManagerWorld::Bgm().IsPlaying());
    EXPECT_TRUE(PlayingChannels()[0].paused);
    manager.pauseBgm(false);
    EXPECT_TRUE(ManagerWorld::Bgm().IsPlaying());

    audio.Runtime().Application().masterVolume = 0.25f;
    // A changed master volume reaches a sound that is already playing with the next step: 0.25 ×
    // 0.5 × 128 = 16.
    audio.World().Step();
    EXPECT_EQ(PlayingChannels()[0].volume, 16);

    manager.StopSfx();
    manager.StopBgm(true);
    EXPECT_TRUE(PlayingChannels().empty());
    EXPECT_TRUE(log.Lines().empty());

    // Sounds still playing when the mixer closes are freed safely afterwards.
    manager.PlayBgm("bgm", 1.0f);
    manager.PlaySfx("Click", 1.0f, true, false);
    // The world now outlives the open mixer, so its sources and output are torn down after the
    // channels are gone.
    mixer.Close();
    EXPECT_FALSE(ManagerWorld::Bgm().IsPlaying());
}

TEST(SdlMixerOutputTest, LongMusicStreamsFromItsFileInsteadOfBeingDecoded)
{
    DummyMixer mixer;
    ASSERT_TRUE(mixer.IsOpen()) << Mix_GetError();
    ManagerWorld audio;
    Engine::AudioSystem::Of(audio.Runtime()).SetOutput(std::make_unique<Engine::SdlMixerOutput>());
    // Sixteen seconds of 44.1 kHz 16-bit sound: about 1.4 MB, past the streaming size.
    ASSERT_GT(std::filesystem::file_size(audio.AddClip("Sounds/Bgm/bgm", 16.0)), Engine::SdlMixerOutput::STREAM_FROM_BYTES);
    // One second is 88244 bytes with the header, small enough to be decoded onto a channel,
    // whereas the 1411244 bytes of the other clip are streamed.
    audio.AddClip("Sounds/Bgm/calm", 1.0);
    audio.Runtime().Application().masterVolume = 0.5f;
    Engine::Log::Capture log;
    AudioManager& manager = audio.Start();

    manager.PlayBgm("bgm", 1.0f);
    EXPECT_NEAR(ManagerWorld::Bgm().GetClip()->Length(), 16.0, 1e-3) << "its length comes from the file's header";
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(PlayingChannels().empty()) << "no channel holds it decoded";
    EXPECT_TRUE(ManagerWorld::Bgm().IsPlaying());
    // The stream has a volume of its own, apart from the channels: 0.5 × 128 = 64, and 32 once the
    // master volume is halved below.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);

    manager.pauseBgm(true);
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_FALSE(ManagerWorld::Bgm().IsPlaying());
    manager.pauseBgm(false);
    EXPECT_TRUE(ManagerWorld::Bgm().IsPlaying());
    audio.Runtime().Application().masterVolume = 0.25f;
    audio.World().Step();
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    // The same source moves from stream to channel and back, and each change must silence the kind
    // of playback it leaves.
    manager.PlayBgm("calm", 1.0f);
    EXPECT_FALSE(Mix_PlayingMusic()) << "a short clip plays on the source's channel; the stream stops";
    EXPECT_EQ(PlayingChannels().size(), 1u);
    manager.PlayBgm("bgm", 1.0f);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(PlayingChannels().empty());
    manager.StopBgm(true);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_FALSE(ManagerWorld::Bgm().IsPlaying());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SdlMixerOutputTest, ClosedMixerStaysSilentWithOneLine)
{
    // No DummyMixer is created here, so the output meets a mixer that was never opened.
    ManagerWorld audio;
    Engine::AudioSystem::Of(audio.Runtime()).SetOutput(std::make_unique<Engine::SdlMixerOutput>());
    audio.AddClip("Sounds/Bgm/bgm", 0.5);
    audio.AddClip("Sounds/Sfx/Click", 0.25);
    Engine::Log::Capture log;
    AudioManager& manager = audio.Start();

    manager.PlayBgm("bgm", 1.0f);
    manager.PlaySfx("Click", 1.0f, true, false);
    manager.PlaySfx("Click", 1.0f, false, true);

    EXPECT_FALSE(ManagerWorld::Bgm().IsPlaying());
    EXPECT_FALSE(ManagerWorld::Sfx().IsPlaying());
    // The length is still known without a mixer: 0.25 seconds are exactly 11025 frames, so no
    // rounding enters.
    EXPECT_FLOAT_EQ(manager.GetLength("Click"), 0.25f);
    // Three play requests share a single line, so the message is not repeated per sound.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "audio output is not open: sounds are silent");
}

} // namespace
