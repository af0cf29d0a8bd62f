/*
 * Checks a single AudioSource against a recording output, with time moved by hand through
 * World().Step. A source has one clip of its own, which Play restarts and Pause holds, and can
 * layer any number of one-shots over it. Loudness is worked out from the master volume, the
 * source's volume and the one-shot's scale, and is updated while sounds play. The output's list of
 * current sounds and its log of events are what the tests compare. The clip lasts 0.5 s, and the
 * steps are chosen around that length.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Log.h"

namespace {

using AudioTesting::AudioWorld;
using Kind = Engine::RecordingAudioOutput::EventKind;

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest()
    {
        m_Audio.AddClip("Sounds/Tone", 0.5);
        m_Clip = Engine::AudioClip::Load(m_Audio.Runtime(), "Sounds/Tone");
        // The runtime's object owns the component, so m_Source is a borrowed pointer.
        m_Source = &m_Audio.Runtime().CreateObject("Speaker").AddComponent<Engine::AudioSource>();
    }

    AudioWorld m_Audio;
    std::shared_ptr<Engine::AudioClip> m_Clip;
    Engine::AudioSource* m_Source = nullptr;
};

TEST_F(AudioSourceTest, PlayRestartsItsOwnClipWhileOneShotsOverlap)
{
    ASSERT_TRUE(m_Clip);
    m_Source->SetClip(m_Clip);
    m_Source->Play();
    m_Audio.World().Step(0.25);
    m_Source->Play();
    m_Source->PlayOneShot(m_Clip);
    m_Source->PlayOneShot(m_Clip);

    const auto sounds = m_Audio.SoundsOf("Tone");
    // The second Play replaced the first sound, which leaves one sound of the source's own plus
    // two one-shots.
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_FALSE(sounds[0].oneShot);
    EXPECT_TRUE(sounds[1].oneShot);
    EXPECT_TRUE(sounds[2].oneShot);
    // The restarted clip plays its full length again from the second Play.
    m_Audio.World().Step(0.375);
    // 0.625 s have passed since the first Play, more than the clip's length, but 0.375 s since the
    // second. It would be over by now had the second Play not started it from the beginning.
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_EQ(m_Audio.SoundsOf("Tone").size(), 3u);

    m_Source->Stop();
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_TRUE(m_Audio.Output().Sounds().empty());
}

TEST_F(AudioSourceTest, OwnClipEndsAfterItsLengthOverPitchUnlessLooping)
{
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        double stillPlayingAt;
        double endedAt;
    };
    // The end is the clip's 0.5 s divided by the pitch: 0.25 s at double pitch, 1 s at half. An
    // endedAt of -1 marks the row that must never end. The times are exact binary fractions, so
    // the steps add up to the end without rounding.
    const Case cases[] = {
        {"normal pitch", 1.0f, false, 0.25, 0.5},
        {"double pitch halves the length", 2.0f, false, 0.125, 0.25},
        {"half pitch doubles it", 0.5f, false, 0.75, 1.0},
        {"looping never ends", 1.0f, true, 0.25, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Source->SetClip(m_Clip);
        m_Source->SetPitch(c.pitch);
        m_Source->SetLoop(c.loop);
        m_Source->Play();
        m_Audio.World().Step(c.stillPlayingAt);
        EXPECT_TRUE(m_Source->IsPlaying());
        // Steps on by the time that remains, as the first step has already been taken; a looping
        // clip is followed for 10 s in total, twenty times its length.
        m_Audio.World().Step((c.endedAt < 0 ? 10.0 : c.endedAt) - c.stillPlayingAt);
        EXPECT_EQ(m_Source->IsPlaying(), c.endedAt < 0);
        EXPECT_EQ(m_Audio.Output().EventsOf(Kind::Play).back().pitch, c.pitch);
        m_Source->Stop();
    }
}

TEST_F(AudioSourceTest, PauseHoldsTheClipWhereItIs)
{
    m_Source->SetClip(m_Clip);
    m_Source->Play();
    m_Audio.World().Step(0.25);
    m_Source->Pause();
    EXPECT_FALSE(m_Source->IsPlaying());
    m_Audio.World().Step(10.0);
    m_Source->UnPause();
    EXPECT_TRUE(m_Source->IsPlaying());
    m_Audio.World().Step(0.125);
    EXPECT_TRUE(m_Source->IsPlaying());
    m_Audio.World().Step(0.125);
    // The 10 s spent paused do not count: 0.25 s before the pause and twice 0.125 s after it make
    // up the clip's 0.5 s.
    EXPECT_FALSE(m_Source->IsPlaying());
}

TEST_F(AudioSourceTest, LoudnessIsMasterTimesVolumeTimesScale)
{
    struct Case {
        const char* name;
        float master;
        float volume;
        float scale;
        float expected;
    };
    // The volume is limited to the range 0 to 1 before it is multiplied: 2 counts as 1, giving 1 *
    // 1 * 0.5 = 0.5, and -1 counts as 0.
    const Case cases[] = {
        {"all full", 1.0f, 1.0f, 1.0f, 1.0f},
        {"each halved", 0.5f, 0.5f, 0.5f, 0.125f},
        {"volume above one is clamped", 1.0f, 2.0f, 0.5f, 0.5f},
        {"negative volume is silence", 0.8f, -1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Audio.Runtime().Application().masterVolume = c.master;
        m_Source->SetVolume(c.volume);
        m_Source->PlayOneShot(m_Clip, c.scale);
        const auto sounds = m_Audio.SoundsOf("Tone");
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_FLOAT_EQ(sounds[0].loudness, c.expected);
        EXPECT_FLOAT_EQ(m_Audio.Output().EventsOf(Kind::OneShot).back().loudness, c.expected);
        // Ends the one-shot as well, so that the next row finds a single sound again.
        m_Source->Stop();
    }
}

TEST_F(AudioSourceTest, VolumeChangesReachSoundsAlreadyPlaying)
{
    m_Source->SetClip(m_Clip);
    m_Source->SetLoop(true);
    m_Source->Play();
    m_Source->PlayOneShot(m_Clip, 0.5f);

    m_Audio.Runtime().Application().masterVolume = 0.5f;
    // The master volume is a plain field, so sounds already playing take it up during a frame.
    // SetVolume below needs no further step.
    m_Audio.World().Step();
    m_Source->SetVolume(0.5f);

    const auto sounds = m_Audio.SoundsOf("Tone");
    ASSERT_EQ(sounds.size(), 2u);
    // The source's own clip is at 0.5 * 0.5 = 0.25, and the one-shot's scale of 0.5 halves that
    // again.
    EXPECT_FLOAT_EQ(sounds[0].loudness, 0.25f);
    EXPECT_FLOAT_EQ(sounds[1].loudness, 0.125f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne)
{
    m_Source->SetClip(m_Clip);
    m_Source->Play();
    m_Source->SetClip(nullptr);
    EXPECT_FALSE(m_Source->IsPlaying());
    // Playing without a clip, or a null one-shot, is allowed and starts nothing.
    m_Source->Play();
    EXPECT_FALSE(m_Source->IsPlaying());
    m_Source->PlayOneShot(nullptr);
    EXPECT_TRUE(m_Audio.Output().Sounds().empty());
}

TEST_F(AudioSourceTest, ClipChangedWhilePausedDoesNotComeBackOnUnPause)
{
    m_Audio.AddClip("Sounds/Other", 0.5);
    const std::shared_ptr<Engine::AudioClip> other = Engine::AudioClip::Load(m_Audio.Runtime(), "Sounds/Other");
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "cleared");
        m_Source->SetClip(m_Clip);
        m_Source->Play();
        m_Source->Pause();
        // Changing the clip drops the paused sound, whether a new clip takes its place or not.
        // UnPause must neither revive the old one nor start the new one, which waits for Play.
        m_Source->SetClip(replace ? other : nullptr);
        m_Source->UnPause();
        EXPECT_FALSE(m_Source->IsPlaying());
        EXPECT_TRUE(m_Audio.Output().Sounds().empty());
    }
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilentAtTheEndOfTheFrame)
{
    m_Source->SetClip(m_Clip);
    // Looping rules out that the sound merely came to its end, so the silence below is due to the
    // destruction.
    m_Source->SetLoop(true);
    m_Source->Play();
    m_Source->GetObject().Destroy();
    m_Audio.World().Step();
    EXPECT_TRUE(m_Audio.Output().Sounds().empty());
    EXPECT_EQ(m_Audio.Output().EventsOf(Kind::Close).size(), 1u);
}

TEST_F(AudioSourceTest, ReplacedOutputTakesOverSourcesAndClips)
{
    m_Source->SetClip(m_Clip);
    m_Source->SetVolume(0.5f);
    m_Source->Play();
    auto replacement = std::make_unique<Engine::RecordingAudioOutput>();
    // Taken before the move, since the audio system owns the output from then on.
    Engine::RecordingAudioOutput& second = *replacement;
    Engine::AudioSystem::Of(m_Audio.Runtime()).SetOutput(std::move(replacement));

    // The sound in progress does not carry over to the new output; the source's clip and volume
    // do, so another Play is enough.
    EXPECT_FALSE(m_Source->IsPlaying());
    m_Source->Play();
    EXPECT_TRUE(m_Source->IsPlaying());
    // Samples decoded by the old output are not reused: the new one decodes the clip itself, once.
    ASSERT_EQ(second.EventsOf(Kind::Decode).size(), 1u);
    ASSERT_EQ(second.Sounds().size(), 1u);
    EXPECT_FLOAT_EQ(second.Sounds()[0].loudness, 0.5f);
}

} // namespace
