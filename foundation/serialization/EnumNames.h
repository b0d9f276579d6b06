#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Common::Serialization {

// One named value of an enumeration.
template <typename E>
struct EnumName {
    E value{};
    std::string_view name;
};

// Builds the one name table of an enumeration. Each enumeration declares it next to itself, in
// its own namespace, as a function found by argument-dependent lookup:
//
//   enum class CurrencyCode { coins = 0, RM = 1 };
//   constexpr auto EnumNames(CurrencyCode) {
//       using enum CurrencyCode;
//       return Common::Serialization::Names<CurrencyCode>({{coins, "coins"}, {RM, "RM"}});
//   }
//
// The JSON codec writes and reads values by these names; the event bus counts and names its
// events by them. List the names in value order.
template <typename E, std::size_t N>
constexpr std::array<EnumName<E>, N> Names(const EnumName<E> (&list)[N]) {
    std::array<EnumName<E>, N> table{};
    for (std::size_t i = 0; i < N; ++i) table[i] = list[i];
    return table;
}

// An enumeration that declares a name table.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) };
};

// The name table of `E`.
template <NamedEnum E>
constexpr auto EnumTable() {
    return EnumNames(E{});
}

// Number of names of `E`.
template <NamedEnum E>
constexpr std::size_t EnumCount() {
    return EnumTable<E>().size();
}

// The name of `value`, or nothing when the value has no name.
template <NamedEnum E>
constexpr std::optional<std::string_view> EnumNameOf(E value) {
    for (const auto& entry : EnumTable<E>())
        if (entry.value == value) return entry.name;
    return std::nullopt;
}

// The value named exactly `name` (case-sensitive), or nothing.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EnumTable<E>())
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// The name of `value`, or its number in decimal when it has none (as an enum's text form).
template <NamedEnum E>
std::string EnumToString(E value) {
    if (auto name = EnumNameOf(value)) return std::string(*name);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

}  // namespace Common::Serialization
