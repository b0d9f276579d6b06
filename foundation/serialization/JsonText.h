#pragma once

// The text forms the codec writes: strings with their escapes, integers, floating values.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Common::Serialization {

// Appends `text` (UTF-8) as a JSON string: `"` and `\` escaped, the short escapes for \b \t \n
// \f \r, every other unit below U+0020 and every UTF-16 unit above U+007F as \u with four
// lowercase hex digits. Bytes that are not UTF-8 are written as \ufffd.
void AppendJsonString(std::string& out, std::string_view text);

// Appends a floating value: at most 15 significant digits, ".0" when the text has no '.', an
// exponent form such as 1.0E+15 for large and small magnitudes, and the bare words NaN,
// Infinity and -Infinity.
void AppendJsonDouble(std::string& out, double value);

// Appends an integer in decimal.
template <typename I>
inline void AppendJsonInteger(std::string& out, I value) {
    static_assert(std::is_integral_v<I>);
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace Common::Serialization
