#pragma once

namespace Common::Extensions {

// Number helpers. Pure.
class MathExtensions {
public:
    // True when a and b have the same sign (-1, 0 or +1 each): 0 matches only 0.
    template <typename T>
    static bool HasSameSign(T a, T b) {
        return Sign(a) == Sign(b);
    }

private:
    template <typename T>
    static int Sign(T v) {
        return (T(0) < v) - (v < T(0));
    }
};

}  // namespace Common::Extensions
