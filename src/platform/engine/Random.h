#pragma once
/// The runtime's random numbers: seedable, so tests and replays repeat.

#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : m_Engine(seed) {}

    void Seed(std::uint32_t seed) { m_Engine.seed(seed); }
    /// An integer from minInclusive up to, not including, maxExclusive; minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive)
    {
        if (maxExclusive <= minInclusive)
            return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(m_Engine);
    }
    /// A float from minInclusive to maxInclusive.
    float Range(float minInclusive, float maxInclusive)
    {
        if (maxInclusive <= minInclusive)
            return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(m_Engine);
    }
    /// A float from 0 to 1.
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 m_Engine;
};

} // namespace Engine
