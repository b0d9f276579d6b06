#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// The names of an enumeration's values, declared once per enum next to it:
//
//   enum class Color { Red = 0, Green = 1 };
//   template <> struct engine::EnumNames<Color> {
//       static constexpr std::array<std::pair<Color, std::string_view>, 2> values{
//           {{Color::Red, "Red"}, {Color::Green, "Green"}}};
//   };
//
// Logs, the JSON codec and pickers read names through EnumName and EnumFromName.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

// The declared name of `value`, or its number as text when it has no name.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) return std::string(name);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// True when `value` has a declared name.
template <NamedEnum E>
bool EnumHasName(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) return true;
    return false;
}

// The value named exactly `name` (case-sensitive), if any.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (n == name) return v;
    return std::nullopt;
}

// Number of declared names.
template <NamedEnum E>
constexpr std::size_t EnumCount() {
    return EnumNames<E>::values.size();
}

}  // namespace engine
