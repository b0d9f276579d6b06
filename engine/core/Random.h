#pragma once

#include <cstdint>

namespace engine {

// The program's one source of random numbers; seedable so tests repeat. Main thread only.
class Random {
public:
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A fraction in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A fraction in [0, 1].
    static float Value();
    static void Seed(std::uint64_t seed);
};

}  // namespace engine
