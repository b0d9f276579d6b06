#pragma once

// The member tables through which records take part in JSON. A record lists its members once,
// in declaration order, each as a property or a field; the codec writes properties before
// fields, the record's own members before those of its base, as the wire format requires.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Common::Serialization {

enum class MemberKind { Property, Field };

// One JSON member: its key and the data member holding it.
template <MemberKind K, typename Owner, typename Value>
struct Member {
    static constexpr MemberKind kind = K;
    using OwnerType = Owner;
    using ValueType = Value;
    std::string_view name;
    Value Owner::*pointer;
};

// An automatic property of the design (public getter, a setter of any visibility).
template <typename Owner, typename Value>
constexpr Member<MemberKind::Property, Owner, Value> Property(std::string_view name, Value Owner::*pointer) {
    return {name, pointer};
}

// A public field of the design (or a field carrying a serialized marker).
template <typename Owner, typename Value>
constexpr Member<MemberKind::Field, Owner, Value> Field(std::string_view name, Value Owner::*pointer) {
    return {name, pointer};
}

// The member table of `Self`, whose JSON base (when not void) continues the key order.
template <typename Self, typename Base, typename... M>
struct MemberTable {
    using SelfType = Self;
    using BaseType = Base;
    std::tuple<M...> members;
};

// Declares a record's member table; returned by the record's static `JsonMembers()`:
//
//   static constexpr auto JsonMembers() {
//       using namespace Common::Serialization;
//       return Members<StepData>(Field("playerId", &StepData::playerId), ...);
//   }
//
// A derived record names its base: `Members<Derived, Base>(...)`. A class that declares no
// table of its own takes its base's members (the static function is inherited).
template <typename Self, typename Base = void, typename... M>
constexpr MemberTable<Self, Base, M...> Members(M... members) {
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, Self>, "a record's JSON base must be its base class");
    return {std::tuple<M...>{members...}};
}

// A class that takes part in JSON through a member table.
template <typename T>
concept Record = std::is_class_v<T> && requires { T::JsonMembers(); };

// A list of the design: a shared reference (null differs from empty), filled in place on reading.
template <typename T>
using List = std::shared_ptr<std::vector<T>>;

// The elements of an array of the design; a distinct type because arrays are rebuilt on reading
// and never shared by "$ref", unlike lists.
template <typename T>
struct ArrayOf : std::vector<T> {
    using std::vector<T>::vector;
};

// An array of the design: a shared reference, null differs from empty.
template <typename T>
using Array = std::shared_ptr<ArrayOf<T>>;

// A new empty list, or one holding `items`.
template <typename T>
List<T> MakeList(std::initializer_list<T> items = {}) {
    return std::make_shared<std::vector<T>>(items);
}

// A new array holding `items`.
template <typename T>
Array<T> MakeArray(std::initializer_list<T> items = {}) {
    return std::make_shared<ArrayOf<T>>(items);
}

namespace detail {

template <MemberKind K, typename M>
constexpr auto KeepKind(const M& member) {
    if constexpr (M::kind == K)
        return std::tuple<M>{member};
    else
        return std::tuple<>{};
}

template <MemberKind K, typename Tuple>
constexpr auto OfKind(const Tuple& members) {
    return std::apply([](const auto&... m) { return std::tuple_cat(KeepKind<K>(m)...); }, members);
}

template <typename T>
constexpr auto FlattenMembers() {
    constexpr auto table = T::JsonMembers();
    using Table = std::remove_cvref_t<decltype(table)>;
    auto own = std::tuple_cat(OfKind<MemberKind::Property>(table.members), OfKind<MemberKind::Field>(table.members));
    if constexpr (std::is_void_v<typename Table::BaseType>)
        return own;
    else
        return std::tuple_cat(own, FlattenMembers<typename Table::BaseType>());
}

}  // namespace detail

// Every JSON member of `T` in writing order: own properties, own fields, then the base's.
template <Record T>
inline constexpr auto RecordMembers = detail::FlattenMembers<T>();

template <Record T>
inline constexpr std::size_t RecordMemberCount = std::tuple_size_v<std::remove_cvref_t<decltype(RecordMembers<T>)>>;

}  // namespace Common::Serialization
