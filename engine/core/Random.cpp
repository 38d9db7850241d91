/*
 * Draws integers and floats from a single generator shared by all callers, so a seed fixes the
 * results only while the order of calls stays the same.
 */
#include "engine/core/Random.h"

namespace lumora {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void Random::seed(std::uint64_t value) { generator().seed(value); }

void Random::seedFromEntropy() {
    std::random_device device;
    // Two 32-bit draws fill both halves of the seed.
    generator().seed((static_cast<std::uint64_t>(device()) << 32U) ^ device());
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Both bounds are inclusive here: range(0, 3) picks from 0 to 2.
    std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
    return pick(generator());
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_real_distribution<float> pick(minInclusive, maxInclusive);
    return pick(generator());
}

} // namespace lumora
