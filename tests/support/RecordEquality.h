/*
 * Compares two values recursively, choosing the method by type at compile time. RecordsEqual
 * starts with an empty path; Equal unwraps pointers, optionals and lists, and passes records to
 * MembersEqual, which calls Equal for the members with a longer path. The mismatch that is found
 * first fills `difference`, and every level above returns false at once, so the test failure names
 * that one place.
 */
#pragma once

// Deep equality of records through their JSON member tables, for tests: the members that travel
// are the members compared, and the first difference is named by its path.

#include "foundation/serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace testsupport {

namespace detail {

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
// ArrayOf takes the list branch too, so it must offer size(), indexing and `value_type` as a
// vector does.
template <typename T>
struct IsVector<Common::Serialization::ArrayOf<T>> : std::true_type {};

// Declared ahead because MembersEqual and Equal call each other.
template <typename T>
bool Equal(const T& a, const T& b, const std::string& path, std::string& difference);

template <typename R>
bool MembersEqual(const R& a, const R& b, const std::string& path, std::string& difference) {
    bool equal = true;
    // `equal && ...` skips the remaining members after a mismatch, so they cannot overwrite
    // `difference`. A member "y" inside "pos" gets the path "pos.y"; at the root it is just "y".
    std::apply(
        [&](const auto&... member) {
            ((equal = equal && Equal(a.*(member.pointer), b.*(member.pointer),
                                     path.empty() ? std::string(member.name) : path + "." + std::string(member.name),
                                     difference)),
             ...);
        },
        Common::Serialization::RecordMembers<R>);
    return equal;
}

template <typename T>
bool Equal(const T& a, const T& b, const std::string& path, std::string& difference) {
    using Common::Serialization::JsonSerializer;
    if constexpr (IsSharedPtr<T>::value) {
        using E = typename T::element_type;
        // Two nulls are equal; one null against a set pointer is a difference.
        if (!a || !b) {
            if (!a && !b) return true;
            difference = path + ": " + (a ? "set" : "null") + " vs " + (b ? "set" : "null");
            return false;
        }
        if constexpr (std::is_polymorphic_v<E>) {
            // On a dereferenced polymorphic object typeid gives the run-time class. Objects of
            // different classes differ even when their common members agree.
            if (typeid(*a) != typeid(*b)) {
                difference = path + ": run-time classes differ";
                return false;
            }
            if (typeid(*a) != typeid(E)) {
                // A derived class: compare what the codec writes of it.
                std::string ta = JsonSerializer::Serialize(a), tb = JsonSerializer::Serialize(b);
                if (ta == tb) return true;
                difference = path + ": " + ta + " vs " + tb;
                return false;
            }
        }
        // Here the object is exactly an E, or E is not polymorphic, so E's own comparison applies.
        // The path gains nothing for the pointer.
        return Equal(*a, *b, path, difference);
    } else if constexpr (IsOptional<T>::value) {
        if (!a || !b) {
            if (!a && !b) return true;
            difference = path + ": one is null";
            return false;
        }
        return Equal(*a, *b, path, difference);
    } else if constexpr (IsVector<T>::value) {
        // Sizes go first, which keeps the index below in range for both lists. Lists of 2 and 3
        // under "items" report "items: 2 vs 3 elements".
        if (a.size() != b.size()) {
            difference = path + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " elements";
            return false;
        }
        // Order matters. A mismatch in the third element of "items" is reported under "items[2]".
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Equal<typename T::value_type>(a[i], b[i], path + "[" + std::to_string(i) + "]", difference))
                return false;
        return true;
    } else if constexpr (Common::Serialization::Record<T>) {
        return MembersEqual(a, b, path, difference);
    } else if constexpr (std::is_floating_point_v<T>) {
        // NaN never equals itself, so two NaNs are accepted explicitly. Otherwise the match is
        // exact, without tolerance; 0.0 and -0.0 count as equal.
        if (a == b || (std::isnan(a) && std::isnan(b))) return true;
        difference = path + ": " + std::to_string(a) + " vs " + std::to_string(b);
        return false;
    } else {
        if (a == b) return true;
        // The general text serves types that std::to_string may not take, such as enums; strings
        // and integers replace it with their values. A bool prints as 1 or 0.
        difference = path + ": values differ";
        if constexpr (std::is_same_v<T, std::string>) difference = path + ": \"" + a + "\" vs \"" + b + "\"";
        if constexpr (std::is_integral_v<T>) difference = path + ": " + std::to_string(a) + " vs " + std::to_string(b);
        return false;
    }
}

}  // namespace detail

// Whether two records (or shared records, lists, values) are equal member by member.
template <typename T>
::testing::AssertionResult RecordsEqual(const T& a, const T& b) {
    std::string difference;
    if (detail::Equal(a, b, "", difference)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "records differ at " << (difference.empty() ? "<root>" : difference);
}

}  // namespace testsupport
