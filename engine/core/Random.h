#pragma once

#include <cstdint>
#include <random>

namespace lumora {

// The one generator the whole app draws from. Seeded from entropy at start; tests seed it.
class Random {
public:
    static void seed(std::uint64_t value);
    static void seedFromEntropy();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    static std::mt19937_64& generator();
};

} // namespace lumora
