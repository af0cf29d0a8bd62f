#pragma once
/// A burst effect: Play() throws a number of coloured sprites, plain quads or
/// soft dots out of the object's position at once; each flies under gravity
/// for its lifetime, shrinking or growing and fading as set. Particles live in
/// world space (moving the emitter leaves them where they are), advance on
/// game time while the component is enabled on an active object, and are drawn
/// with the world sprites at the system's own sorting order.

#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"

namespace Engine {

/// What a burst looks like; every field has a usable default.
struct ParticleSettings {
    /// Particles thrown by one Play.
    int count = 40;
    /// Seconds each particle lives; 0 or less throws none.
    float lifetimeSeconds = 1.5f;
    /// Start speed in world units per second, chosen evenly in this range.
    float minSpeed = 3;
    float maxSpeed = 7;
    /// Direction of throw (degrees, counter-clockwise from +x) and the full
    /// width of the cone around it; 360 throws all around.
    float directionDegrees = 90;
    float spreadDegrees = 360;
    /// World units per second squared, along -y.
    float gravity = 9.8f;
    /// Each particle takes one of these colours at random.
    std::vector<Color> colors = std::vector<Color>(1, Color{1, 1, 1, 1});
    /// Edge length in world units at birth and at death.
    float startSize = 0.25f;
    float endSize = 0.25f;
    /// Alpha falls from the colour's to 0 over the lifetime.
    bool fadeOut = true;
    /// Spin in degrees per second, chosen evenly in this range.
    float minSpinDegrees = 0;
    float maxSpinDegrees = 0;
    /// Drawn for each particle (whole sprite, square); nullptr draws a soft
    /// round dot when softDots is set, else a plain square.
    std::shared_ptr<Sprite> sprite;
    bool softDots = false;
};

class ParticleSystem : public Renderer {
public:
    /// Read at each Play; changing it leaves a running burst as it is.
    ParticleSettings m_Settings;
    /// Seeds this system's own random numbers (the game's sequence is not touched).
    std::uint32_t m_Seed = 1;

    /// Starts a new burst, replacing a running one.
    void Play();
    /// Removes every particle at once.
    void Stop();
    /// Some particle of the burst is still alive.
    bool IsPlaying() const { return !m_Particles.empty(); }
    /// Particles alive now.
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }

    void Update() override;
    void DrawWorld(const CameraView& view, RenderDevice& device) override;

private:
    /// A particle's flight follows from its start, so it does not depend on frame lengths.
    struct Particle {
        Vec3 origin;
        Vec2 velocity;
        float ageSeconds = 0;
        float rotationDegrees = 0;
        float spinDegrees = 0;
        Color color;
    };
    Vec3 PositionOf(const Particle& particle) const;

    /// The soft dot texture of the device (made once per runtime).
    const Texture* SoftDot(RenderDevice& device);

    std::vector<Particle> m_Particles;
    ParticleSettings m_Burst;
    std::mt19937 m_Random{1};
    bool m_Seeded = false;
};

} // namespace Engine
