/*
 * Draws every value from one 64-bit Mersenne Twister, randomly seeded until Seed resets it.
 */
#include "engine/core/Random.h"


#include <random>

namespace engine {
namespace {

std::mt19937_64& Source() {
    static std::mt19937_64 source{std::random_device{}()};
    return source;
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Source());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // Floats hold every integer up to 2^24 exactly, so 1 is reachable.
    return static_cast<float>(std::uniform_int_distribution<std::uint32_t>(0, 1u << 24)(Source())) /
           static_cast<float>(1u << 24);
}

void Random::Seed(std::uint64_t seed) { Source().seed(seed); }

}  // namespace engine
