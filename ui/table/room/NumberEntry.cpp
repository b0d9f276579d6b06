/*
 * Parses typed whole numbers, returning nothing instead of throwing, and compares slider positions
 * with a tolerance.
 */
#include "ui/table/room/NumberEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tessary::UI {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<int> ParseInt32(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    // Takes one sign at most: the second sign in "+-5" fails as a non-digit, and a lone "-" is
    // empty below.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulated as a negative number, whose range reaches the smallest 32-bit value.
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // "42" runs 0, -4, -42; checking the range after each digit keeps long input from
        // overflowing 64 bits.
        value = value * 10 - (c - '0');
        if (value < std::numeric_limits<std::int32_t>::min()) return std::nullopt;
    }
    if (!negative) {
        // 2147483648 fits as a negative but is refused without its minus.
        if (-value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        value = -value;
    }
    return static_cast<int>(value);
}

bool Approximately(float a, float b) {
    // The floor keeps the tolerance above 0, so that 0 compared with 0 passes the strict test.
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

}  // namespace Tessary::UI
