#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace testserver::game {

// The server's own pseudo-random numbers (SplitMix64): the same seed gives the same deals on
// every machine and library. Plain value; not thread-safe.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x9e3779b97f4a7c15ULL) : state(seed) {}

    void Seed(std::uint64_t seed) { state = seed; }
    std::uint64_t Next();
    // A whole number in [0, bound); 0 when `bound` is 0.
    std::uint64_t Below(std::uint64_t bound);

    // Fisher-Yates: every order equally likely, drawn from this generator.
    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
    }

private:
    std::uint64_t state;
};

}  // namespace testserver::game
