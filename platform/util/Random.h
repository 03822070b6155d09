#pragma once

#include <cstdint>
#include <random>

// The random generator of a run. Every draw of a game goes through its engine's generator, seeded once,
// so a run with the same seed and inputs replays exactly. The mappings from raw bits to ranges are our
// own, so the sequence does not depend on the standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : _engine(seed) {}

    void Seed(std::uint64_t seed) { _engine.seed(seed); }

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float value() { return Range(0.0f, 1.0f); }

private:
    std::uint32_t Next() { return static_cast<std::uint32_t>(_engine()); }
    std::mt19937 _engine;
};
