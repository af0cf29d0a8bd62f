/*
 * Exercises loading a clip by resource path and the life of its decoded samples, against an output
 * that records what it is asked to decode. AudioWorld supplies a temporary asset folder, a runtime
 * and the count of decodes per file. Loading picks the file, Samples hands out the decoded data,
 * and Release drops that data while the clip itself lives on.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "AudioTestSupport.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Log.h"

namespace {

using AudioTesting::AudioWorld;

TEST(AudioClipTest, LoadsByResourcePathTryingWavThenOgg)
{
    struct Case {
        const char* name;
        bool wav;
        bool ogg;
        bool damagedWav;
        const char* expectedExtension;
    };
    const Case cases[] = {
        {"wav only", true, false, false, ".wav"},
        {"ogg only", false, true, false, ".ogg"},
        {"both: wav first", true, true, false, ".wav"},
        {"neither", false, false, false, nullptr},
        {"damaged wav", false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioWorld audio;
        // The recording output reads the content, so a WAV stands in for an ogg file here.
        if (c.wav)
            audio.AddClip("Sounds/Sfx/Click", 0.25);
        if (c.ogg)
            audio.AddClip("Sounds/Sfx/Click", 0.5, ".ogg");
        if (c.damagedWav) {
            std::filesystem::create_directories(audio.AssetRoot() / "Sounds/Sfx");
            std::ofstream(audio.AssetRoot() / "Sounds/Sfx/Click.wav") << "not a sound";
        }
        Engine::Log::Capture log;
        const std::shared_ptr<Engine::AudioClip> clip = Engine::AudioClip::Load(audio.Runtime(), "Sounds/Sfx/Click");
        if (!c.expectedExtension) {
            EXPECT_EQ(clip, nullptr);
            // A missing file and a damaged one both give a null clip; the logged error is what
            // tells them apart.
            EXPECT_EQ(log.Count(Engine::Log::Level::Error, "cannot read sound file"), c.damagedWav ? 1 : 0);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(clip->Name(), "Click");
        EXPECT_EQ(clip->File().extension(), c.expectedExtension);
        // The two files differ in length, 0.25 s for the WAV and 0.5 s for the ogg, so the length
        // confirms which one was read when both exist.
        EXPECT_FLOAT_EQ(clip->Length(), std::string_view(c.expectedExtension) == ".wav" ? 0.25f : 0.5f);
        EXPECT_TRUE(clip->IsLoaded());
    }
}

TEST(AudioClipTest, PathsNeverLeaveTheAssetRoot)
{
    AudioWorld audio;
    audio.AddClip("Sounds/Click", 0.1);
    EXPECT_NE(Engine::AudioClip::Load(audio.Runtime(), "Sounds/Click"), nullptr);
    // This path would resolve to the same existing clip, so the null result comes from the ".."
    // and not from a missing file.
    EXPECT_EQ(Engine::AudioClip::Load(audio.Runtime(), "Sounds/../Sounds/Click"), nullptr);
    EXPECT_EQ(Engine::AudioClip::Load(audio.Runtime(), (audio.AssetRoot() / "Sounds/Click").string()), nullptr);
}

TEST(AudioClipTest, ReleasedSamplesAreDecodedAgainOnUseAndFreedWithTheLastHolder)
{
    AudioWorld audio;
    audio.AddClip("Sounds/Click", 0.1);
    std::shared_ptr<Engine::AudioClip> clip = Engine::AudioClip::Load(audio.Runtime(), "Sounds/Click");
    ASSERT_NE(clip, nullptr);
    Engine::AudioSystem& system = Engine::AudioSystem::Of(audio.Runtime());
    // Held weakly, so that the test does not keep the samples alive and can see when the clip lets
    // them go.
    std::weak_ptr<Engine::AudioSamples> first = clip->Samples(system);
    EXPECT_EQ(audio.DecodesOf("Click.wav"), 1);

    clip->Release();
    EXPECT_FALSE(clip->IsLoaded());
    EXPECT_TRUE(first.expired());
    // The length outlives the samples and costs no decode: the count below reaches 2 through the
    // second Samples call.
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);

    std::weak_ptr<Engine::AudioSamples> second = clip->Samples(system);
    EXPECT_EQ(audio.DecodesOf("Click.wav"), 2);
    EXPECT_TRUE(clip->IsLoaded());
    clip.reset();
    EXPECT_TRUE(second.expired());
}

} // namespace
