/*
 * Throws bursts of particles and draws them from a closed formula of their age. Play copies the
 * settings, picks random start values for each particle and fills the list; Update only ages the
 * particles and drops expired ones; DrawWorld turns age into position, size, angle and alpha. What
 * runs after Play reads the copy m_Burst, so a running burst ignores later changes to the
 * settings. An empty list is the idle state, in which Update and DrawWorld return at once.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Runtime.h"

namespace Engine {

namespace {

/// One soft dot texture per runtime and device, shared by every particle system.
struct SoftDotTexture {
    const RenderDevice* device = nullptr;
    std::shared_ptr<Texture> texture;
};

constexpr int DOT_SIZE = 32;

std::vector<std::uint32_t> SoftDotPixels()
{
    std::vector<std::uint32_t> pixels(DOT_SIZE * DOT_SIZE);
    const float radius = DOT_SIZE / 2.0f;
    for (int y = 0; y < DOT_SIZE; ++y)
        for (int x = 0; x < DOT_SIZE; ++x) {
            const float dx = (x + 0.5f - radius) / radius;
            const float dy = (y + 0.5f - radius) / radius;
            const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Smoothstep of the falloff, which flattens the curve at the centre and at the rim: a
            // falloff of 0.5 gives 255 * 0.25 * 2 = 127.5, rounded to 128.
            const auto alpha = static_cast<std::uint32_t>(std::lround(255 * falloff * falloff * (3 - 2 * falloff)));
            pixels[static_cast<size_t>(y * DOT_SIZE + x)] = 0xffffff00u | alpha;
        }
    return pixels;
}

} // namespace

void ParticleSystem::Play()
{
    // Seeded once, not at each Play: successive bursts differ, yet the whole series repeats for
    // the same seed. Changing m_Seed after the first Play has no effect.
    if (!m_Seeded) {
        m_Random.seed(m_Seed);
        m_Seeded = true;
    }
    m_Burst = m_Settings;
    m_Particles.clear();
    const Vec3 origin = GetTransform().Position();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int count = std::max(0, m_Burst.count);
    // Comes after the clear, so such settings still end a running burst. It also keeps size() - 1
    // below from wrapping around and DrawWorld from dividing by zero.
    if (m_Burst.lifetimeSeconds <= 0 || m_Burst.colors.empty())
        return;
    m_Particles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Half the spread lies on each side: 90 with a spread of 360 gives -90 to 270 degrees. The
        // order of the random draws in this loop is part of what a seed reproduces.
        const float direction = (m_Burst.directionDegrees + (unit(m_Random) - 0.5f) * m_Burst.spreadDegrees) * DEG_TO_RAD;
        const float speed = Lerp(m_Burst.minSpeed, m_Burst.maxSpeed, unit(m_Random));
        Particle particle;
        particle.origin = origin;
        particle.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
        particle.rotationDegrees = unit(m_Random) * 360;
        particle.spinDegrees = Lerp(m_Burst.minSpinDegrees, m_Burst.maxSpinDegrees, unit(m_Random));
        // With 3 colours a draw of 0.7 gives 2.1, so index 2. The min catches a product of 3,
        // since float rounding can make the draw 1.0.
        const size_t colorIndex = std::min(m_Burst.colors.size() - 1, static_cast<size_t>(unit(m_Random) * static_cast<float>(m_Burst.colors.size())));
        particle.color = m_Burst.colors[colorIndex];
        m_Particles.push_back(particle);
    }
}

void ParticleSystem::Stop()
{
    m_Particles.clear();
}

void ParticleSystem::Update()
{
    if (m_Particles.empty())
        return;
    const float dt = GetRuntime().GetTime().DeltaTime();
    for (Particle& particle : m_Particles)
        particle.ageSeconds += dt;
    const float lifetime = m_Burst.lifetimeSeconds;
    // Every particle of a burst has the same age, so they all go in the same pass.
    std::erase_if(m_Particles, [lifetime](const Particle& particle) { return particle.ageSeconds >= lifetime; });
}

Vec3 ParticleSystem::PositionOf(const Particle& particle) const
{
    const float t = particle.ageSeconds;
    // Thrown up at 5 under gravity 9.8, a particle is 5 - 4.9 = 0.1 above its origin after one
    // second.
    return particle.origin + Vec3{particle.velocity.x * t, particle.velocity.y * t - 0.5f * m_Burst.gravity * t * t, 0};
}

const Texture* ParticleSystem::SoftDot(RenderDevice& device)
{
    auto& dot = GetRuntime().Service<SoftDotTexture>();
    // There is one slot per runtime, so drawing on a different device replaces the texture.
    if (dot.device != &device || !dot.texture) {
        dot.device = &device;
        dot.texture = device.CreateTexture(DOT_SIZE, DOT_SIZE, SoftDotPixels(), "Soft Dot");
    }
    return dot.texture.get();
}

void ParticleSystem::DrawWorld(const CameraView& view, RenderDevice& device)
{
    if (m_Particles.empty())
        return;
    DrawQuad quad;
    if (m_Burst.sprite && m_Burst.sprite->texture) {
        quad.texture = m_Burst.sprite->texture.get();
        quad.source = m_Burst.sprite->rect;
    } else if (m_Burst.softDots) {
        quad.texture = SoftDot(device);
        quad.source = {0, 0, DOT_SIZE, DOT_SIZE};
    }
    for (const Particle& particle : m_Particles) {
        const float life = particle.ageSeconds / m_Burst.lifetimeSeconds;
        const float edge = Lerp(m_Burst.startSize, m_Burst.endSize, life) * view.pixelsPerUnit;
        quad.center = view.worldToScreen.Apply(PositionOf(particle)).XY();
        quad.size = {edge, edge};
        quad.rotationDegrees = particle.rotationDegrees + particle.spinDegrees * particle.ageSeconds - view.rotationDegrees;
        quad.color = particle.color;
        if (m_Burst.fadeOut)
            quad.color.a *= 1 - life;
        device.Draw(quad);
    }
}

} // namespace Engine
