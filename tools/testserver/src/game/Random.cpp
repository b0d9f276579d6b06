#include "tools/testserver/src/game/Random.h"

namespace testserver::game {

std::uint64_t Random::Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t Random::Below(std::uint64_t bound) {
    if (bound == 0) return 0;
    // Rejection keeps the draw uniform: values past the last whole multiple are drawn again.
    std::uint64_t limit = ~0ULL - (~0ULL % bound);
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::uint64_t value = Next();
        if (value < limit) return value % bound;
    }
    return Next() % bound;
}

}  // namespace testserver::game
