/*
 * Runs particle bursts in a test world and checks the quads that reach a recording device. Each
 * test builds its own world and camera, fills in the settings, calls Play, steps frames of fixed
 * length and then reads the particle state or the draws. The three tests cover how long a burst
 * lives, how one particle moves and changes, and where particles fall in the drawing order.
 */
#include <set>

#include "RenderTestSupport.h"
#include "platform/engine/ParticleSystem.h"

namespace {

using namespace Engine;
using RenderTesting::RecordingWorld;

// A quarter and its half are exact in binary, so frame times add up to a lifetime of 1 without
// rounding.
constexpr double QUARTER = 0.25;

// Leaves the burst unstarted, so the caller can still set the sorting order before Play. The
// reference points into an object created by the runtime, so it must not outlive the world.
ParticleSystem& AddParticles(Runtime& runtime, ParticleSettings settings, Vec3 position = {})
{
    Object& object = runtime.CreateObject("effect");
    object.GetTransform().SetPosition(position);
    auto& particles = object.AddComponent<ParticleSystem>();
    particles.m_Settings = std::move(settings);
    return particles;
}

TEST(ParticleSystemTest, BurstLivesItsLifetimeOnGameTime)
{
    RecordingWorld world;
    RenderTesting::AddCamera(world.Runtime());
    ParticleSettings settings;
    settings.count = 20;
    settings.lifetimeSeconds = 1;
    ParticleSystem& particles = AddParticles(world.Runtime(), settings);
    world.World().Step(QUARTER);
    EXPECT_FALSE(particles.IsPlaying());
    EXPECT_TRUE(world.Device().Draws().empty());

    particles.Play();
    world.World().StepFrames(3, QUARTER);
    EXPECT_TRUE(particles.IsPlaying());
    // Three frames have run, yet 20 quads are expected, not 60: Draws holds one frame's quads.
    EXPECT_EQ(world.Device().Draws().size(), 20u);

    // Switched off, the burst waits.
    particles.SetEnabled(false);
    // Four frames make a whole second, more than the 0.25 s the burst has left, so it would end
    // here if it still aged.
    world.World().StepFrames(4, QUARTER);
    EXPECT_EQ(particles.ParticleCount(), 20);
    particles.SetEnabled(true);

    // Game time is what counts: at half speed a quarter-second frame is an eighth.
    world.Runtime().GetTime().SetTimeScale(0.5f);
    world.World().StepFrames(1, QUARTER);
    EXPECT_EQ(particles.ParticleCount(), 20);
    // The age goes 0.75, 0.875, 1.0: the burst ends on the frame that reaches its lifetime.
    world.World().StepFrames(1, QUARTER);
    EXPECT_FALSE(particles.IsPlaying());
    EXPECT_EQ(particles.ParticleCount(), 0);
    world.World().Step(QUARTER);
    EXPECT_TRUE(world.Device().Draws().empty());

    particles.Play();
    // The time scale is still 0.5, so the new burst is only 0.125 s old here.
    world.World().Step(QUARTER);
    EXPECT_EQ(particles.ParticleCount(), 20);
    particles.Stop();
    EXPECT_FALSE(particles.IsPlaying());
}

TEST(ParticleSystemTest, ParticlesFlyUnderGravityShrinkAndFade)
{
    RecordingWorld world;
    RenderTesting::AddCamera(world.Runtime()); // 128 pixels per unit
    ParticleSettings settings;
    settings.count = 1;
    settings.lifetimeSeconds = 1;
    // Equal speeds and no spread leave nothing to chance, so the position can be worked out
    // exactly.
    settings.minSpeed = settings.maxSpeed = 4;
    settings.directionDegrees = 0;
    settings.spreadDegrees = 0;
    settings.gravity = 8;
    settings.startSize = 0.5f;
    settings.endSize = 0;
    settings.colors = {{1, 0.5f, 0, 0.8f}};
    ParticleSystem& particles = AddParticles(world.Runtime(), settings, {1, 1, 0});
    particles.Play();
    // The emitter moving away leaves its particles where they are.
    particles.GetTransform().SetPosition({-3, -3, 0});
    world.World().StepFrames(2, QUARTER);

    const std::vector<DrawQuad> draws = world.Device().Draws();
    ASSERT_EQ(draws.size(), 1u);
    // After 0.5 s: x = 1 + 4 * 0.5 = 3, y = 1 - 8 * 0.5² / 2 = 0.
    EXPECT_NEAR(draws[0].center.x, 360 + 3 * 128, 0.01);
    EXPECT_NEAR(draws[0].center.y, 640 + 0 * 128, 0.01);
    // Halfway through its life the size is midway between 0.5 and 0, so 0.25 units or 32 pixels.
    EXPECT_NEAR(draws[0].size.x, 0.25f * 128, 0.01);
    EXPECT_NEAR(draws[0].size.y, 0.25f * 128, 0.01);
    EXPECT_EQ(draws[0].texture, nullptr);
    // Alpha fades with age, 0.8 * 0.5 = 0.4, while the colour channels keep their values.
    EXPECT_FLOAT_EQ(draws[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(draws[0].color.g, 0.5f);
}

TEST(ParticleSystemTest, DrawsAtItsSortingOrderWithTheChosenLook)
{
    RecordingWorld world;
    Runtime& runtime = world.Runtime();
    RenderTesting::AddCamera(runtime);
    auto texture = RenderTesting::SolidTexture(world.Device(), 4, 4, RenderTesting::Rgba(255, 255, 255));
    auto sprite = Sprite::WholeTexture(texture, "white", 4);
    // The sprite for the top is created first, so creation order alone would give the wrong
    // result.
    SpriteRenderer& above = RenderTesting::AddSprite(runtime, sprite);
    above.SetSortingOrder(5);
    SpriteRenderer& below = RenderTesting::AddSprite(runtime, sprite);
    below.SetSortingOrder(1);

    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    ParticleSettings dots;
    dots.count = 30;
    dots.softDots = true;
    dots.colors = {red, green};
    ParticleSystem& first = AddParticles(runtime, dots);
    first.SetSortingOrder(3);
    ParticleSystem& second = AddParticles(runtime, dots);
    second.SetSortingOrder(3);
    ParticleSettings confetti = dots;
    confetti.count = 2;
    confetti.sprite = sprite;
    ParticleSystem& third = AddParticles(runtime, confetti);
    third.SetSortingOrder(4);
    first.Play();
    second.Play();
    third.Play();
    world.World().Step(QUARTER);

    const std::vector<DrawQuad> draws = world.Device().Draws();
    // 2 sprites + 2 * 30 dots + 2 confetti = 64. By sorting order, index 0 is the lower sprite, 1
    // to 60 the dots, 61 and 62 the confetti, 63 the upper sprite.
    ASSERT_EQ(draws.size(), 64u);
    EXPECT_EQ(draws.front().texture, texture.get());
    EXPECT_EQ(draws.back().texture, texture.get());
    EXPECT_EQ(draws.front().size.x, 4 * 128.0f / 4);
    const Texture* dot = draws[1].texture;
    ASSERT_NE(dot, nullptr);
    EXPECT_NE(dot, texture.get());
    // Alpha is left out because it changes with age; the set must end up with both chosen colours
    // and no blend of them.
    std::set<std::pair<float, float>> colours;
    for (size_t i = 1; i <= 60; ++i) {
        EXPECT_EQ(draws[i].texture, dot) << i;
        colours.insert({draws[i].color.r, draws[i].color.g});
    }
    EXPECT_EQ(colours, (std::set<std::pair<float, float>>{{1, 0}, {0, 1}}));
    EXPECT_EQ(draws[61].texture, texture.get());
    EXPECT_EQ(draws[62].texture, texture.get());
    // One soft dot texture serves every system.
    int dotTextures = 0;
    for (const auto& made : world.Device().Textures())
        dotTextures += made.name == "Soft Dot";
    EXPECT_EQ(dotTextures, 1);
}

} // namespace
